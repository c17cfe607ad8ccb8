#include "PlainIniFormat.h"

#include <QIODevice>

namespace sdk {

namespace {
// Characters that would end a name early or be taken as syntax.
const QString kNameSpecials = QStringLiteral("%/=[]\r\n;#");
}

QSettings::Format PlainIniFormat::format()
{
    static const QSettings::Format fmt =
        QSettings::registerFormat(QStringLiteral("ini"), &PlainIniFormat::read, &PlainIniFormat::write);
    return fmt;
}

QString PlainIniFormat::settingsKey(const QString& section, const QString& key)
{
    return escapeName(section) + QLatin1Char('/') + escapeName(key);
}

QString PlainIniFormat::escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (kNameSpecials.contains(c))
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString PlainIniFormat::escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// Undoes escapeValue; any other backslash is kept as it stands, so a value
// edited by hand such as a Windows path reads back unchanged.
QString PlainIniFormat::unescapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char('\\') || n == QLatin1Char('n') || n == QLatin1Char('r')) {
                out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                     : n == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                             : n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool PlainIniFormat::read(QIODevice& device, QSettings::SettingsMap& map)
{
    QString section;
    const QList<QByteArray> lines = device.readAll().split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString name = section.isEmpty() ? key : section + QLatin1Char('/') + key;
        map.insert(name, unescapeValue(line.mid(eq + 1)));
    }
    return true;
}

// Keys without a section come first, so that they never read back as part of
// the section written before them.
bool PlainIniFormat::write(QIODevice& device, const QSettings::SettingsMap& map)
{
    QByteArray out;
    auto line = [&out](const QString& key, const QVariant& value) {
        out += key.toUtf8() + '=' + escapeValue(value.toString()).toUtf8() + '\n';
    };
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().contains(QLatin1Char('/')))
            line(it.key(), it.value());
    }
    QString current;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString section = it.key().left(slash);
        if (section != current) {
            if (!out.isEmpty())
                out += '\n';
            out += '[' + section.toUtf8() + "]\n";
            current = section;
        }
        line(it.key().mid(slash + 1), it.value());
    }
    return device.write(out) == out.size();
}

}
