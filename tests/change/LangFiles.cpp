/*
 * Puts language files where the program looks for those of its plug-ins, and takes them away
 * again. The writing calls go through folder(), which names the plug-in's directory and records
 * the plug-in in m_plugins; the destructor then removes each recorded directory with all its
 * content. path() and setModified() record nothing, so they leave no trace for the clean-up.
 */
#include "LangFiles.h"

#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString pluginsFolder()
{
    return CommonUtils::GetPluginLibraryPath() + "/plugins";
}
}

LangFiles::~LangFiles()
{
    for (const QString& plugin : m_plugins)
        QDir(pluginsFolder() + '/' + plugin).removeRecursively();
    QDir().rmdir(pluginsFolder());  // only when no other test left files there
}

QString LangFiles::path(const QString& plugin, const QString& lang)
{
    return pluginsFolder() + '/' + plugin + '/' + plugin + '_' + lang + ".lang";
}

namespace {
QByteArray document(const LangFiles::Items& items)
{
    QString doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource>\n";
    for (const auto& item : items)
        doc += "<item name=\"" + item.first + "\">" + item.second + "</item>\n";
    return (doc + "</resource>\n").toUtf8();
}
}

void LangFiles::writeItems(const QString& plugin, const QString& lang, const Items& items)
{
    writeRaw(plugin, lang, document(items));
}

void LangFiles::replaceItems(const QString& plugin, const QString& lang, const Items& items)
{
    QDir().mkpath(folder(plugin));
    QSaveFile f(path(plugin, lang));
    if (f.open(QIODevice::WriteOnly))
        f.write(document(items));
    // The rename over the old file happens here; until then a reader still finds the old content.
    f.commit();
}

void LangFiles::writeRaw(const QString& plugin, const QString& lang, const QByteArray& content)
{
    QFile f(path(plugin, lang));
    QDir().mkpath(folder(plugin));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

bool LangFiles::setModified(const QString& plugin, const QString& lang, const QDateTime& time)
{
    QFile f(path(plugin, lang));
    // ReadWrite keeps the content, whereas WriteOnly alone would truncate the file.
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

void LangFiles::blockWithFolder(const QString& plugin, const QString& lang)
{
    QDir().mkpath(folder(plugin));
    QDir().mkpath(path(plugin, lang));
}

QString LangFiles::folder(const QString& plugin)
{
    // Two languages of one plug-in share a directory, so it is recorded once.
    if (!m_plugins.contains(plugin))
        m_plugins << plugin;
    return pluginsFolder() + '/' + plugin;
}
