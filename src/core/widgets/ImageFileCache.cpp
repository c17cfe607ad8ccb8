#include "ImageFileCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>

namespace {
// A file changed less than this long ago may be written again within the same
// tick of the file system's clock with the same size, which leaves its stamp
// unchanged; it is decoded anew until its time is older than that.
const qint64 kSettledMs = 2000;

bool settled(const QString& file)
{
    const qint64 modified = QFileInfo(file).fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    return QDateTime::currentMSecsSinceEpoch() - modified > kSettledMs;
}
}

// Not through QPixmap's own file loading: its cache keys on the file's time
// stamp in whole seconds and would keep an image rewritten within a second.
QPixmap ImageFileCache::pixmap(const QString& file, qreal ratio)
{
    const sdk::FileStamp stamp = sdk::FileStamp::of(file);
    const auto it = m_entries.constFind(file);
    if (it != m_entries.constEnd() && it->stamp == stamp && it->ratio == ratio)
        return it->pixmap;

    QImage image(file);
    image.setDevicePixelRatio(ratio);
    const QPixmap picture = QPixmap::fromImage(image);
    if (stamp.known() && (!stamp.exists() || settled(file)))
        m_entries.insert(file, Entry{stamp, ratio, picture});
    else
        m_entries.remove(file);
    return picture;
}
