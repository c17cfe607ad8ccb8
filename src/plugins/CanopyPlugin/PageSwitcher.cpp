#include "PageSwitcher.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IPluginContainer.h"
#include "IUIPlugin.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QMenu>

namespace {
const char kFrame[] = "CanopyPlugin";
const char kSection[] = "mainframe";
const char kKey[] = "page";

// A page's plug-in while it is loaded; a page never loads its plug-in.
IUIPlugin* pagePlugin(const QString& clsid)
{
    IPluginContainer* c = Startup::GetPluginContainer();
    if (!c || !c->IsPluginLoaded(clsid))
        return nullptr;
    return qobject_cast<IUIPlugin*>(c->GetPlugin(clsid, InterfaceNo::Self));
}

QString frameText(const char* id)
{
    return Change::tr(QLatin1String(id), QLatin1String(kFrame));
}
}

const char PageSwitcher::kSubscription[] = "subscription";

PageSwitcher::PageSwitcher(QWidget* pageArea, QObject* parent)
    : QObject(parent)
    , m_pPageArea(pageArea)
    , m_pSelector(new QComboBox)
    , m_pMenu(new QMenu)
    , m_pGroup(new QActionGroup(this))
    , m_pages({Page{QLatin1String(kSubscription), QString()}})
    , m_strCurrent(QLatin1String(kSubscription))
{
    m_pSelector->setObjectName(QStringLiteral("PageSelector"));
    m_pSelector->setFocusPolicy(Qt::StrongFocus);
    // As wide as its longest title (fitSelector).
    m_pSelector->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pSelector->hide();
    m_pSelector->installEventFilter(this);
    m_pMenu->setObjectName(QStringLiteral("IDS_MENU_VIEW"));
    connect(m_pSelector, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index >= 0 && index < m_pages.size())
            select(m_pages.at(index).key);
    });
    rebuildControls();
}

// The selector belongs to the window's layout; the menu is only lent to the menu bar.
PageSwitcher::~PageSwitcher()
{
    delete m_pMenu;
}

QMenu* PageSwitcher::menu() const
{
    return m_pages.size() > 1 ? m_pMenu : nullptr;
}

void PageSwitcher::update()
{
    QList<Page> pages{Page{QLatin1String(kSubscription), QString()}};
    if (IPluginContainer* c = Startup::GetPluginContainer()) {
        for (const QString& clsid : CommonUtils::GetUIEmbedPlugibList()) {
            if (c->IsPluginAvailable(clsid) && pagePlugin(clsid))
                pages << Page{clsid, c->GetPluginNameByClsid(clsid)};
        }
    }
    m_pages = pages;
    auto has = [this](const QString& key) {
        for (const Page& page : qAsConst(m_pages)) {
            if (page.key == key)
                return true;
        }
        return false;
    };
    if (!has(m_strCurrent)) {
        m_strCurrent = QLatin1String(kSubscription);
        emit subscriptionChosen();
    }
    rebuildControls();
    const QString stored = CommonUtils::GetSettings(QLatin1String(kSection), QLatin1String(kKey));
    if (!m_bRestored && (stored.isEmpty() || has(stored))) {
        m_bRestored = true;
        if (!stored.isEmpty())
            select(stored);
    }
}

bool PageSwitcher::contains(const QString& key) const
{
    for (const Page& page : m_pages) {
        if (page.key == key)
            return true;
    }
    return false;
}

void PageSwitcher::select(const QString& key)
{
    if (key != m_strCurrent) {
        hide(m_strCurrent);
        m_strCurrent = key;
        show(key);
    }
    CommonUtils::SetSettings(QLatin1String(kSection), QLatin1String(kKey), key);
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).key != key)
            continue;
        m_pSelector->setCurrentIndex(i);
        m_pGroup->actions().value(i)->setChecked(true);
    }
}

void PageSwitcher::show(const QString& key)
{
    if (key == QLatin1String(kSubscription)) {
        emit subscriptionChosen();
        return;
    }
    if (IUIPlugin* plugin = pagePlugin(key)) {
        QRect rect(QPoint(0, 0), m_pPageArea->size());
        plugin->ShowWindow(m_pPageArea, rect);
    }
}

void PageSwitcher::hide(const QString& key)
{
    if (key == QLatin1String(kSubscription))
        emit subscriptionLeft();
    else if (IUIPlugin* plugin = pagePlugin(key))
        plugin->Hide();
}

void PageSwitcher::fit()
{
    if (m_strCurrent == QLatin1String(kSubscription))
        return;
    if (IUIPlugin* plugin = pagePlugin(m_strCurrent)) {
        QRect rect(QPoint(0, 0), m_pPageArea->size());
        plugin->FitSize(rect);
    }
}

void PageSwitcher::rebuildControls()
{
    m_pSelector->clear();
    m_pMenu->clear();
    qDeleteAll(m_pGroup->actions());
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString key = m_pages.at(i).key;
        m_pSelector->addItem(QString());
        QAction* action = m_pMenu->addAction(QString());
        action->setObjectName(QStringLiteral("Page_") + key);
        action->setCheckable(true);
        action->setChecked(key == m_strCurrent);
        m_pGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, key] { select(key); });
        if (key == m_strCurrent)
            m_pSelector->setCurrentIndex(i);
    }
    m_pSelector->setVisible(m_pages.size() > 1);
    retranslate();
}

QString PageSwitcher::title(const Page& page) const
{
    if (page.plugin.isEmpty())
        return frameText("IDS_CANOPY_PAGE_SUBSCRIPTION");
    const QString text = Change::tr(QStringLiteral("IDS_PAGE_TITLE"), page.plugin);
    return text.isEmpty() ? page.plugin : text;
}

void PageSwitcher::retranslate()
{
    m_pMenu->setTitle(frameText("IDS_MENU_VIEW"));
    m_pSelector->setAccessibleName(frameText("IDS_CANOPY_PAGES"));
    m_pSelector->setToolTip(frameText("IDS_CANOPY_PAGES"));
    const QList<QAction*> actions = m_pGroup->actions();
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString text = title(m_pages.at(i));
        m_pSelector->setItemText(i, text);
        actions.value(i)->setText(text);
    }
    fitSelector();
}

// With QComboBox::AdjustToContents the box would take its new width 20 ms
// after each change of its items, from a timer of its own: one more layout
// and paint of a window already shown, its first paint no longer the
// settled window. The width is measured again at once instead: a change of
// policy drops the box's measured size, and the pending layout takes the
// new one (the box's timer then finds nothing to do).
void PageSwitcher::fitSelector()
{
    m_pSelector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pSelector->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

// Every widget hears of a language switch; the texts follow it.
bool PageSwitcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pSelector && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}
