/*
 * Builds a toolbar's buttons from an XML file through the ToolBarLogic functions, and can throw
 * them away and build them again. What has to outlive a rebuild, the enabled states and the
 * tooltip texts, is kept by command id and not by button. build() drops the old buttons, makes new
 * ones, applies those two maps to them and reopens the search box if it was open. A click goes
 * from the button group's number to the item with that number, whose resource id leaves as the
 * command signal. Before the first build() the setters only record their values.
 */
#include "ToolBarPane.h"

#include "Change.h"
#include "CommonUtils.h"
#include "SearchLineEdit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

namespace {
const char kPlugin[] = "CanopyPlugin";

QString toolbarFile()
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/CanopyPlugin/ToolBar.xml");
}

// A menu text as a tooltip: no mnemonic marker, the shortcut in brackets.
QString tipText(const QString& id)
{
    QString text;
    QKeySequence key;
    Change::tr(id, QLatin1String(kPlugin), text, key);
    text.remove(QLatin1Char('&'));
    if (!key.isEmpty())
        text += QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
    return text;
}
}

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
    // Read before destroy(), which resets the flag.
    const bool searchWasShown = m_bSearchShown;
    destroy();
    bool groupInGroup = false;
    ToolBarLogic::GetXmlData(toolbarFile(), m_items, groupInGroup, QString());
    m_pButtons = new QWidget;
    m_pButtons->setObjectName(ToolBarLogic::GetObjectName(QLatin1String(kPlugin)));
    if (!ToolBarLogic::CreateToolBar(QLatin1String(kPlugin), m_pButtons, m_items, &m_pGroup, &m_pSearchLayout,
                                     &m_pSearchEdit, &m_pSearchLabel)) {
        // showSearch() and destroy() test these pointers, so after a failed build they must be
        // null.
        m_pSearchLayout = nullptr;
        m_pSearchEdit = nullptr;
        m_pSearchLabel = nullptr;
    }
    m_pButtonsAction = addWidget(m_pButtons);
    if (m_pGroup) {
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
    // setCommandEnabled() writes to m_enabled during this walk, but under a key that is already
    // there, so no entry is added.
    for (auto it = m_enabled.constBegin(); it != m_enabled.constEnd(); ++it)
        setCommandEnabled(it.key(), it.value());
    // Sent before the box is reopened, so that directly connected listeners have hooked up the new
    // edit by then.
    if (m_pSearchEdit)
        emit searchBoxBuilt(m_pSearchEdit);
    if (searchWasShown)
        showSearch(true);
}

void ToolBarPane::applyTip(const ToolItem& item)
{
    // A command without an entry in m_tips uses its own id as the text id.
    if (item.m_pButton)
        item.m_pButton->setToolTip(tipText(m_tips.value(item.m_strResource, item.m_strResource)));
}

void ToolBarPane::retranslate()
{
    for (const ToolItem& item : qAsConst(m_items))
        applyTip(item);
}

void ToolBarPane::setCommandEnabled(const QString& id, bool enabled)
{
    // Recorded even when no button has this id now; a later build() may bring one.
    m_enabled.insert(id, enabled);
    for (const ToolItem& item : qAsConst(m_items)) {
        if (item.m_strResource == id)
            ToolBarLogic::EnableDisableItem(QLatin1String(kPlugin), m_items, item.m_nId, enabled);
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
    if (m_pButtons)
        ToolBarLogic::ChangeToolBarIconDirection(QLatin1String(kPlugin), m_items, rightToLeft, &m_pSearchLabel);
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
