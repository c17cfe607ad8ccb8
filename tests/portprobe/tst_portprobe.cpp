// The serial-port wait tool: the sysfs port reader, the "PC UI" search, the
// wait loop, the hidden window, the offscreen fallback and the program.
#include "FakeSysfs.h"
#include "MainWindow.h"
#include "OffscreenFallback.h"
#include "PortSearch.h"
#include "SysfsPortSet.h"
#include "WaitLoop.h"
#include "sleeper.h"

#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

namespace {

// Turns a test-data cell into the optional that FakeSysfs takes. An invalid QVariant means no file
// at all, while QVariant("") is valid and gives a file that holds just a newline; the reader tests
// need both cases.
std::optional<QString> optionalString(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// Translates the window's title and nothing else.
class TitleTranslator : public QTranslator {
public:
    // A QTranslator without loaded data reports itself empty, and installTranslator() then returns
    // false and sends no LanguageChange event.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "MainWindow") == 0 && qstrcmp(sourceText, "MainWindow") == 0)
            return QStringLiteral("Anschlussfenster");
        // A null string tells Qt that there is no translation here, so it goes on to the next
        // translator or the source text.
        return QString();
    }
};

// A modem with three interfaces (PC UI on ttyUSB2) among the ports a
// typical machine has besides.
void buildModemMachine(FakeSysfs& fs)
{
    fs.addVirtualTty(QStringLiteral("console"));
    fs.addVirtualTty(QStringLiteral("tty0"));
    fs.addSerialPort(QStringLiteral("ttyS0"), true);
    fs.addSerialPort(QStringLiteral("ttyS1"), false);
    fs.addUsbDevice(1, QStringLiteral("Example Modem"));
    fs.addUsbPort(QStringLiteral("ttyUSB0"), 1, 0, QStringLiteral("Example Modem Modem Interface"));
    fs.addUsbPort(QStringLiteral("ttyUSB1"), 1, 1, QStringLiteral("Example Modem Diagnostics Interface"));
    fs.addUsbPort(QStringLiteral("ttyUSB2"), 1, 2, QStringLiteral("Example Modem PC UI Interface"));
    fs.addUsbDevice(2, QStringLiteral("Example Phone"));
    fs.addUsbPort(QStringLiteral("ttyACM0"), 2, 1, QStringLiteral("CDC ACM Data"));
}

// CANOPY_APP_DIR has to be defined by the build as a string literal, because it is joined to
// "/portprobe" at compile time.
QString portprobeProgram()
{
    return QStringLiteral(CANOPY_APP_DIR "/portprobe");
}

}

// Qt Test runs the private slots in the order declared here. A slot with a matching _data slot
// runs once for each row that one adds, and the values are fetched by column name.
class TestPortprobe : public QObject {
    Q_OBJECT

private slots:
    void readerNamesPorts_data();
    void readerNamesPorts();
    void readerWithoutTtyClass();
    void findsPort_data();
    void findsPort();
    void findsModemOnFirstAttempt();
    void nameThatDoesNotFitIsSkipped();
    void waitLoop_data();
    void waitLoop();
    void portAppearingBetweenAttemptsIsFound();
    void windowForm();
    void windowTitleFollowsLanguage();
    void offscreenFallback_data();
    void offscreenFallback();
    void programEndsWithExitCodeOneWithoutDisplay();
};

// Rows describe one port each and the friendly name it should get. The interface string comes
// first; when it is absent or empty, the name is built from the product, or "USB device" without
// one, and the interface number. The tty name in brackets ends every listed name.
void TestPortprobe::readerNamesPorts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tty");
    QTest::addColumn<QVariant>("product");
    QTest::addColumn<int>("interfaceNumber");
    QTest::addColumn<QVariant>("interfaceString");
    QTest::addColumn<QString>("expected"); // empty: not listed

    const QVariant none;
    const QString modem = QStringLiteral("Example Modem");
    QTest::newRow("USB interface string") << "usb" << "ttyUSB2" << QVariant(modem) << 2
        << QVariant("Example Modem PC UI Interface") << "Example Modem PC UI Interface (ttyUSB2)";
    QTest::newRow("product and interface number") << "usb" << "ttyUSB0" << QVariant(modem) << 0
        << none << "Example Modem interface 0 (ttyUSB0)";
    QTest::newRow("empty interface string") << "usb" << "ttyUSB1" << QVariant(modem) << 1
        << QVariant("") << "Example Modem interface 1 (ttyUSB1)";
    // FakeSysfs writes this number as 0a, so the row shows that the file is read as hexadecimal
    // and shown in decimal.
    QTest::newRow("hex interface number") << "usb" << "ttyUSB3" << QVariant(modem) << 10
        << none << "Example Modem interface 10 (ttyUSB3)";
    QTest::newRow("no product") << "usb" << "ttyUSB4" << none << 3
        << none << "USB device interface 3 (ttyUSB4)";
    QTest::newRow("UTF-8 interface string") << "usb" << "ttyUSB5" << QVariant(modem) << 4
        << QVariant(QString::fromUtf8("Modèm PC UI")) << QString::fromUtf8("Modèm PC UI (ttyUSB5)");
    QTest::newRow("ACM port") << "usb" << "ttyACM0" << QVariant("Example Phone") << 1
        << QVariant("CDC ACM Data") << "CDC ACM Data (ttyACM0)";
    QTest::newRow("ACM port without interface string") << "usb" << "ttyACM1" << QVariant("Example Phone") << 0
        << none << "Example Phone interface 0 (ttyACM1)";
    QTest::newRow("serial port with a driver") << "serial" << "ttyS0" << none << 0 << none << "Serial port (ttyS0)";
    QTest::newRow("phantom serial port") << "phantom" << "ttyS1" << none << 0 << none << "";
    QTest::newRow("virtual terminal") << "virtual" << "tty0" << none << 0 << none << "";
    QTest::newRow("vanished port") << "vanished" << "ttyUSB7" << none << 0 << none << "";
}

// Builds a tree with the row's single port and checks the reader's count, names and buffer copy.
// Any kind other than usb, serial, phantom or virtual is treated as a vanished port.
void TestPortprobe::readerNamesPorts()
{
    QFETCH(QString, kind);
    QFETCH(QString, tty);
    QFETCH(QVariant, product);
    QFETCH(int, interfaceNumber);
    QFETCH(QVariant, interfaceString);
    QFETCH(QString, expected);

    FakeSysfs fs;
    if (kind == QLatin1String("usb")) {
        fs.addUsbDevice(1, optionalString(product));
        fs.addUsbPort(tty, 1, interfaceNumber, optionalString(interfaceString));
    } else if (kind == QLatin1String("serial") || kind == QLatin1String("phantom")) {
        fs.addSerialPort(tty, kind == QLatin1String("serial"));
    } else if (kind == QLatin1String("virtual")) {
        fs.addVirtualTty(tty);
    } else {
        fs.addVanishedPort(tty);
    }
    QVERIFY(fs.isValid());

    SysfsPortSet ports(fs.root());
    // Open() succeeds even when no port ends up listed, as the rows with an empty expected name
    // show.
    QVERIFY(ports.Open());
    if (expected.isEmpty()) {
        QCOMPARE(ports.Count(), 0);
        return;
    }
    QCOMPARE(ports.Count(), 1);
    QCOMPARE(ports.DeviceName(0), tty);
    QCOMPARE(ports.FriendlyName(0), expected);

    char16_t buffer[PortSearch::kNameUnits];
    // Filling the buffer with a visible character proves that the terminating zero was written by
    // the call and was not there before.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    QVERIFY(ports.GetFriendlyName(0, buffer, PortSearch::kNameUnits));
    // Checked before fromUtf16(), which reads up to the first zero and would run past the buffer
    // if there were none.
    QCOMPARE(buffer[expected.size()], u'\0');
    QCOMPARE(QString::fromUtf16(buffer), expected);
}

void TestPortprobe::readerWithoutTtyClass()
{
    // A plain temporary folder is used because the FakeSysfs constructor already creates
    // sys/class/tty, the very directory that has to be absent here.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    SysfsPortSet ports(empty.path());
    QVERIFY(!ports.Open());
    QCOMPARE(ports.Count(), 0);
    QVERIFY(ports.FriendlyName(0).isEmpty());

    // The value must survive both failed searches, one in an empty folder and one in a folder that
    // does not exist.
    long port = -1;
    QVERIFY(!PortSearch::FindPort(empty.path(), &port));
    QVERIFY(!PortSearch::FindPort(empty.path() + QStringLiteral("/missing"), &port));
    QCOMPARE(port, -1L);
}

// Each row is one port on interface 2 and the number the search should report. A match needs the
// exact text "PC UI" and a ttyUSB or ttyACM prefix in the friendly name, and the number is read
// after the first such prefix. The number in rows that are not found is only a filler, as
// findsPort() does not compare it.
void TestPortprobe::findsPort_data()
{
    QTest::addColumn<QString>("tty");
    QTest::addColumn<QVariant>("product");
    QTest::addColumn<QVariant>("interfaceString");
    QTest::addColumn<bool>("found");
    QTest::addColumn<long>("portNumber");

    const QVariant none;
    const QVariant modem(QStringLiteral("Example Modem"));
    // The friendly name adds " (ttyUSB2)", 10 units, to the interface string.
    const QString fits = QStringLiteral("PC UI ") + QString(511 - 10 - 6, QLatin1Char('x'));
    // fits has 6 + 495 = 501 units, so its friendly name has 511 and leaves one of 512 for the
    // terminating zero. One more unit takes that place.
    const QString tooLong = fits + QLatin1Char('x');

    QTest::newRow("PC UI on ttyUSB2") << "ttyUSB2" << modem << QVariant("Example Modem PC UI Interface") << true << 2L;
    QTest::newRow("PC UI on ttyACM4") << "ttyACM4" << modem << QVariant("PC UI") << true << 4L;
    // Without an interface string the name becomes "Example PC UI Modem interface 2 (ttyUSB3)".
    // The result 3 shows that the number comes from the tty name and not from the interface.
    QTest::newRow("marker in the product") << "ttyUSB3" << QVariant("Example PC UI Modem") << none << true << 3L;
    QTest::newRow("no marker") << "ttyUSB1" << modem << QVariant("Example Modem Diagnostics Interface") << false << 0L;
    QTest::newRow("lower-case marker") << "ttyUSB2" << modem << QVariant("Example Modem pc ui Interface") << false << 0L;
    QTest::newRow("marker without port prefix") << "ttyHS2" << modem << QVariant("Example Modem PC UI Interface") << false << 0L;
    // The full name is "PC UI ttyACM7 (ttyUSB2)", so the prefix inside the interface string wins
    // over the real tty name.
    QTest::newRow("first prefix gives the number") << "ttyUSB2" << modem << QVariant("PC UI ttyACM7") << true << 7L;
    // The text after the first prefix is " -12x (ttyUSB2)": the space is skipped, the sign is kept
    // and reading stops at x.
    QTest::newRow("sign and digits as atol") << "ttyUSB2" << modem << QVariant("PC UI ttyUSB -12x") << true << -12L;
    // Having no digits is still a match; the number is then 0, as atol gives for text without a
    // number.
    QTest::newRow("no digits after the prefix") << "ttyUSB2" << modem << QVariant("PC UI ttyUSBx") << true << 0L;
    // The search compares only the low byte of each unit: 0x0150 is reduced to 0x50, the letter P,
    // and the marker is complete.
    QTest::newRow("low byte of U+0150 is P") << "ttyUSB2" << modem << QVariant(QString(QChar(0x0150)) + "C UI") << true << 2L;
    // U+0100 has a zero low byte, which cuts the name off right after "PC UI". The " (ttyUSB2)"
    // behind it is lost, so no port prefix remains to be found.
    QTest::newRow("zero low byte ends the name") << "ttyUSB2" << modem << QVariant("PC UI" + QString(QChar(0x0100))) << false << 0L;
    QTest::newRow("longest name that fits") << "ttyUSB2" << modem << QVariant(fits) << true << 2L;
    QTest::newRow("name of 512 units") << "ttyUSB2" << modem << QVariant(tooLong) << false << 0L;
    QTest::newRow("far too long") << "ttyUSB2" << modem << QVariant(fits.repeated(4)) << false << 0L;
}

void TestPortprobe::findsPort()
{
    QFETCH(QString, tty);
    QFETCH(QVariant, product);
    QFETCH(QVariant, interfaceString);
    QFETCH(bool, found);
    QFETCH(long, portNumber);

    FakeSysfs fs;
    fs.addUsbDevice(1, optionalString(product));
    fs.addUsbPort(tty, 1, 2, optionalString(interfaceString));
    QVERIFY(fs.isValid());

    // An unlikely starting value, so that a failed search can be seen to leave the caller's number
    // alone.
    long port = 12345;
    QCOMPARE(PortSearch::FindPort(fs.root(), &port), found);
    QCOMPARE(port, found ? portNumber : 12345L);
}

// Joins the real search to the wait loop. The trace records S for a search and P for a pause.
void TestPortprobe::findsModemOnFirstAttempt()
{
    FakeSysfs fs;
    buildModemMachine(fs);
    QVERIFY(fs.isValid());

    QString trace;
    long port = -1;
    const int result = WaitLoop::Run(
        [&](long* number) {
            trace += QLatin1Char('S');
            const bool found = PortSearch::FindPort(fs.root(), number);
            if (found)
                port = *number;
            return found;
        },
        [&] { trace += QLatin1Char('P'); });
    QCOMPARE(result, 1);
    // The loop pauses once even after a successful search, hence SP and not S alone.
    QCOMPARE(trace, QStringLiteral("SP"));
    QCOMPARE(port, 2L);
}

void TestPortprobe::nameThatDoesNotFitIsSkipped()
{
    FakeSysfs fs;
    fs.addUsbDevice(1, QStringLiteral("Example Modem"));
    // The name comes to 6 + 600 + 10 = 616 units. It holds both the marker and a port prefix, so
    // only its length keeps port 1 from being the answer, and it must not end the search for the
    // others.
    fs.addUsbPort(QStringLiteral("ttyUSB1"), 1, 1, QStringLiteral("PC UI ") + QString(600, QLatin1Char('x')));
    fs.addUsbPort(QStringLiteral("ttyUSB2"), 1, 2, QStringLiteral("Example Modem PC UI Interface"));
    QVERIFY(fs.isValid());

    long port = -1;
    QVERIFY(PortSearch::FindPort(fs.root(), &port));
    QCOMPARE(port, 2L);
}

// foundAt is the search that succeeds, counted from 1, and attempts is how many searches are
// expected. The loop gives up after 80.
void TestPortprobe::waitLoop_data()
{
    QTest::addColumn<int>("foundAt"); // 0: never
    QTest::addColumn<int>("attempts");

    QTest::newRow("found at once") << 1 << 1;
    QTest::newRow("found on the second attempt") << 2 << 2;
    QTest::newRow("found on the last attempt") << 80 << 80;
    QTest::newRow("never found") << 0 << 80;
}

void TestPortprobe::waitLoop()
{
    QFETCH(int, foundAt);
    QFETCH(int, attempts);

    QString trace;
    int searches = 0;
    bool portNumberGiven = true;
    const int result = WaitLoop::Run(
        [&](long* number) {
            // Keeps the result over all calls: a single null pointer in any attempt makes it false
            // for good.
            portNumberGiven = portNumberGiven && number;
            trace += QLatin1Char('S');
            // The counter is raised before the comparison and so starts at 1, which is why a
            // foundAt of 0 never matches.
            return ++searches == foundAt;
        },
        [&] { trace += QLatin1Char('P'); });

    // The result is 1 in every row, also when the port was never found, so it does not tell
    // success from giving up.
    QCOMPARE(result, 1);
    QVERIFY(portNumberGiven);
    // Comparing the whole trace checks the order as well as the count: two attempts must give
    // SPSP.
    QCOMPARE(trace, QStringLiteral("SP").repeated(attempts));
}

// Changes the tree from within the pause function, so that the second search sees a port the first
// could not. This would fail if the port list were kept from one attempt to the next.
void TestPortprobe::portAppearingBetweenAttemptsIsFound()
{
    FakeSysfs fs;
    fs.addSerialPort(QStringLiteral("ttyS0"), true);
    QVERIFY(fs.isValid());

    QList<bool> results;
    long port = -1;
    WaitLoop::Run(
        [&](long* number) {
            results.append(PortSearch::FindPort(fs.root(), number));
            if (results.last())
                port = *number;
            return results.last();
        },
        [&] {
            // Only the pause after the first search adds the modem. The pause after the successful
            // one comes here too, and adding the same port again would fail on the existing links.
            if (results.size() == 1) {
                fs.addUsbDevice(1, QStringLiteral("Example Modem"));
                fs.addUsbPort(QStringLiteral("ttyUSB2"), 1, 2, QStringLiteral("Example Modem PC UI Interface"));
            }
        });
    // Checked again because the tree was extended while the loop ran.
    QVERIFY(fs.isValid());
    QCOMPARE(results, (QList<bool>{ false, true }));
    QCOMPARE(port, 2L);
}

void TestPortprobe::windowForm()
{
    MainWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window.size(), QSize(600, 400));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    // Constructing the window must not show it.
    QVERIFY(!window.isVisible());

    QVERIFY(window.menuBar());
    QCOMPARE(window.menuBar()->objectName(), QStringLiteral("menuBar"));
    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    QVERIFY(window.centralWidget());
    QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("statusBar"));

    QVERIFY(window.GetSleeper());
    // The sleeper exists from construction on but has to be started by someone else.
    QVERIFY(!window.GetSleeper()->isRunning());
}

void TestPortprobe::windowTitleFollowsLanguage()
{
    MainWindow window;
    TitleTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Installing a translator posts a LanguageChange event to top-level widgets instead of
    // delivering it at once, so the title changes only after the queue is emptied.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.windowTitle(), QStringLiteral("Anschlussfenster"));

    {
        // A window made while the translator is installed must have the translated title from its
        // constructor, without any event.
        MainWindow translated;
        QCOMPARE(translated.windowTitle(), QStringLiteral("Anschlussfenster"));
    }

    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
}

// Each row gives a command line and a complete environment as NAME=value entries. The fallback is
// needed when neither names a display or a platform.
void TestPortprobe::offscreenFallback_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("needed");

    const QString program = QStringLiteral("portprobe");
    QTest::newRow("no display") << QStringList{ program } << QStringList{ "HOME=/root" } << true;
    // A variable that is set but empty counts as no display.
    QTest::newRow("empty DISPLAY") << QStringList{ program } << QStringList{ "DISPLAY=" } << true;
    QTest::newRow("X display") << QStringList{ program } << QStringList{ "DISPLAY=:0" } << false;
    QTest::newRow("Wayland display") << QStringList{ program } << QStringList{ "WAYLAND_DISPLAY=wayland-0" } << false;
    QTest::newRow("platform in the environment") << QStringList{ program } << QStringList{ "QT_QPA_PLATFORM=xcb" } << false;
    QTest::newRow("-platform option") << QStringList{ program, "-platform", "minimal" } << QStringList() << false;
    QTest::newRow("--platform option") << QStringList{ program, "--platform", "minimal" } << QStringList() << false;
    // An option that is missing its value chooses no platform, so the fallback is still needed.
    QTest::newRow("-platform without a value") << QStringList{ program, "-platform" } << QStringList() << true;
    QTest::newRow("-display option") << QStringList{ program, "-display", ":1" } << QStringList() << false;
    QTest::newRow("other Qt options") << QStringList{ program, "-style", "fusion" } << QStringList() << true;
}

void TestPortprobe::offscreenFallback()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, needed);

    // Starts empty and not from the system environment, so the display of the machine running the
    // tests has no influence.
    QProcessEnvironment env;
    // Everything after the first equals sign is the value: "DISPLAY=" inserts DISPLAY with an
    // empty value instead of leaving it out.
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QCOMPARE(OffscreenFallback::IsNeeded(arguments, env), needed);
}

// Runs the built program as a separate process against the fake tree, with no display to connect
// to.
void TestPortprobe::programEndsWithExitCodeOneWithoutDisplay()
{
    FakeSysfs fs;
    buildModemMachine(fs);
    QVERIFY(fs.isValid());

    // The rest of the system environment is kept for the child process; just the three variables
    // that would name a display or platform are taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("CANOPY_SYSFS_ROOT"), fs.root());

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(portprobeProgram(), QStringList());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // A present port ends the wait after one pause; a missed one would take
    // 80 pauses and not end within this bound.
    const bool ended = program.waitForFinished(60000);
    // The process is stopped and waited for before the check below, because a failing check
    // returns from the test at once and would leave it running.
    if (!ended)
        program.kill(), program.waitForFinished();
    QVERIFY2(ended, "portprobe did not end although the port is present");
    // Comes before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

// Creates the application object before the tests run; the window and translator tests depend on
// it.
QTEST_MAIN(TestPortprobe)
#include "tst_portprobe.moc"
