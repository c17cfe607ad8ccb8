// Decoded images by file, each kept with the stamp of the file it was read
// from (device, inode, size, modification time to the nanosecond): a file is
// decoded again only when its stamp changed, so an image rewritten on disk
// shows at the next look-up while an unchanged one costs a stat.
#ifndef CANOPY_IMAGEFILECACHE_H
#define CANOPY_IMAGEFILECACHE_H

#include "FileStamp.h"

#include <QHash>
#include <QPixmap>
#include <QString>

class ImageFileCache {
public:
    // The picture of the file, with the device pixel ratio it was drawn
    // for; null when the file is missing or cannot be read.
    QPixmap pixmap(const QString& file, qreal ratio = 1.0);

private:
    struct Entry {
        sdk::FileStamp stamp;
        qreal ratio;
        QPixmap pixmap;
    };
    QHash<QString, Entry> m_entries;
};

#endif
