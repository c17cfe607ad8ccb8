// The plug-ins' toolbar files (XML files under plugins/<plug-in>/ with a
// ToolBar element), read by the application's toolbar reader (every item,
// whatever its plug-in) and strictly: a count that differs from the number
// of items (buttons hidden, or items taken from after the toolbar), images
// that do not exist, ids used twice, buttons kept for a plug-in that is not
// registered.
#ifndef CANOPY_CHECK_TOOLBARCHECK_H
#define CANOPY_CHECK_TOOLBARCHECK_H

#include "ToolItem.h"

#include <QList>
#include <QString>
#include <QVector>

class Installation;
class Registry;
class XmlTree;

class ToolBarCheck {
public:
    ToolBarCheck(Installation& installation, const Registry& registry);

    void run();
    // The count and the items of a toolbar file as the application reads them.
    static bool readItems(const Installation& installation, const QString& file, int& count, QList<ToolItem>& items);
    // The item elements the reader counts, from the ToolBar start tag on,
    // wherever they stand.
    static QVector<int> itemElements(const XmlTree& tree);

private:
    void checkFile(const QString& plugin, const QString& file, const XmlTree& tree);
    void checkCount(const QString& file, const XmlTree& tree, int toolbar, int count, const QVector<int>& items);
    void checkImage(const QString& plugin, const QString& file, const XmlTree& tree, int item, const char* state,
                    const QString& image);
    void checkPlugin(const QString& file, const XmlTree& tree, int item);
    void checkIds(const QString& file, const XmlTree& tree, const QList<ToolItem>& items, const QVector<int>& elements);

    Installation& m_installation;
    const Registry& m_registry;
};

#endif
