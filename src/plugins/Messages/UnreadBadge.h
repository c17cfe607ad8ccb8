// The count of unread messages on the toolbar's messages button: its image
// with the number drawn on it, and the count in its tooltip and accessible
// name, through the main frame's service; no count, the plain button.
#ifndef CANOPY_UNREADBADGE_H
#define CANOPY_UNREADBADGE_H

#include <QIcon>
#include <QString>

class UnreadBadge {
public:
    static void apply(const QString& commandId, int count);
    // The button's image with the count on it.
    static QIcon draw(const QString& imagePath, int count);
};

#endif
