// A broken installation as a user meets it: the real canopy started from a
// copy of the application folder (not quiet, so the splash program runs
// too) with one broken piece each: every file the application reads and the
// plug-in libraries. Each case checks the exit code, the message where
// there is one, that the run ended within a generous bound (a hang is killed
// and fails the case), and that no process of ours is left behind.
#include "HostRun.h"
#include "LibraryProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <cstring>
#include <tuple>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A file that exists but that nobody, root included, can open for reading:
// a bound local socket (open() refuses it with ENXIO). A mode would not keep
// root out, and CI runs as root.
bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
const char kPluginsFile[] = "config/pluginslib.xml";
const char kConfigFile[] = "config/PluginsConfig.xml";
const char kMessage[] = "canopy: the main window plug-in could not be loaded: ";
const char kSaved[] = "canopy: saved the main window to ";
const char kMainFrameClsid[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
// The demo's modem and SIM: the status bar reads the operator list and the
// arrival chime plays.
const char kDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
// The settings a first start leaves, for the rows that damage them.
const char kSettings[] = "[Startup]\ninit=true\n\n[language]\nactive=_en-us\n";

// A user's file: relative to the user-data folder instead of the copy.
const char kUserPrefix[] = "~/";

const QStringList kXmlDamages = {"empty", "truncated", "garbage", "not UTF-8", "directory",
                                 "unreadable", "deeply nested", "entity expansion"};
const QStringList kTextDamages = {"empty", "truncated", "garbage", "not UTF-8", "directory", "unreadable"};
const QStringList kBinaryDamages = {"empty", "truncated", "garbage", "directory", "unreadable"};

QByteArray deeplyNested()
{
    const int depth = 100000;
    return "<?xml version=\"1.0\"?>\n" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + '\n';
}

// Ten entities, each ten of the one before: a billion characters once expanded.
QByteArray entityExpansion()
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        const QByteArray previous = i == 1 ? QByteArray("&lol;") : "&lol" + QByteArray::number(i - 1) + ';';
        xml += "<!ENTITY lol" + QByteArray::number(i) + " \"" + previous.repeated(10) + "\">\n";
    }
    return xml + "]>\n<lolz>&lol9;</lolz>\n";
}

// The file's bytes with the first "e" after its first line as a lone
// Latin-1 byte, which UTF-8 does not allow.
QByteArray notUtf8(QByteArray content)
{
    const int at = content.indexOf('e', content.indexOf('\n') + 1);
    if (at >= 0)
        content[at] = '\xe9';
    return content;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class TestInstallation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registryFileEndsWithItsReason_data();
    void registryFileEndsWithItsReason();
    void startupFileStartsAnyway_data();
    void startupFileStartsAnyway() { damagedFileStartsAnyway(); }
    void textFileStartsAnyway_data();
    void textFileStartsAnyway() { damagedFileStartsAnyway(); }
    void windowFileStartsAnyway_data();
    void windowFileStartsAnyway() { damagedFileStartsAnyway(); }
    void brokenPluginLibrary_data();
    void brokenPluginLibrary();
    void pluginCrashingInInit_data();
    void pluginCrashingInInit();

private:
    static void addFileRows(const QStringList& files, const QStringList& damages, const QString& message = QString());
    void damagedFileStartsAnyway();
    // Breaks the file; false when the case cannot be made here (skipped).
    bool damage(const QString& file, const QString& how);
    QString pathOf(const QString& file) const;
    // The plug-in library of the url replaced by a fixture library.
    bool replaceLibrary(const QString& url, const QString& fixture) const;
    QString expand(QString text, const QString& file) const;
    void runToTheEnd(const QStringList& args = {});
    void expectLine(const QString& line);

    std::unique_ptr<HostRun> m_run;
};

void TestInstallation::init()
{
    m_run.reset(new HostRun);
    QVERIFY(m_run->prepare());
}

void TestInstallation::cleanup()
{
    m_run.reset();
}

QString TestInstallation::pathOf(const QString& file) const
{
    if (file.startsWith(QLatin1String(kUserPrefix)))
        return m_run->userData() + QLatin1Char('/') + file.mid(int(qstrlen(kUserPrefix)));
    return m_run->appFile(file);
}

bool TestInstallation::replaceLibrary(const QString& url, const QString& fixture) const
{
    const QString path = m_run->appFile(url + ".so");
    return QFile::remove(path) && QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/%1.so").arg(fixture), path);
}

// %1 the damaged file's path, %2 the application folder, %u the user-data folder.
QString TestInstallation::expand(QString text, const QString& file) const
{
    return text.replace("%1", pathOf(file)).replace("%2", m_run->app()).replace("%u", m_run->userData());
}

bool TestInstallation::damage(const QString& file, const QString& how)
{
    const QString path = pathOf(file);
    const QByteArray original = readFile(path);
    if (how == "unreadable")
        return QFile::remove(path) && makeSocket(path);
    if (how == "directory")
        return QFile::remove(path) && QDir().mkdir(path);
    if (how == "missing")
        return QFile::remove(path);
    if (original.isEmpty())
        return false;
    if (how == "empty")
        return writeFile(path, QByteArray());
    if (how == "truncated")
        return writeFile(path, original.left(original.size() / 2));
    if (how == "garbage")
        return writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    if (how == "not UTF-8")
        return writeFile(path, notUtf8(original));
    if (how == "deeply nested")
        return writeFile(path, deeplyNested());
    if (how == "entity expansion")
        return writeFile(path, entityExpansion());
    return false;
}

// Not quiet: the splash program starts and must be ended again.
void TestInstallation::runToTheEnd(const QStringList& args)
{
    QVERIFY(m_run->start(args));
    QVERIFY2(m_run->waitForEnd(), qPrintable("canopy did not end within its bound and was killed\n" + m_run->tail()));
    QVERIFY2(QTest::qWaitFor([this] { return m_run->ourProcesses().isEmpty(); }, 5000),
             qPrintable(QStringLiteral("processes of ours left behind: %1").arg(m_run->ourProcesses().size())));
}

void TestInstallation::expectLine(const QString& line)
{
    // Debug lines are in the log file, warnings on standard error too.
    const QByteArray wanted = line.toLocal8Bit();
    QVERIFY2(m_run->errorOutput().contains(wanted) || m_run->logged().contains(wanted),
             qPrintable("no line: " + line + "\n" + m_run->tail()));
}

void TestInstallation::registryFileEndsWithItsReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    for (const char* file : {kPluginsFile, kConfigFile}) {
        const QString name = QFileInfo(file).fileName();
        auto row = [&](const char* damage, const QString& reason) {
            QTest::newRow(qPrintable(name + ' ' + damage)) << file << damage << reason;
        };
        row("empty", "%1 at line 1, column 0: Premature end of document.");
        row("truncated by hand", "%1 at line 4, column 20: Premature end of document.");
        row("garbage", "%1 at line 1, column 1: Encountered incorrectly encoded content.");
        // The decoder's error stands at the end of the declaration it read ahead of.
        row("not UTF-8", "%1 at line 1, column 38: Encountered incorrectly encoded content.");
        row("directory", "%1: the file cannot be opened: file to open is a directory");
        row("missing", "%1: the file does not exist");
        row("unreadable", "%1: the file cannot be opened: No such device or address");
        row("entity expansion", "%1 at line 14, column 12: Entity expands to more characters than the entity expansion limit.");
    }
    // Well formed, but without a single record or rule.
    QTest::newRow("pluginslib.xml deeply nested")
        << kPluginsFile << "deeply nested" << "%1: no mainplugin element names the main frame";
    QTest::newRow("PluginsConfig.xml deeply nested")
        << kConfigFile << "deeply nested" << "the plug-in CanopyPlugin is not enabled by %1";
    QTest::newRow("main frame library missing")
        << "CanopyPlugin.so" << "missing" << "no library of the plug-in CanopyPlugin could be loaded from %2";
    QTest::newRow("main frame not enabled")
        << kConfigFile << "main frame rule removed" << "the plug-in CanopyPlugin is not enabled by %1";
}

void TestInstallation::registryFileEndsWithItsReason()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    if (damage == "truncated by hand") {
        QVERIFY(m_run->write(file, "<?xml version=\"1.0\"?>\n<plugins>\n  <mainplugin>D754AE84</mainplugin>\n  <plugin><name>Cano"));
    } else if (damage == "main frame rule removed") {
        QByteArray rules = readFile(pathOf(file));
        const QByteArray rule = QByteArray("<item clsid=\"") + kMainFrameClsid + "\"/>";
        QVERIFY(rules.contains(rule));
        QVERIFY(m_run->write(file, rules.replace(rule, "")));
    } else {
        QVERIFY2(this->damage(file, damage), "the file could not be damaged");
    }

    runToTheEnd();
    QCOMPARE(m_run->process()->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_run->process()->exitCode(), 2);
    expectLine(kMessage + expand(reason, file) + '\n');
    expectLine("showing splash screen...");
    expectLine("CloseSplashScreen: closed CanopyLaunch on Win");
}

// One row per file and damage; message: a line the start must write, "" for none.
void TestInstallation::addFileRows(const QStringList& files, const QStringList& damages, const QString& message)
{
    for (const QString& file : files) {
        for (const QString& how : damages) {
            const bool parsed = how != "directory" && how != "unreadable" && how != "deeply nested";
            QTest::newRow(qPrintable(file + ' ' + how)) << file << how << (parsed ? message : QString());
        }
    }
}

void TestInstallation::startupFileStartsAnyway_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    addFileRows({"plugins/CanopyPlugin/Config.xml", "LangAreaForShort.xml"}, kXmlDamages);
    addFileRows({"SysConfig.dat", "config/canopy.ini", "config/settings_defaults.ini"}, kTextDamages);
    addFileRows({"~/devices.conf"}, kTextDamages);
    addFileRows({"~/settings.ini"}, {"empty", "truncated", "garbage", "not UTF-8", "unreadable"});
    QTest::newRow("~/settings.ini directory")
        << "~/settings.ini" << "directory"
        << "set: settings cannot be saved in the folder %u: the file settings.ini cannot be written: Is a directory";
}

void TestInstallation::textFileStartsAnyway_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    addFileRows({"plugins/CanopyPlugin/CanopyPlugin_en-us.lang", "plugins/Tierpick/Tierpick_en-us.lang",
                 "plugins/StatusBarMgrPlugin/StatusBarMgrPlugin_en-us.lang"},
                kXmlDamages, "LoadLangFile: cannot parse %1 at line ");
    addFileRows({"plugins/StatusBarMgrPlugin/OperatorList.xml"}, kXmlDamages);
}

void TestInstallation::windowFileStartsAnyway_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    addFileRows({"plugins/CanopyPlugin/MainMenu.xml"}, kXmlDamages, "LoadFile: cannot parse %1 at line ");
    addFileRows({"plugins/CanopyPlugin/ToolBar.xml"}, kXmlDamages);
    addFileRows({"skin/default.qss"}, kTextDamages);
    addFileRows({"plugins/CanopyPlugin/Startup", "plugins/CanopyPlugin/images/connect.png",
                 "plugins/CanopyPlugin/splash/splash.png", "plugins/CanopyPlugin/sounds/arrived.wav"},
                kBinaryDamages);
}

// The window comes up and is saved, whatever the file holds.
void TestInstallation::damagedFileStartsAnyway()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QVERIFY(writeFile(m_run->userData() + QStringLiteral("/devices.conf"), kDevices));
    if (file == QLatin1String("~/settings.ini"))
        QVERIFY(writeFile(m_run->userData() + QStringLiteral("/settings.ini"), kSettings));
    QVERIFY2(this->damage(file, damage), "the file could not be damaged");

    const QString shot = m_run->userData() + QStringLiteral("/shot.png");
    runToTheEnd({"--screenshot", shot});
    QCOMPARE(m_run->process()->exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_run->process()->exitCode() == 0, qPrintable(m_run->tail()));
    expectLine(kSaved + shot);
    QVERIFY(QFileInfo(shot).size() > 0);
    if (!message.isEmpty())
        expectLine(expand(message, file));
}

void TestInstallation::brokenPluginLibrary_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The reason ends with the library tried and the loader's own words
    // (LibraryProbe), which follow the message.
    const QString noMainFrame = kMessage + QStringLiteral("no library of the plug-in CanopyPlugin could be loaded from "
                                                          "%2: %2/CanopyPlugin.so: ");
    // What replaces the library: "not ELF", "truncated", or a fixture library
    // built under another name.
    const QList<std::pair<const char*, const char*>> libraries = {
        {"not ELF", "not ELF"},
        {"truncated", "truncated"},
        {"missing a symbol", "FixUnresolved"},
        {"not a plug-in", "FixProbeA"},
    };
    for (const auto& [row, replacement] : libraries) {
        QTest::newRow(qPrintable(QStringLiteral("main frame %1").arg(row)))
            << "CanopyPlugin" << replacement << 2 << noMainFrame;
        for (const char* url : {"DeviceMgr", "Tierpick"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(url, row))) << url << replacement << 0 << QString();
    }
}

// A library that cannot be loaded is left out; only the main frame's ends the start.
void TestInstallation::brokenPluginLibrary()
{
    QFETCH(QString, url);
    QFETCH(QString, library);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString path = m_run->appFile(url + ".so");
    if (library == "not ELF")
        QVERIFY(writeFile(path, "This is no library.\n"));
    else if (library == "truncated")
        QVERIFY(writeFile(path, readFile(path).left(4096)));
    else
        QVERIFY(replaceLibrary(url, library));

    const QString shot = m_run->userData() + QStringLiteral("/shot.png");
    runToTheEnd({"--screenshot", shot});
    QCOMPARE(m_run->process()->exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_run->process()->exitCode() == exitCode, qPrintable(m_run->tail()));
    if (exitCode == 0)
        expectLine(kSaved + shot);
    if (!message.isEmpty()) {
        const QString said = LibraryProbe::LoadError(path);
        QVERIFY(!said.isEmpty());
        expectLine(expand(message, QString()) + said + '\n');
    }
}

void TestInstallation::pluginCrashingInInit_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("library");
    for (const char* url : {"DeviceMgr", "CanopyPlugin", "Tierpick"}) {
        for (const char* library : {"FixCrashInit", "FixAbortInit"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(url, library))) << url << library;
    }
}

// The process dies with the plug-in; the splash program does not outlive
// it. The next start, which nobody can answer, leaves the plug-in out; the
// main frame it cannot leave out, so that start dies the same way.
void TestInstallation::pluginCrashingInInit()
{
    QFETCH(QString, url);
    QFETCH(QString, library);
    QVERIFY(replaceLibrary(url, library));
    const QStringList args{"--screenshot", m_run->userData() + QStringLiteral("/shot.png")};

    runToTheEnd(args);
    QCOMPARE(m_run->process()->exitStatus(), QProcess::CrashExit);
    expectLine(QStringLiteral("base IBasePlugin load success, %1 init: Start").arg(url));

    runToTheEnd(args);
    expectLine(QStringLiteral("applyCrashGuard: %1 (").arg(url));
    if (url == "CanopyPlugin") {
        QCOMPARE(m_run->process()->exitStatus(), QProcess::CrashExit);
        expectLine("applyCrashGuard: CanopyPlugin is the main frame, without which nothing starts");
    } else {
        QCOMPARE(m_run->process()->exitStatus(), QProcess::NormalExit);
        QVERIFY2(m_run->process()->exitCode() == 0, qPrintable(m_run->tail()));
        expectLine(QStringLiteral("applyCrashGuard: %1 is left out of this start without asking").arg(url));
        expectLine(kSaved + args.last());
    }
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
