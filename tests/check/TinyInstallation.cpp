/*
 * Builds a small program folder in m_dir: plug-in registry, main plug-in, settings, language file,
 * menu, toolbar, operator list and skin images. The constructor writes a full default set, and a
 * test then changes single files through write(), edit(), remove(), copyLibrary() or
 * writeRegistry(). File names are relative to the root of m_dir. The default files refer to each
 * other by class id, text id and file name, so a change in one may need the same change in
 * another.
 */
#include "TinyInstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

// Used three times in the defaults: as the main plug-in of the registry, in Main's own record and
// in PluginsConfig.xml. The three must agree.
const char TinyInstallation::kMainClsid[] = "11111111-0000-4000-8000-000000000001";

TinyInstallation::TinyInstallation()
{
    writeDefaults();
}

QString TinyInstallation::path() const
{
    return m_dir.path();
}

bool TinyInstallation::isValid() const
{
    return m_dir.isValid();
}

// Creates missing parent folders and replaces a file that already exists.
void TinyInstallation::write(const QString& relative, const QByteArray& content)
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// Replaces only the first occurrence of from. If it does not occur, the content is written back as
// it was; a file that does not exist reads as empty and is created empty.
void TinyInstallation::edit(const QString& relative, const QByteArray& from, const QByteArray& to)
{
    QByteArray content = read(relative);
    const int at = content.indexOf(from);
    if (at >= 0)
        content.replace(at, from.size(), to);
    write(relative, content);
}

void TinyInstallation::remove(const QString& relative)
{
    QFile::remove(m_dir.filePath(relative));
}

// Both names come without the .so ending. QFile::copy neither overwrites a file nor creates
// folders, so replacing a library takes a remove() first, and a url with a folder part needs that
// folder to exist.
void TinyInstallation::copyLibrary(const QString& fixture, const QString& url)
{
    QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/") + fixture + QStringLiteral(".so"), m_dir.filePath(url + ".so"));
}

QByteArray TinyInstallation::read(const QString& relative) const
{
    QFile f(m_dir.filePath(relative));
    // A file that cannot be opened gives the same result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns one plug-in element for writeRegistry(); several can be joined with +. The values are
// not escaped, so they must be valid XML text. The three-argument arg() fills all places in one
// pass, so a "%2" inside a name stays as it is.
QByteArray TinyInstallation::record(const QString& name, const QString& clsid, const QString& url)
{
    return QStringLiteral("  <plugin>\n    <name>%1</name>\n    <clsid>%2</clsid>\n    <url>%3</url>\n"
                          "    <active>true</active>\n    <type>1</type>\n    <setting_title>false</setting_title>\n"
                          "    <static>true</static>\n  </plugin>\n")
        .arg(name, clsid, url)
        .toUtf8();
}

// Main always comes first, followed by the given records. The whole file is replaced, so each call
// has to pass all further plug-ins again.
void TinyInstallation::writeRegistry(const QByteArray& records)
{
    write("config/pluginslib.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plugins>\n  <mainplugin>"
                                       + QByteArray(kMainClsid) + "</mainplugin>\n"
                                       + record("Main", kMainClsid, "Main") + records + "</plugins>\n");
}

void TinyInstallation::writeDefaults()
{
    writeRegistry(QByteArray());
    copyLibrary("FixMain", "Main");
    write("config/PluginsConfig.xml", "<?xml version=\"1.0\"?>\n<config>\n  <common>\n    <item clsid=\""
                                          + QByteArray(kMainClsid) + "\"/>\n  </common>\n</config>\n");
    // The value "common" is also the name of the element that lists Main in PluginsConfig.xml.
    write("config/settings_defaults.ini", "[customize]\noperator=common\n");
    // "English" leads through the lang attribute in LangAreaForShort.xml to en-us, which is the
    // ending of Main's language file below.
    write("SysConfig.dat", "[language]\nlang0=English\n");
    write("LangAreaForShort.xml", "<?xml version=\"1.0\"?>\n<languages>\n"
                                  "  <item id=\"1033\" lang=\"English\">en-us</item>\n"
                                  "  <item id=\"1031\" lang=\"German\">de-de</item>\n</languages>\n");
    // Holds a text for each id that Menu.xml and ToolBar.xml use.
    write("plugins/Main/Main_en-us.lang", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                                          "  <item name=\"IDS_FILE\">&amp;File</item>\n"
                                          "  <item name=\"IDS_RECENT\">Recent</item>\n"
                                          "  <item name=\"IDS_QUIT\">&amp;Quit(Ctrl+Q)</item>\n"
                                          "  <item name=\"IDS_OPEN\">&amp;Open(Ctrl+O)</item>\n</language>\n");
    // The inner menu's parent is "Recent", the text of the POPUP item above and not its id.
    write("plugins/Main/Menu.xml", "<?xml version=\"1.0\"?>\n<dvktdoc>\n"
                                   "  <menu name=\"IDS_FILE\" parent=\"null\">\n"
                                   "    <item type=\"POPUP\" id=\"IDS_RECENT\">Recent</item>\n"
                                   "    <item type=\"SEPERATOR\"/>\n"
                                   "    <item type=\"ITEM\" id=\"IDS_QUIT\">Quit</item>\n"
                                   "    <menu name=\"IDS_FILE\" parent=\"Recent\">\n"
                                   "      <item type=\"ITEM\" id=\"IDS_OPEN\">Open</item>\n"
                                   "    </menu>\n  </menu>\n</dvktdoc>\n");
    write("plugins/Main/ToolBar.xml", "<?xml version=\"1.0\"?>\n<ToolBars>\n  <ToolBar count=\"1\">\n"
                                      "    <item id=\"1\" pluginname=\"Main\" resource=\"IDS_OPEN\" enabled=\"open.png\" "
                                      "disabled=\"open_off.png\"/>\n  </ToolBar>\n"
                                      "  <GroupInGroup enable=\"0\"/>\n</ToolBars>\n");
    // QImage::save creates no folders; plugins/Main exists by now because write() made it for the
    // files above. Both names match the toolbar item.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    image.save(m_dir.filePath("plugins/Main/open.png"));
    image.save(m_dir.filePath("plugins/Main/open_off.png"));
    // The first list needs both codes, the second only mcc: 262 with 01 is in the first, while 262
    // with 02 could match only the second.
    write("plugins/StatusBarMgrPlugin/OperatorList.xml",
          "<?xml version=\"1.0\"?>\n<OperatorList>\n  <MccMnc>\n    <Region descr=\"Germany\">\n"
          "      <Item mcc=\"262\" mnc=\"01\" shortdescr=\"Telekom\" fulldescr=\"Telekom\"/>\n"
          "    </Region>\n  </MccMnc>\n  <MccOnly>\n"
          "    <Item mcc=\"262\" shortdescr=\"Germany\" fulldescr=\"Germany\"/>\n  </MccOnly>\n</OperatorList>\n");
    // The default skin's images, as the build drew them.
    const QString images = QStringLiteral("skin/default/images");
    // Needed first, as QFile::copy creates no folders. The iterator takes only PNG files directly
    // in the source folder, not those in subfolders.
    QDir().mkpath(m_dir.filePath(images));
    QDirIterator it(QStringLiteral(CANOPY_APP_DIR "/") + images, {QStringLiteral("*.png")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), m_dir.filePath(images + '/' + it.fileName()));
    }
}
