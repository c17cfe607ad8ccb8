#include "ToolBarPane.h"

#include "Change.h"
#include "CommonUtils.h"
#include "PluginFolder.h"
#include "SearchLineEdit.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

namespace {
const char kPlugin[] = "CanopyPlugin";

QString toolbarFile(const QString& folder)
{
    return PluginFolder::BaseOf(folder) + QLatin1Char('/')
        + IdClaims::fileOf(folder, QLatin1String(ToolBarPane::kFile));
}

// A menu text as a tooltip: no mnemonic marker, the shortcut in brackets.
QString tipText(const QString& id, const QString& plugin)
{
    QString text;
    QKeySequence key;
    Change::tr(id, plugin, text, key);
    text.remove(QLatin1Char('&'));
    if (!key.isEmpty())
        text += QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
    return text;
}
}

const char ToolBarPane::kFile[] = "ToolBar.xml";

ToolBarPane::ToolBarPane(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
}

ToolBarPane::~ToolBarPane()
{
    destroy();
}

// The search box's parts belong to the button widget only while shown.
void ToolBarPane::destroy()
{
    if (!m_pButtons)
        return;
    ToolBarLogic::DestroyToolButtonGroup(m_items, &m_pGroup);
    if (!m_bSearchShown) {
        delete m_pSearchLayout;
        // A part that has a parent is deleted by that parent; only one without a parent is deleted
        // here.
        if (m_pSearchEdit && !m_pSearchEdit->parent())
            delete m_pSearchEdit;
        if (m_pSearchLabel && !m_pSearchLabel->parent())
            delete m_pSearchLabel;
    }
    // The widget action deletes its widget.
    delete m_pButtonsAction;
    // With m_pButtons null, a second destroy() returns at its first test. m_enabled and m_tips are
    // kept for the next build().
    m_pButtonsAction = nullptr;
    m_pButtons = nullptr;
    m_pSearchLayout = nullptr;
    m_pSearchEdit = nullptr;
    m_pSearchLabel = nullptr;
    m_bSearchShown = false;
    m_items.clear();
}

void ToolBarPane::build()
{
    const bool searchWasShown = m_bSearchShown;
    destroy();
    m_items = m_read;
    m_owners = m_readOwners;
    m_pButtons = new QWidget;
    m_pButtons->setObjectName(ToolBarLogic::GetObjectName(QLatin1String(kPlugin)));
    if (!ToolBarLogic::CreateToolBar(QLatin1String(kPlugin), m_pButtons, m_items, &m_pGroup, &m_pSearchLayout,
                                     &m_pSearchEdit, &m_pSearchLabel)) {
        m_pSearchLayout = nullptr;
        m_pSearchEdit = nullptr;
        m_pSearchLabel = nullptr;
    }
    m_pButtonsAction = addWidget(m_pButtons);
    if (m_pGroup) {
        // Each plug-in's button shows its own command's checked state.
        m_pGroup->setExclusive(false);
        connect(m_pGroup, &QButtonGroup::idClicked, this, [this](int id) {
            for (const ToolItem& item : qAsConst(m_items)) {
                if (item.m_nId == id)
                    emit command(item.m_strResource);
            }
        });
    }
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_pButton)
            item.m_pButton->setObjectName(item.m_strResource);
    }
    retranslate();
    for (const ToolItem& item : qAsConst(m_items))
        applyPicture(item);
    for (auto it = m_enabled.constBegin(); it != m_enabled.constEnd(); ++it)
        setCommandEnabled(it.key(), it.value());
    if (m_pSearchEdit)
        emit searchBoxBuilt(m_pSearchEdit);
    if (searchWasShown)
        showSearch(true);
}

// The main frame's items, then the plug-ins' in registry order.
void ToolBarPane::read(const QList<Contributor>& contributors)
{
    bool groupInGroup = false;
    ToolBarLogic::GetXmlData(toolbarFile(QLatin1String(kPlugin)), m_read, groupInGroup, QString());
    IdClaims claims;
    const QString own = IdClaims::fileOf(QLatin1String(kPlugin), QLatin1String(kFile));
    for (const ToolItem& item : qAsConst(m_read))
        claims.claim(item.m_strResource, own);
    m_readOwners.clear();
    QStringList late;
    for (const Contributor& from : contributors)
        appendContributed(from, claims, late);
    placeLate(late);
}

// The builder takes every image from the main frame's folder: a plug-in's
// images are named from there. The plug-in's button ids follow the others'.
// A button whose named button is not there yet goes to the end and is
// listed in late.
void ToolBarPane::appendContributed(const Contributor& from, IdClaims& claims, QStringList& late)
{
    const QString path = toolbarFile(from.name);
    if (!QFile::exists(path))
        return;
    QList<ToolItem> items;
    bool groupInGroup = false;
    ToolBarLogic::GetXmlData(path, items, groupInGroup, QString());
    if (items.isEmpty())
        return;
    const QString folder = QStringLiteral("../") + from.name + QLatin1Char('/');
    int nextId = 1;
    for (const ToolItem& item : qAsConst(m_read))
        nextId = qMax(nextId, item.m_nId + 1);
    QString lastAfter;
    int lastIndex = -1;
    for (ToolItem item : qAsConst(items)) {
        if (!claims.claim(item.m_strResource, IdClaims::fileOf(from.name, QLatin1String(kFile))))
            continue;
        item.m_nId = nextId++;
        item.m_strEnabledIcon.prepend(folder);
        item.m_strDisabledIcon.prepend(folder);
        m_readOwners.insert(item.m_strResource, from);
        // Buttons after the same named button keep their order.
        int at = m_read.size();
        if (!item.m_strAfter.isEmpty() && item.m_strAfter == lastAfter && lastIndex >= 0)
            at = lastIndex + 1;
        else if (!item.m_strAfter.isEmpty())
            at = indexOf(item.m_strAfter) + 1;
        const bool placed = at > 0;
        if (!placed) {
            at = m_read.size();
            if (!item.m_strAfter.isEmpty())
                late << item.m_strResource;
        }
        lastAfter = item.m_strAfter;
        lastIndex = placed ? at : -1;
        m_read.insert(at, item);
    }
}

// The buttons named to follow one of a plug-in further down the registry
// move right after it, in their order; one whose button never came stays
// at the end.
void ToolBarPane::placeLate(const QStringList& late)
{
    QString lastAfter;
    int lastIndex = -1;
    for (const QString& resource : late) {
        const int from = indexOf(resource);
        const QString after = m_read.at(from).m_strAfter;
        if (indexOf(after) < 0)
            continue;
        const ToolItem item = m_read.takeAt(from);
        int at = after == lastAfter && lastIndex >= 0 ? lastIndex + 1 : indexOf(after) + 1;
        // The taken button may have stood before the place found.
        if (after == lastAfter && from < at)
            --at;
        lastAfter = after;
        lastIndex = at;
        m_read.insert(at, item);
    }
}

int ToolBarPane::indexOf(const QString& resource) const
{
    for (int i = 0; i < m_read.size(); ++i) {
        if (m_read.at(i).m_strResource == resource)
            return i;
    }
    return -1;
}

QHash<QString, QString> ToolBarPane::contributedCommands() const
{
    QHash<QString, QString> out;
    for (auto it = m_owners.constBegin(); it != m_owners.constEnd(); ++it)
        out.insert(it.key(), it->clsid);
    return out;
}

void ToolBarPane::applyTip(const ToolItem& item)
{
    if (!item.m_pButton)
        return;
    const QString plugin = m_owners.value(item.m_strResource).name;
    const QString tip = tipText(m_tips.value(item.m_strResource, item.m_strResource),
                                plugin.isEmpty() ? QLatin1String(kPlugin) : plugin);
    // A drawn picture's detail (the signal quality) follows the command's text.
    const QString detail = m_pictures.value(item.m_strResource).detail;
    item.m_pButton->setToolTip(detail.isEmpty() ? tip : tip + QLatin1Char('\n') + detail);
    // The button shows only its image: screen readers name it by its tooltip.
    item.m_pButton->setAccessibleName(detail.isEmpty() ? tip : tip + QStringLiteral(", ") + detail);
}

// The builder's images come back with every enabling and mirroring.
void ToolBarPane::applyPicture(const ToolItem& item)
{
    const auto picture = m_pictures.constFind(item.m_strResource);
    if (!item.m_pButton || picture == m_pictures.constEnd())
        return;
    item.m_pButton->setIcon(picture->icon);
    applyTip(item);
}

void ToolBarPane::clearCommandPicture(const QString& id)
{
    if (m_pictures.remove(id) == 0)
        return;
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource != id)
            continue;
        showEnabled(item, m_enabled.value(id, true));
        applyTip(item);
    }
}

void ToolBarPane::setCommandPicture(const QString& id, const QIcon& icon, const QString& detail)
{
    m_pictures.insert(id, Picture{icon, detail});
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource == id)
            applyPicture(item);
    }
}

void ToolBarPane::retranslate()
{
    for (const ToolItem& item : qAsConst(m_items))
        applyTip(item);
}

// A button that already shows the state keeps its picture: no reading of
// its image, no repaint.
void ToolBarPane::setCommandEnabled(const QString& id, bool enabled)
{
    m_enabled.insert(id, enabled);
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource == id && !(item.m_pButton && item.m_pButton->isEnabledTo(m_pButtons) == enabled))
            showEnabled(item, enabled);
    }
}

void ToolBarPane::showEnabled(const ToolItem& item, bool enabled)
{
    ToolBarLogic::EnableDisableItem(QLatin1String(kPlugin), m_items, item.m_nId, enabled);
    applyPicture(item);
}

void ToolBarPane::setCommandState(const QString& id, const UICommandState& state)
{
    setCommandEnabled(id, state.enabled);
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource == id && item.m_pButton) {
            item.m_pButton->setCheckable(state.checked || item.m_pButton->isCheckable());
            item.m_pButton->setChecked(state.checked);
            item.m_pButton->setVisible(state.visible);
        }
    }
}

void ToolBarPane::setCommandTip(const QString& id, const QString& textId)
{
    m_tips.insert(id, textId);
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource == id)
            applyTip(item);
    }
}

void ToolBarPane::mirror(bool rightToLeft)
{
    if (!m_pButtons)
        return;
    ToolBarLogic::ChangeToolBarIconDirection(QLatin1String(kPlugin), m_items, rightToLeft, &m_pSearchLabel);
    for (const ToolItem& item : qAsConst(m_items))
        applyPicture(item);
}

void ToolBarPane::showSearch(bool show)
{
    if (!m_pButtons || !m_pSearchLayout || show == m_bSearchShown)
        return;
    ToolBarLogic::ShowHideSearchBox(m_pButtons, m_pSearchLayout, m_pSearchEdit, show);
    // Taken out of the layout, the box's widgets would stay on screen.
    m_pSearchEdit->setVisible(show);
    if (m_pSearchLabel)
        m_pSearchLabel->setVisible(show);
    m_bSearchShown = show;
}
