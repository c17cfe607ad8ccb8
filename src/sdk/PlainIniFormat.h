// A QSettings file format that keeps every value as plain UTF-8 text:
// "[section]" lines and "key=value" lines, nothing turned into lists,
// variants or comments. Keys before the first section header belong to the
// section with the empty name.
//
// Map keys are "section/key" with both names in their escaped form (see
// escapeName), or the escaped key alone for the empty section, so that no
// name can break the file's syntax and every name reads back exactly. Only
// what would be taken as syntax is escaped: a file written by hand with plain
// names and values keeps its meaning. A line that is not valid UTF-8 is read
// as Latin-1, so no byte is ever replaced.
#ifndef CANOPY_SDK_PLAININIFORMAT_H
#define CANOPY_SDK_PLAININIFORMAT_H

#include "sdk.h"

#include <QByteArray>
#include <QSettings>

namespace sdk {

class PlainIniFormat {
public:
    // The registered format; registered once per process. Exported: the
    // core library reads the installation's own INI files with it.
    SDK_EXPORT static QSettings::Format format();
    // The map key of (section, key).
    static QString settingsKey(const QString& section, const QString& key);

    // Names: "%XX" for a character that is syntax ("%/=[]\r\n;#") and for
    // white space at either end, "%uXXXX" where such a character is above
    // U+00FF, for a byte-order mark (U+FEFF) that begins the name and for a
    // lone half of a surrogate pair (which UTF-8 cannot hold). Any other "%"
    // reads as itself.
    static QString escapeName(const QString& name);
    static QString unescapeName(const QString& text);
    // Values: "\\", "\n", "\r" for a backslash and the line breaks, and
    // "\uXXXX" for a lone half of a surrogate pair. Any other backslash reads as
    // itself, so a hand-written Windows path keeps its meaning.
    static QString escapeValue(const QString& value);
    static QString unescapeValue(const QString& text);

    // The whole file as bytes and back. decode(encode(map)) == map for a map
    // whose keys are in escaped form, such as every map decode gives.
    static QSettings::SettingsMap decode(const QByteArray& bytes);
    static QByteArray encode(const QSettings::SettingsMap& map);

    // The QSettings entry points, over decode and encode.
    static bool read(QIODevice& device, QSettings::SettingsMap& map);
    static bool write(QIODevice& device, const QSettings::SettingsMap& map);
};

}

#endif
