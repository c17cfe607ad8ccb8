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
    // The picture ScaledImage::load reads for the ratio: the @2x file's,
    // where there is one, above ratio 1.
    QPixmap scaled(const QString& file, qreal ratio);

private:
    struct Entry {
        sdk::FileStamp stamp;
        qreal ratio;
        QPixmap pixmap;
    };
    // The picture of the file as read, kept while its stamp stays.
    template <typename Read>
    QPixmap lookUp(QHash<QString, Entry>& entries, const QString& file, qreal ratio, Read read);

    QHash<QString, Entry> m_entries;
    QHash<QString, Entry> m_scaled;  // by the file read
};

#endif
