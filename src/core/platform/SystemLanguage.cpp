/*
 * Turns the POSIX locale settings into Windows language ids and a locale name. The environment
 * supplies the user's raw value and a locale file the system's; both pass through normalise before
 * ICU or QLocale sees them, so an empty value becomes en_US there and not in the lookups. The one
 * piece of shared state is the override path, guarded by a mutex.
 */
#include "SystemLanguage.h"

#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <unicode/uloc.h>

namespace {
QMutex s_mutex;
QString s_systemFile;

// "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" and nothing -> "en_US".
QString normalise(QString locale)
{
    locale = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
    // Tested after the cuts, so "C.UTF-8" counts as "C" too.
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return QStringLiteral("en_US");
    return locale;
}

// The LANG value of a locale file of lines "LANG=de_DE.UTF-8".
QString langFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Only blanks may precede LANG, so "#LANG=..." and "LANGUAGE=..." do not match.
    static const QRegularExpression line(QStringLiteral("^\\s*LANG\\s*=\\s*\"?([^\"\\s]*)\"?"));
    while (!f.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(f.readLine()));
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}
}

int SystemLanguage::LangIdOf(const QString& locale)
{
    const QByteArray id = normalise(locale).toLatin1();
    return static_cast<int>(uloc_getLCID(id.constData()));
}

int SystemLanguage::UserDefaultLangId()
{
    return LangIdOf(userLocale());
}

int SystemLanguage::SystemDefaultLangId()
{
    return LangIdOf(systemLocale());
}

QString SystemLanguage::LocaleName()
{
    return QLocale(normalise(userLocale())).name();
}

void SystemLanguage::SetSystemLocaleFile(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    s_systemFile = path;
}

QString SystemLanguage::userLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString SystemLanguage::systemLocale()
{
    QStringList files;
    {
        // Held just to copy the path; the files are read without the lock.
        QMutexLocker lock(&s_mutex);
        if (!s_systemFile.isEmpty())
            files << s_systemFile;
    }
    // An override that cannot be read does not bring these two back; the result is then empty.
    if (files.isEmpty())
        files << QStringLiteral("/etc/default/locale") << QStringLiteral("/etc/locale.conf");
    for (const QString& file : files) {
        const QString lang = langFromFile(file);
        if (!lang.isEmpty())
            return lang;
    }
    return QString();
}
