/*
 * Turns a menu XML file into an owned tree: a list of top-level menus, their entries, and the
 * entries inside popups. LoadFile opens the file and hands one forward-only reader down through
 * ReadFile, ReadInfo and ReadMenuItem, and the Add methods put entries in place by menu name and
 * popup caption. When the definitions meet a customize element, the sections for the operator add
 * to and delete from that same tree, so the operator name must be known before reading. The
 * current menu and parent live in two process-wide scan states, not in the parser object.
 */
#include "MenuParse.h"

#include "CommonUtils.h"
#include "Log.h"
#include "MenuSource.h"
#include "PluginFolder.h"
#include "sdk.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
const char* const kSource = MenuSource::kName;

const QLatin1String kDvktdoc("dvktdoc");
const QLatin1String kMenu("menu");
const QLatin1String kItem("item");
const QLatin1String kCustomize("customize");
const QLatin1String kName("name");
const QLatin1String kParent("parent");
const QLatin1String kType("type");
const QLatin1String kId("id");
const QLatin1String kAction("action");
const QLatin1String kAfter("after");
const QLatin1String kPopup("POPUP");
const QLatin1String kItemType("ITEM");
// Spelled as the menu files write it; with another spelling itemType would return NONE and
// separators would be dropped.
const QLatin1String kSeparator("SEPERATOR");
const QLatin1String kAdd("add");
const QLatin1String kRem("rem");
// The literal text "null" in a parent attribute marks the top level; a missing attribute reads as
// empty and is something else.
const QLatin1String kNull("null");

// The current top-level menu and the current parent of a reading. One set
// for the definitions and one for the customization, process-wide.
struct ScanState {
    // In the definitions this outlives nested menu tags and is set only by a top-level one, while
    // strParent is rewritten at each menu tag, start or end.
    QString strMenu;
    QString strParent;
    void clear()
    {
        strMenu.clear();
        strParent.clear();
    }
};
ScanState s_definition;
ScanState s_customization;

bool isNamed(const QXmlStreamReader& reader, QLatin1String name)
{
    return reader.name() == name;
}

// The entry type an item's "type" attribute names, NONE for any other.
// Taken before the item's text is read, so no copy of the attributes lives
// on while the reader moves (which would make it copy them).
int itemType(const QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto type = attributes.value(kType);
    if (type == kPopup)
        return MENU::POPUP;
    if (type == kItemType)
        return MENU::ITEM;
    if (type == kSeparator)
        return MENU::SEPERATOR;
    return MENU::NONE;
}

// The id and after attributes and the element text (the reader moves to the
// item's end tag), stored in the entry when there is one.
void readIdAndText(QXmlStreamReader& reader, MENU::MenuXmlInfo* entry)
{
    const QString id = reader.attributes().value(kId).toString();
    const QString after = reader.attributes().value(kAfter).toString();
    // Read even without an entry, so that the reader stands at the end tag either way. A child
    // element inside the item is an error here and ends the parse.
    const QString text = reader.readElementText();
    if (!entry)
        return;
    entry->SetMenuTextID(id);
    entry->SetMenuName(text);
    entry->SetInsertAfter(after);
}

// Right after the first entry with the id `after`, else at the end.
MENU::MenuXmlInfo* insertEntry(QList<MENU::MenuXmlInfo*>& list, int type, const QString& parent,
                               const QString& after)
{
    MENU::MenuXmlInfo* entry = new MENU::MenuXmlInfo;
    entry->SetMenuType(type);
    entry->SetPopupParent(parent);
    // With ids A, B, C and after B the match is at index 1, so the entry goes to index 2, before
    // C; no match or an empty after leaves the size, which appends.
    int at = list.size();
    for (int i = 0; !after.isEmpty() && i < list.size(); ++i) {
        if (list.at(i) && list.at(i)->GetMenuTextID() == after) {
            at = i + 1;
            break;
        }
    }
    list.insert(at, entry);
    return entry;
}

// Popups are found by caption, not by id: parent="File" means the popup whose text is File. Its
// item must therefore have been read, text included, before the menu that fills it.
bool isPopupNamed(MENU::MenuXmlInfo* entry, const QString& name)
{
    if (!entry || entry->GetMenuType() != MENU::POPUP || !entry->GetPopupMenuList())
        return false;
    QString menuName;
    entry->GetMenuName(menuName);
    return menuName == name;
}

// An empty parent is no parent: the end tag of a nested "menu" cleared it.
MENU::MenuXmlInfo* findPopup(QList<MENU::MenuXmlInfo*>& list, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (MENU::MenuXmlInfo* entry : list) {
        if (isPopupNamed(entry, name))
            return entry;
    }
    return nullptr;
}

bool isMenuNamed(const MENU::STMENUINFO* info, const QString& name)
{
    return info && info->m_pMenuXmlInfoList && info->m_strMenuName == name;
}

// Takes the first entry with the id out of the list and frees it.
bool removeById(QList<MENU::MenuXmlInfo*>& list, const QString& id)
{
    for (int i = 0; i < list.size(); ++i) {
        MENU::MenuXmlInfo* entry = list.at(i);
        if (entry && entry->GetMenuTextID() == id) {
            list.removeAt(i);
            delete entry;
            return true;
        }
    }
    return false;
}
}

namespace MENU {

// Leaves the operator name empty, so a LoadFile after this constructor applies no customization
// unless GetOperator is called first.
MenuParse::MenuParse()
    : m_pMenuInfoList(new QList<STMENUINFO*>)
{
}

MenuParse::MenuParse(QString folder, QString file)
    : m_pMenuInfoList(new QList<STMENUINFO*>)
{
    // Must precede LoadFile, since reading compares section names with this value. LoadFile's
    // result is dropped here: a failed read shows only in the log and as an empty or partial list.
    m_strOperator = GetOperator();
    LoadFile(folder, file);
}

MenuParse::~MenuParse() { release(); }

bool MenuParse::LoadFile(QString folder, QString file) { return readPath(folder, file, &MenuParse::ReadFile); }

bool MenuParse::LoadCustomization(QString folder, QString file)
{
    GetOperator();
    return readPath(folder, file, &MenuParse::readCustomization);
}

bool MenuParse::readPath(const QString& folder, const QString& file, bool (MenuParse::*read)(QXmlStreamReader&))
{
    const QString path = PluginFolder::Of(folder) + QLatin1Char('/') + file;
    if (!QFile::exists(path)) {
        CLOG_DEBUG(Log::ui, "File %s does not exist", CLOG_L8(path));
        return false;
    }
    QFile device(path);
    // Binary: the XML reader handles line ends itself, and a text-mode read
    // drops every carriage-return byte, which breaks UTF-16 files.
    if (!device.open(QIODevice::ReadOnly)) {
        CLOG_DEBUG(Log::ui, "%s : %s: %s: file open error", CLOG_TIME, kSource, "LoadFile");
        m_strFileName.clear();
        return false;
    }
    QXmlStreamReader reader(&device);
    // Nothing is rolled back when the XML breaks off: menus and changes made before the error stay
    // in the tree.
    const bool result = (this->*read)(reader);
    if (reader.hasError())
        CLOG_WARNING(Log::install, "%s: %s: %s: cannot parse %s at line %lld: %s", CLOG_TIME, kSource, "LoadFile", CLOG_L8(path),
                     static_cast<long long>(reader.lineNumber()), CLOG_L8(reader.errorString()));
    device.close();
    m_strFileName = file;
    return result;
}

// Skips to the first "customize" element and applies the operator's section.
bool MenuParse::readCustomization(QXmlStreamReader& reader)
{
    while (!reader.atEnd() && !(reader.isStartElement() && isNamed(reader, kCustomize)))
        reader.readNext();
    while (CustomizeOperator(reader))
        CustomizeItemParse(reader);
    return !reader.hasError();
}

bool MenuParse::ReadFile(QXmlStreamReader& reader)
{
    if (!reader.device())
        return false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && isNamed(reader, kDvktdoc)) {
            reader.readNext();
            ReadInfo(reader);
        }
    }
    return !reader.hasError();
}

bool MenuParse::ReadInfo(QXmlStreamReader& reader)
{
    while (!reader.atEnd()) {
        if (reader.isStartElement() && isNamed(reader, kMenu)) {
            CLOG_DEBUG(Log::ui, "%s: %s:open file ", kSource, "ReadInfo");
            ReadMenuItem(reader);
        }
        // ReadMenuItem normally reads to the end of the document, which is why this step is
        // guarded.
        if (!reader.atEnd())
            reader.readNext();
    }
    return !reader.hasError();
}

bool MenuParse::ReadMenuItem(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::ui, "%s: %s:ReadMenuItem ", kSource, "ReadMenuItem");
    // Start and end tags both pass through here, and an end tag has no attributes. In the header's
    // sample the tag for Main sets menu Main and parent null, so the File popup lands in Main; the
    // nested tag changes only the parent, to File, so IDS_QUIT goes into that popup. The nested
    // end tag empties the parent, and an item or separator after it finds no place until another
    // menu tag sets one.
    for (; !reader.atEnd(); reader.readNext()) {
        if (isNamed(reader, kMenu)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            s_definition.strParent = attributes.value(kParent).toString();
            if (s_definition.strParent != kNull)
                continue;
            if (!m_pMenuInfoList) {
                s_definition.clear();
                return false;
            }
            STMENUINFO* info = new STMENUINFO;
            info->m_strMenuName = attributes.value(kName).toString();
            info->m_pMenuXmlInfoList = new QList<MenuXmlInfo*>;
            m_pMenuInfoList->append(info);
            s_definition.strMenu = info->m_strMenuName;
        } else if (isNamed(reader, kItem)) {
            const int type = itemType(reader);
            if (type == POPUP)
                readIdAndText(reader, AddMenuPopup(s_definition.strMenu));
            else if (type == ITEM)
                readIdAndText(reader, AddMenuItem(s_definition.strMenu, s_definition.strParent));
            else if (type == SEPERATOR)
                AddMenuSeparator(s_definition.strMenu, s_definition.strParent);
        } else if (isNamed(reader, kCustomize)) {
            CLOG_DEBUG(Log::ui, "%s: %s:read traymenu customization ", kSource, "ReadMenuItem");
            while (CustomizeOperator(reader))
                CustomizeItemParse(reader);
            // The loop above has read to the end of the document, so definitions after the first
            // customize element are not read.
            break;
        }
        if (reader.atEnd())
            break;
    }
    s_definition.clear();
    return true;
}

bool MenuParse::CustomizeOperator(QXmlStreamReader& reader)
{
    // Without an operator name no section applies: a file read without one
    // keeps its plain definitions rather than every operator's changes.
    if (m_strOperator.isEmpty()) {
        // Draining the reader matters: if it stopped at the customize element, ReadInfo would go
        // on, meet the menu tags inside the sections and read them as definitions.
        while (!reader.atEnd())
            reader.readNext();
        return false;
    }
    while (!reader.atEnd()) {
        // The current token is tested before moving on; after a section that is its end tag, which
        // is no start element, so the same section is not applied twice.
        if (reader.isStartElement() && reader.attributes().value(kName) == m_strOperator)
            return true;
        reader.readNext();
    }
    return false;
}

bool MenuParse::CustomizeItemParse(QXmlStreamReader& reader)
{
    CLOG_DEBUG(Log::ui, "%s: %s:ReadMenuItem ", kSource, "CustomizeItemParse");
    s_customization.clear();
    while (!reader.atEnd()) {
        reader.readNext();
        if (isNamed(reader, kCustomize) && reader.isEndElement())
            break;
        if (isNamed(reader, kMenu)) {
            const QXmlStreamAttributes attributes = reader.attributes();
            s_customization.strParent = attributes.value(kParent).toString();
            // Unlike in the definitions, the name is taken at each menu tag and means the
            // top-level menu, while parent means the popup in it: name Main with parent File and a
            // rem of IDS_QUIT deletes that item from the File popup of Main. The end tag empties
            // both.
            s_customization.strMenu = attributes.value(kName).toString();
            continue;
        }
        if (!isNamed(reader, kItem))
            continue;
        const int type = itemType(reader);
        const QString action = reader.attributes().value(kAction).toString();
        if (type == POPUP) {
            if (action == kAdd)
                readIdAndText(reader, AddMenuPopup(s_customization.strMenu));
            else if (action == kRem)
                DeleteMenuPopup(s_customization.strMenu, reader.attributes().value(kId).toString());
        } else if (type == ITEM) {
            if (action == kAdd)
                readIdAndText(reader, AddMenuItem(s_customization.strMenu, s_customization.strParent));
            else if (action == kRem)
                DeleteMenuItem(s_customization.strMenu, s_customization.strParent,
                               reader.attributes().value(kId).toString());
        } else if (type == SEPERATOR) {
            AddMenuSeparator(s_customization.strMenu, s_customization.strParent);
        }
    }
    s_customization.clear();
    return true;
}

STMENUINFO* MenuParse::AddMenu(QString menu, QString before)
{
    if (!m_pMenuInfoList)
        return nullptr;
    STMENUINFO* info = new STMENUINFO;
    info->m_strMenuName = menu;
    info->m_pMenuXmlInfoList = new QList<MenuXmlInfo*>;
    // With menus Main and Help and before Help, the new menu goes to index 1 and Help moves to 2.
    int at = m_pMenuInfoList->size();
    for (int i = 0; i < m_pMenuInfoList->size(); ++i) {
        if (isMenuNamed(m_pMenuInfoList->at(i), before)) {
            at = i;
            break;
        }
    }
    m_pMenuInfoList->insert(at, info);
    return info;
}

MenuXmlInfo* MenuParse::AddMenuPopup(QString menu)
{
    if (m_pMenuInfoList) {
        for (STMENUINFO* info : *m_pMenuInfoList) {
            if (isMenuNamed(info, menu))
                return insertEntry(*info->m_pMenuXmlInfoList, POPUP, QString(), QString());
        }
    }
    CLOG_DEBUG(Log::ui, "%s: %s:AddMenuPopup ", kSource, "AddMenuPopup");
    return nullptr;
}

MenuXmlInfo* MenuParse::AddMenuItem(QString menu, QString parent) { return AddMenuType(menu, parent, ITEM); }

MenuXmlInfo* MenuParse::AddMenuSeparator(QString menu, QString parent)
{
    return AddMenuType(menu, parent, SEPERATOR);
}

MenuXmlInfo* MenuParse::AddMenuType(QString menu, QString parent, int type)
{
    return InsertMenuType(menu, parent, type, QString());
}

MenuXmlInfo* MenuParse::InsertMenuType(QString menu, QString parent, int type, QString after)
{
    if (!m_pMenuInfoList)
        return nullptr;
    for (STMENUINFO* info : *m_pMenuInfoList) {
        if (!isMenuNamed(info, menu))
            continue;
        if (parent == kNull)
            return insertEntry(*info->m_pMenuXmlInfoList, type, parent, after);
        // A same-named menu without the popup does not end the search; the next one of that name
        // is tried. The tree owns the entry returned.
        if (MenuXmlInfo* popup = findPopup(*info->m_pMenuXmlInfoList, parent))
            return insertEntry(*popup->GetPopupMenuList(), type, parent, after);
    }
    return nullptr;
}

void MenuParse::DeleteMenuPopup(QString menu, QString id)
{
    if (!m_pMenuInfoList)
        return;
    for (STMENUINFO* info : *m_pMenuInfoList) {
        // Removing the entry frees it together with its popup entries.
        if (isMenuNamed(info, menu) && removeById(*info->m_pMenuXmlInfoList, id))
            return;
    }
}

void MenuParse::DeleteMenuItem(QString menu, QString parent, QString id)
{
    if (!m_pMenuInfoList)
        return;
    for (STMENUINFO* info : *m_pMenuInfoList) {
        if (!isMenuNamed(info, menu))
            continue;
        if (parent == kNull) {
            if (removeById(*info->m_pMenuXmlInfoList, id))
                return;
            continue;
        }
        // Without this an empty parent would match a popup that has no caption.
        if (parent.isEmpty())
            continue;
        for (MenuXmlInfo* entry : *info->m_pMenuXmlInfoList) {
            // Goes on past a popup of the right caption that lacks the id, whereas adding stops at
            // the first such popup.
            if (isPopupNamed(entry, parent) && removeById(*entry->GetPopupMenuList(), id))
                return;
        }
    }
}

QString MenuParse::GetOperator()
{
    // Cleared first so that a failed query leaves it empty, which makes CustomizeOperator apply no
    // section.
    m_strOperator.clear();
    char buffer[DVKT_CUSTOMIZE_NAME_SIZE] = {};
    if (DVKT_DevSrv_GetCustomizeName(buffer) == 0) {
        // Ends the text inside the buffer even if the name fills it, since fromLatin1 reads up to
        // a zero byte.
        buffer[DVKT_CUSTOMIZE_NAME_SIZE - 1] = '\0';
        m_strOperator = QString::fromLatin1(buffer);
    }
    return m_strOperator;
}

// The parser keeps ownership: the list and what it leads to are freed by release() or the
// destructor, and after release() this returns null.
QList<STMENUINFO*>* MenuParse::GetMenuInfoList() const { return m_pMenuInfoList; }

void MenuParse::release()
{
    if (!m_pMenuInfoList)
        return;
    for (STMENUINFO* info : *m_pMenuInfoList) {
        if (!info)
            continue;
        // Each entry frees its popup entries (releaseXMlInfo) as it goes.
        if (info->m_pMenuXmlInfoList)
            qDeleteAll(*info->m_pMenuXmlInfoList);
        delete info->m_pMenuXmlInfoList;
        delete info;
    }
    delete m_pMenuInfoList;
    // Null makes a second release(), such as the destructor's, do nothing, and makes the Add and
    // Delete methods return early.
    m_pMenuInfoList = nullptr;
}

}
