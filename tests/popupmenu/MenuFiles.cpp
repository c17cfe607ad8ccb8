/*
 * Places menu definition files where a parser given kFolder can find them, and flattens parsed
 * trees and built menus into single strings a test can compare. path() and write() name the same
 * place, the first as a full path and the second relative to the application folder. tree() calls
 * entry() for the entries of a menu, and entry() and menu() call themselves for popups, so nesting
 * shows as braces.
 */
#include "MenuFiles.h"

#include "MenuParse.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

const QString MenuFiles::kFolder = QStringLiteral("TstPopupMenu");
const QString MenuFiles::kFile = QStringLiteral("Menu.xml");

QString MenuFiles::path(const QString& file)
{
    return AppFolder::path() + QLatin1String("/plugins/") + kFolder + QLatin1Char('/') + file;
}

QByteArray MenuFiles::document(const QString& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dvktdoc>\n" + body.toUtf8() + "</dvktdoc>\n";
}

void MenuFiles::write(const QByteArray& content, const QString& file)
{
    m_app.write(QLatin1String("plugins/") + kFolder + QLatin1Char('/') + file, content);
}

QString MenuFiles::entry(MENU::MenuXmlInfo* entry)
{
    if (!entry)
        return QStringLiteral("<null>");
    QString name;
    QString parent;
    entry->GetMenuName(name);
    entry->GetPopupParent(parent);
    const QString id = entry->GetMenuTextID();
    switch (entry->GetMenuType()) {
    case MENU::ITEM:
        return QStringLiteral("I:%1#%2@%3").arg(name, id, parent);
    case MENU::SEPERATOR:
        return QStringLiteral("S@%1").arg(parent);
    case MENU::POPUP: {
        QStringList children;
        // A popup with a null list prints as {} just like one with an empty list.
        if (entry->GetPopupMenuList()) {
            for (MENU::MenuXmlInfo* child : *entry->GetPopupMenuList())
                children << MenuFiles::entry(child);
        }
        // One arg() call with several strings fills the places in a single pass, so a caption
        // holding %1 stays as it is.
        return QStringLiteral("P:%1#%2@%3{%4}").arg(name, id, parent, children.join(QLatin1String(", ")));
    }
    default:
        return QStringLiteral("T%1:%2#%3@%4").arg(entry->GetMenuType()).arg(name, id, parent);
    }
}

QString MenuFiles::tree(const MENU::MenuParse& parser)
{
    if (!parser.GetMenuInfoList())
        return QStringLiteral("<no list>");
    QStringList menus;
    for (MENU::STMENUINFO* info : *parser.GetMenuInfoList()) {
        QStringList entries;
        for (MENU::MenuXmlInfo* e : *info->m_pMenuXmlInfoList)
            entries << entry(e);
        menus << info->m_strMenuName + QLatin1Char('[') + entries.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    return menus.join(QLatin1String(" | "));
}

QString MenuFiles::menu(const QMenu* menu)
{
    if (!menu)
        return QStringLiteral("<null>");
    QStringList out;
    for (QAction* action : menu->actions()) {
        QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->menu())
            text += QLatin1Char('{') + MenuFiles::menu(action->menu()) + QLatin1Char('}');
        out << text;
    }
    return out.join(QLatin1String(", "));
}
