// Images that come in two resolutions: name.png for ordinary screens and,
// beside it, name@2x.png drawn at twice the size for screens whose device
// pixel ratio is above 1. A caller names the ordinary file; the image it
// gets back carries the ratio it was drawn for, so Qt paints it at the
// ordinary file's size in device-independent pixels.
#ifndef CANOPY_SCALEDIMAGE_H
#define CANOPY_SCALEDIMAGE_H

#include "CoreExport.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class CORE_EXPORT ScaledImage {
public:
    // The double-resolution file's name: "@2x" before the suffix of the
    // file name (or at its end when it has none).
    static QString doubleName(const QString& path);
    // The file to read for a device pixel ratio: the @2x file when the
    // ratio is above 1 and the file exists, else path itself.
    static QString fileFor(const QString& path, qreal ratio);
    // The image read from fileFor(path, ratio), with device pixel ratio 2
    // when it is the @2x file; null when it cannot be read. format (e.g.
    // "png") is the format the file is expected in when its name has no
    // suffix to tell: without it Qt loads every image plug-in to ask each
    // whether it knows the content. A file in another format is still read.
    static QImage load(const QString& path, qreal ratio, const char* format = nullptr);
    // The picture at path fitted into size (device-independent pixels,
    // aspect ratio kept) and drawn with ratio's device pixels.
    static QPixmap fitted(const QString& path, const QSize& size, qreal ratio, const char* format = nullptr);
    // An icon of the file and of its @2x file when there is one, read as
    // load reads them.
    static QIcon icon(const QString& path, const char* format = nullptr);
};

#endif
