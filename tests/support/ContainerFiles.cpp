/*
 * Builds the registry XML of a container test as strings and writes it into a temporary folder
 * that goes away with the object. The static builders only return text, which the write functions
 * wrap and store; the recorded calls are read from a folder the caller names.
 */
#include "ContainerFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVariant>

namespace {
void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}
}

ContainerFiles::ContainerFiles() = default;

QString ContainerFiles::plugin(const QString& name, const QString& clsid, const QString& url, int type, bool active,
                               bool isStatic)
{
    // The multi-argument arg() fills the places in one pass, so a name or url that itself contains
    // "%2" is kept as it is.
    return QStringLiteral("<plugin><name>%1</name><clsid>%2</clsid><url>%3</url><active>%4</active>"
                          "<type>%5</type><setting_title>true</setting_title><static>%6</static></plugin>\n")
        .arg(name, clsid, url, active ? "true" : "false", QString::number(type), isStatic ? "true" : "false");
}

void ContainerFiles::writeLib(const QString& mainPlugin, const QString& plugins)
{
    writeLibRaw(QStringLiteral("<?xml version=\"1.0\"?>\n<plugins>\n<mainplugin>%1</mainplugin>\n%2</plugins>\n")
                    .arg(mainPlugin, plugins)
                    .toUtf8());
}

void ContainerFiles::writeLibRaw(const QByteArray& content)
{
    write(libPath(), content);
}

void ContainerFiles::writeConfig(const QString& content)
{
    write(configPath(), ("<?xml version=\"1.0\"?>\n<config>\n" + content + "</config>\n").toUtf8());
}

QByteArray ContainerFiles::dropIn(const QString& plugins, const QString& rules)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<dropin>\n<plugins>\n%1</plugins>\n<config>\n%2</config>\n</dropin>\n")
        .arg(plugins, rules)
        .toUtf8();
}

void ContainerFiles::writeDropIn(const QString& name, const QByteArray& content)
{
    // mkpath() also succeeds when the folder exists, so several drop-ins can be written in turn.
    QDir().mkpath(m_dir.path() + "/plugins.d");
    write(dropInPath(name), content);
}

QString ContainerFiles::dropInPath(const QString& name) const
{
    return m_dir.path() + "/plugins.d/" + name;
}

QString ContainerFiles::libPath() const
{
    return m_dir.path() + "/pluginslib.xml";
}

QString ContainerFiles::configPath() const
{
    return m_dir.path() + "/PluginsConfig.xml";
}

QStringList ContainerFiles::calls(const QString& userData)
{
    // The file name is appended directly, so userData has to end with a slash. A log that can't be
    // opened gives an empty list, the same as no calls.
    QFile f(userData + "fixture_calls.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void ContainerFiles::lend(IPluginContainer* container)
{
    // The property holds a bare void*, so a reader has to cast it back to IPluginContainer*
    // exactly. The application object must exist before this call.
    QCoreApplication::instance()->setProperty("fixtureContainer", QVariant::fromValue(static_cast<void*>(container)));
}
