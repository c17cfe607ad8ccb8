#include "ImageFileCache.h"

#include "ScaledImage.h"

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
    return lookUp(m_entries, file, ratio, [&file, ratio] {
        QImage image(file);
        image.setDevicePixelRatio(ratio);
        return QPixmap::fromImage(image);
    });
}

QPixmap ImageFileCache::scaled(const QString& file, qreal ratio)
{
    return lookUp(m_scaled, ScaledImage::fileFor(file, ratio), ratio,
                  [&file, ratio] { return QPixmap::fromImage(ScaledImage::load(file, ratio)); });
}

template <typename Read>
QPixmap ImageFileCache::lookUp(QHash<QString, Entry>& entries, const QString& file, qreal ratio, Read read)
{
    const sdk::FileStamp stamp = sdk::FileStamp::of(file);
    const auto it = entries.constFind(file);
    if (it != entries.constEnd() && it->stamp == stamp && it->ratio == ratio)
        return it->pixmap;

    const QPixmap picture = read();
    if (stamp.known() && (!stamp.exists() || settled(file)))
        entries.insert(file, Entry{stamp, ratio, picture});
    else
        entries.remove(file);
    return picture;
}
