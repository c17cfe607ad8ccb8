// A QSettings file format that keeps every value as plain UTF-8 text:
// "[section]" lines and "key=value" lines, nothing turned into lists,
// variants or comments. Section and key names are stored in an escaped form
// (see escapeName) so that no name can break the file's syntax.
#ifndef CANOPY_SDK_PLAININIFORMAT_H
#define CANOPY_SDK_PLAININIFORMAT_H

#include "sdk.h"

#include <QSettings>

namespace sdk {

class PlainIniFormat {
public:
    // The registered format; registered once per process. Exported: the
    // core library reads the installation's own INI files with it.
    SDK_EXPORT static QSettings::Format format();
    // The QSettings key of (section, key): both escaped, joined by "/".
    static QString settingsKey(const QString& section, const QString& key);

    static QString escapeName(const QString& name);
    static QString escapeValue(const QString& value);
    static QString unescapeValue(const QString& text);

    static bool read(QIODevice& device, QSettings::SettingsMap& map);
    static bool write(QIODevice& device, const QSettings::SettingsMap& map);
};

}

#endif
