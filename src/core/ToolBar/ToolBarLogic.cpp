/*
 * Builds a toolbar from an XML description and keeps its buttons' pictures current. GetXmlData
 * fills a list of ToolItem, leaving out buttons whose plug-in is not loaded or whose call type is
 * off. CreateToolBar makes a button for each item and stores its pointer there, and later calls
 * reach the buttons through that list. Button pictures pass through setMirrorIcon, which draws on
 * one shared cache. The search box is built separately and joins the toolbar only through
 * ShowHideSearchBox.
 */
#include "ToolBarLogic.h"

#include "CommonUtils.h"
#include "ImageFileCache.h"
#include "IPluginContainer.h"
#include "Log.h"
#include "PluginFolder.h"
#include "SearchLineEdit.h"
#include "Startup.h"
#include "ToolBarSource.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {
const char* const kSource = ToolBarSource::kName;

ImageFileCache* s_pImages = nullptr;

// The buttons' pictures, kept until the application ends.
ImageFileCache& toolImages()
{
    if (!s_pImages) {
        s_pImages = new ImageFileCache;
        // Deletes the cache while the application object is being torn down, since pixmaps must
        // not outlive it. Clearing the pointer makes a later call build a new cache instead of
        // using the deleted one.
        qAddPostRoutine([] {
            delete s_pImages;
            s_pImages = nullptr;
        });
    }
    return *s_pImages;
}

const int kButtonSize = 30;
const int kSearchWidth = 300;
const int kSearchHeight = 19;
const int kSearchMaxLength = 48;

QSpacerItem* newSpacer()
{
    // Expands sideways to take up the spare width, so what precedes it stays packed together. The
    // layout it is added to owns it.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

bool settingIsOn(const char* key)
{
    // Only the first character counts: "1" and "10" are on, an empty value or "true" is off.
    return CommonUtils::GetSettings(QStringLiteral("callui"), QLatin1String(key)).startsWith(QLatin1Char('1'));
}
}

IPluginContainer* ToolBarLogic::m_pPluginContainer = nullptr;

// The list is emptied before anything can fail, so an unopened file or a zero count leaves it
// empty. The three reads share one forward-only reader and must keep their order: ToolBar, its
// items, then GroupInGroup. bGroupInGroup keeps the caller's value unless that last element is
// found.
void ToolBarLogic::GetXmlData(QString strXmlPath, QList<ToolItem>& items, bool& bGroupInGroup, QString)
{
    items.clear();
    CLOG_DEBUG(Log::ui, "%s: %s: Enter", kSource, "GetXmlData");
    QFile file(strXmlPath);
    // Binary: the XML reader handles line ends itself, and a text-mode read
    // drops every carriage-return byte, which breaks UTF-16 files.
    if (!file.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::ui, "%s: %s: Exit: XML File is not opened", kSource, "GetXmlData");
        return;
    }
    QXmlStreamReader reader(&file);
    int nCount = 0;
    getToolBarCoount(reader, nCount);
    if (nCount == 0) {
        CLOG_DEBUG(Log::ui, "%s: %s: Exit: Item Count is ZERO!", kSource, "GetXmlData");
        return;
    }
    if (readItems(reader, nCount, items, false))
        readGroupInGroup(reader, bGroupInGroup);
    file.close();
    CLOG_DEBUG(Log::ui, "%s: %s: Exit", kSource, "GetXmlData");
}

// Leaves the reader on the first ToolBar start tag, where readItems goes on. A missing or
// non-numeric count becomes 0; without such an element nCount keeps the value passed in, so
// GetXmlData starts it at 0.
void ToolBarLogic::getToolBarCoount(QXmlStreamReader& reader, int& nCount)
{
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("ToolBar"))
            continue;
        bool ok = false;
        const int n = reader.attributes().value(QLatin1String("count")).toInt(&ok, 10);
        nCount = ok ? n : 0;
        if (!ok)
            CLOG_DEBUG(Log::ui, "%s: %s: Exit: XML File Content is Wrong!", kSource, "getToolBarCoount");
        return;
    }
}

bool ToolBarLogic::ReadAllItems(QXmlStreamReader& reader, int nCount, QList<ToolItem>& items)
{
    return readItems(reader, nCount, items, true);
}

// Every item element counts towards nCount, taken or not (bAll: taken
// whatever its plug-in); false when the document ends first.
bool ToolBarLogic::readItems(QXmlStreamReader& reader, int nCount, QList<ToolItem>& items, bool bAll)
{
    int nSeen = 0;
    while (nSeen < nCount && !reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("item"))
            continue;
        // Counted before the plug-in test: with a count of 3 and the second item refused, reading
        // stops at the third and the list gets two.
        ++nSeen;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!bAll && !takeItem(attributes.value(QLatin1String("pluginname")).toString()))
            continue;
        items.append(ToolItem(attributes.value(QLatin1String("id")).toInt(nullptr, 10),
                              attributes.value(QLatin1String("resource")).toString(),
                              attributes.value(QLatin1String("enabled")).toString(),
                              attributes.value(QLatin1String("disabled")).toString()));
        items.last().m_strAfter = attributes.value(QLatin1String("after")).toString();
    }
    return nSeen >= nCount;
}

// Searches onward from the last counted item, so an earlier GroupInGroup is not seen. A missing or
// non-numeric enable reads as 0 and gives false.
void ToolBarLogic::readGroupInGroup(QXmlStreamReader& reader, bool& bGroupInGroup)
{
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("GroupInGroup")) {
            bGroupInGroup = reader.attributes().value(QLatin1String("enable")).toInt(nullptr, 10) != 0;
            return;
        }
    }
}

// A button without a plug-in is always shown; the call buttons also need
// their call type switched on.
bool ToolBarLogic::takeItem(const QString& strPluginName)
{
    if (strPluginName.isEmpty())
        return true;
    if (!getPlugin(strPluginName))
        return false;
    if (strPluginName == QLatin1String("CallUIPlugin"))
        return settingIsOn("callvoice");
    if (strPluginName == QLatin1String("VideoCallUIPlugin"))
        return settingIsOn("callvideo");
    return true;
}

bool ToolBarLogic::getPlugin(QString strPluginName)
{
    CLOG_DEBUG(Log::ui, "%s: %s: Enter", kSource, "getPlugin");
    // Startup's container is taken afresh each time: one that Startup has
    // let go of has been destroyed and must not be remembered.
    m_pPluginContainer = Startup::GetPluginContainer();
    if (!m_pPluginContainer) {
        CLOG_DEBUG(Log::ui, "%s: %s: Plugin container is null ", kSource, "getPlugin");
        return false;
    }
    if (!m_pPluginContainer->GetPlugin(strPluginName, 0)) {
        CLOG_DEBUG(Log::ui, "%s: %s: plugin is not loaded ", kSource, "getPlugin");
        return false;
    }
    return true;
}

QString ToolBarLogic::GetObjectName(QString strPluginName)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s Enter: plugin name:%s", CLOG_TIME, kSource, "GetObjectName", CLOG_L8(strPluginName));
    const QString name = QStringLiteral("ToolBar_") + strPluginName;
    CLOG_DEBUG(Log::ui, "%s: %s: %s Exit: objectname:%s", CLOG_TIME, kSource, "GetObjectName", CLOG_L8(name));
    return name;
}

QString ToolBarLogic::iconPath(const QString& strPluginFolder, const QString& strIcon)
{
    return PluginFolder::Of(strPluginFolder) + QLatin1Char('/') + strIcon;
}

bool ToolBarLogic::CreateToolBar(QString strPluginFolder, QWidget* pParent, QList<ToolItem>& items,
                                 QButtonGroup** ppGroup, QHBoxLayout** ppSearchLayout, SearchLineEdit** ppSearchEdit,
                                 QLabel** ppSearchLabel)
{
    if (!pParent || !ppGroup)
        return false;
    // A widget takes only one layout: the buttons would pile up unplaced.
    if (pParent->layout()) {
        CLOG_DEBUG(Log::ui, "%s: %s: Exit: the widget already has a layout", kSource, "CreateToolBar");
        return false;
    }
    QVBoxLayout* pVLayout = new QVBoxLayout;
    QHBoxLayout* pHLayout = new QHBoxLayout;
    QSpacerItem* pSpacer = newSpacer();
    *ppGroup = new QButtonGroup(pParent);

    pVLayout->setSpacing(0);
    pVLayout->setContentsMargins(0, 0, 0, 0);
    pVLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Holds the toolbar at the layout's size hint, so it resizes when the search row comes or
    // goes. Four buttons of 30 and the spacer's 40 give a row 160 wide and 30 high.
    pVLayout->setSizeConstraint(QLayout::SetFixedSize);
    pHLayout->setSpacing(0);
    pHLayout->setContentsMargins(0, 0, 0, 0);

    QString strSearchIcon;
    for (ToolItem& item : items) {
        QToolButton* pButton = new QToolButton(pParent);
        pButton->setFixedSize(kButtonSize, kButtonSize);
        pButton->setAutoRaise(true);
        pButton->setObjectName(QStringLiteral("ToolBar"));
        (*ppGroup)->addButton(pButton, item.m_nId);
        const QString strIcon = iconPath(strPluginFolder, item.m_strEnabledIcon);
        setIcon(pButton, true, strIcon);
        pHLayout->addWidget(pButton);
        if (item.m_bSearch)
            strSearchIcon = strIcon;
        item.m_pButton = pButton;
    }
    pHLayout->addSpacerItem(pSpacer);
    pVLayout->addLayout(pHLayout);

    // The search box is optional: unless all three pointers are given, only the button row is
    // made. Its layout comes back unattached, so the toolbar starts without it.
    if (ppSearchLayout && ppSearchEdit && ppSearchLabel) {
        *ppSearchLayout = nullptr;
        *ppSearchEdit = nullptr;
        if (!createSearchBox(ppSearchLayout, ppSearchEdit, strSearchIcon, ppSearchLabel)) {
            delete pVLayout;
            return false;
        }
    }
    pParent->setLayout(pVLayout);
    return true;
}

// The layout, label and edit are created without a parent. They gain one when ShowHideSearchBox
// adds the layout to the toolbar's; until then, deleting the toolbar does not delete them.
bool ToolBarLogic::createSearchBox(QHBoxLayout** ppLayout, SearchLineEdit** ppEdit, QString strIconPath,
                                   QLabel** ppLabel)
{
    if (!ppLayout || !ppEdit || !ppLabel)
        return false;
    QHBoxLayout* pLayout = new QHBoxLayout;
    SearchLineEdit* pEdit = new SearchLineEdit;
    QLabel* pLabel = new QLabel;
    QSpacerItem* pSpacer = newSpacer();

    pLayout->setSpacing(1);
    pLayout->setContentsMargins(0, 0, 0, 3);
    pLabel->setPixmap(toolImages().scaled(strIconPath, pLabel->devicePixelRatioF()));
    pEdit->setAcceptDrops(false);
    pEdit->clear();
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->setFixedSize(kSearchWidth, kSearchHeight);
    pEdit->setMaxLength(kSearchMaxLength);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(pEdit);
    pLayout->addSpacerItem(pSpacer);

    *ppLayout = pLayout;
    *ppEdit = pEdit;
    *ppLabel = pLabel;
    return true;
}

void ToolBarLogic::ShowHideSearchBox(QWidget* pToolBar, QHBoxLayout* pSearchLayout, SearchLineEdit* pEdit, bool bShow)
{
    if (!pToolBar || !pSearchLayout || !pEdit)
        return;
    // Only a box layout adopts the search layout and its widgets.
    QBoxLayout* pLayout = qobject_cast<QBoxLayout*>(pToolBar->layout());
    if (!pLayout)
        return;
    pEdit->setEnabled(bShow);
    if (!bShow) {
        // Detaches the layout without deleting it, so the same pointer can be added again on the
        // next show.
        pLayout->removeItem(pSearchLayout);
        return;
    }
    // A layout that already has a parent cannot be added again, so a repeated show only empties
    // the edit and takes the focus.
    if (pLayout->indexOf(pSearchLayout) < 0)
        pLayout->addLayout(pSearchLayout);
    pEdit->clear();
    pEdit->setFocus(Qt::OtherFocusReason);
}

// Returns 0 for the first item with the id, even if it has no button, and 3 when none has it.
// Picture and state change together because setMirrorIcon stores a picture for one mode only: a
// button enabled without a new icon would go on showing its disabled picture.
int ToolBarLogic::EnableDisableItem(QString strPluginFolder, QList<ToolItem>& items, int nId, bool bEnable)
{
    for (ToolItem& item : items) {
        if (item.m_nId != nId)
            continue;
        if (item.m_pButton) {
            setIcon(item.m_pButton, bEnable,
                    iconPath(strPluginFolder, bEnable ? item.m_strEnabledIcon : item.m_strDisabledIcon));
            item.m_pButton->setEnabled(bEnable);
        }
        return 0;
    }
    return 3;
}

void ToolBarLogic::ChangeToolBarIconDirection(QString strPluginFolder, QList<ToolItem>& items, bool bMirror,
                                              QLabel** ppSearchLabel)
{
    for (ToolItem& item : items) {
        QToolButton* pButton = item.m_pButton;
        if (!pButton)
            continue;
        // The button's own state: a disabled toolbar leaves its buttons' images alone.
        // The disabled image goes in as the disabled mode's own, as
        // EnableDisableItem puts it: registered as the active one, Qt would
        // grey it once more for the disabled button.
        const bool bEnabled = pButton->isEnabledTo(pButton->parentWidget());
        const QString& strImage = bEnabled ? item.m_strEnabledIcon : item.m_strDisabledIcon;
        setMirrorIcon(pButton, bEnabled, iconPath(strPluginFolder, strImage), bMirror);
        // The icon holds a single pixmap, so asking for the normal mode returns the one just
        // stored, and the search label follows the button's mirroring.
        if (item.m_bSearch && ppSearchLabel && *ppSearchLabel)
            (*ppSearchLabel)->setPixmap(pButton->icon().pixmap(pButton->iconSize(), QIcon::Normal, QIcon::Off));
    }
}

void ToolBarLogic::setIcon(QToolButton* pButton, bool bEnabled, QString strImagePath)
{
    setMirrorIcon(pButton, bEnabled, strImagePath, QApplication::layoutDirection() == Qt::RightToLeft);
}

void ToolBarLogic::setMirrorIcon(QToolButton* pButton, bool bEnabled, QString strImagePath, bool bMirror)
{
    if (!pButton)
        return;
    // The @2x image on a screen with more than one device pixel to a pixel;
    // the icon's size stays the 1x image's. Each file is decoded once while
    // it stays as it is.
    QPixmap picture = toolImages().scaled(strImagePath, pButton->devicePixelRatioF());
    // Read before mirroring and set again on the mirrored image, so the division below gives the
    // size in layout units: a picture 48 pixels wide at ratio 2 gets an icon size of 24.
    const qreal ratio = picture.devicePixelRatio();
    if (bMirror) {
        QImage image = picture.toImage().mirrored(true, false);
        image.setDevicePixelRatio(ratio);
        picture = QPixmap::fromImage(image);
    }
    QIcon icon;
    icon.addPixmap(picture, bEnabled ? QIcon::Active : QIcon::Disabled, QIcon::Off);
    pButton->setIcon(icon);
    pButton->setIconSize(picture.size() / ratio);
}

// Without a group it returns at once and the buttons stay. Deleting a button also takes it out of
// its parent's layout. The items remain listed with a null pointer, which EnableDisableItem and
// ChangeToolBarIconDirection check for before touching a button.
void ToolBarLogic::DestroyToolButtonGroup(QList<ToolItem>& items, QButtonGroup** ppGroup)
{
    if (!ppGroup || !*ppGroup)
        return;
    for (ToolItem& item : items) {
        if (!item.m_pButton)
            continue;
        (*ppGroup)->removeButton(item.m_pButton);
        delete item.m_pButton;
        item.m_pButton = nullptr;
    }
    delete *ppGroup;
    *ppGroup = nullptr;
    // The pointer is shared by all toolbars, but getPlugin fetches it again on each call, so
    // clearing it here does not disturb the others.
    m_pPluginContainer = nullptr;
}
