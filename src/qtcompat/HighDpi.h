// Scaled screens: Qt 5 scales by the desktop's factor and takes pictures
// from their @2x files only when asked before the application object is
// made; Qt 6 always does.
#ifndef CANOPY_QTCOMPAT_HIGHDPI_H
#define CANOPY_QTCOMPAT_HIGHDPI_H

#include <QCoreApplication>
#include <QtGlobal>

class HighDpi {
public:
    HighDpi() = delete;

    // Before the application object is made.
    static void enable()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    }
};

#endif
