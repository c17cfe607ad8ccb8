// Where this Qt installation keeps its files: Qt 6 renamed
// QLibraryInfo::location to path.
#ifndef CANOPY_QTCOMPAT_QTFOLDERS_H
#define CANOPY_QTCOMPAT_QTFOLDERS_H

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

class QtFolders {
public:
    QtFolders() = delete;

    // The folder of Qt's own translation catalogues (qtbase_<lang>.qm).
    static QString translations() { return path(QLibraryInfo::TranslationsPath); }
    // The folder of Qt's plug-ins (platforms/, styles/, ...).
    static QString plugins() { return path(QLibraryInfo::PluginsPath); }

private:
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    static QString path(QLibraryInfo::LibraryPath which) { return QLibraryInfo::path(which); }
#else
    static QString path(QLibraryInfo::LibraryLocation which) { return QLibraryInfo::location(which); }
#endif
};

#endif
