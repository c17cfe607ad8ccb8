// Hostile modem model names, from the devices file and from ModemManager,
// and a hostile model stored as the last used device: the demo's window
// shows each as the characters it is (after the SDK replaced controls and
// direction overrides), the real canopy that shows it needs no more memory
// than a normal start, and a quit signal still ends it in order. Markup in
// a status field would be drawn as rich text, and an image tag in it would
// make Qt read the file it names: /dev/zero into memory, a FIFO or
// /dev/stdin until a writer comes.
#include "DemoWindow.h"
#include "FakeModemManager.h"
#include "HostRun.h"
#include "IMainFrameUIService.h"
#include "PrivateBus.h"
#include "ShownText.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {
// Generous bound: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;
// How long a start may go on after its status bar got the model, for
// whatever the text makes Qt do.
const int kSettleMs = 1000;
const char kChime[] = "KwSoundWin: sendString: hwnd = ";
const char kShownLine[] = "LoadAllStaticOrActivePlugin: plugin count = ";
const char kFifoMark[] = "@FIFO@";
const char kNoModem[] = "No modem connected";
// A model no rule names, so a start with it loads what a start with a
// hostile one does.
const QString kNormalModel = QStringLiteral("Modem 4G LTE");

// The peak resident memory of a running process in KiB; 0 when unknown.
qint64 peakKib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QString devicesFile(const QString& model)
{
    return QStringLiteral("device=") + model + QLatin1Char('\n');
}

QByteArray storedDevice(const QString& model)
{
    return "[DeviceMgr]\nLastUsedDevice=" + model.toUtf8() + '\n';
}

// Each hostile model, from the devices file and from ModemManager, and one
// stored as the last used device, with what the status field shows of it:
// the SDK has replaced controls and direction overrides and cut it to 127
// bytes.
void addHostileRows()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("shown");
    const QString zeros = QStringLiteral("<img src=/dev/zero>").repeated(5);
    const QString longText = QStringLiteral("<b>") + QString(100 * 1000, QLatin1Char('x'));
    const QString fifo = QStringLiteral("<img src=") + kFifoMark + QLatin1Char('>');
    const struct {
        const char* name;
        QString model;
        QString shown;
    } rows[] = {
        {"markup", QStringLiteral("<b><font color=red>PWNED</font></b>"),
         QStringLiteral("<b><font color=red>PWNED</font></b>")},
        {"img of /dev/zero", zeros, zeros},
        {"img of a FIFO", fifo, fifo},
        {"img of /dev/stdin", QStringLiteral("<img src=/dev/stdin>"), QStringLiteral("<img src=/dev/stdin>")},
        {"100 KB", longText, longText.left(127)},
        {"control characters", QString::fromUtf16(u"<i>E\u0001\u001b[31m33\t72</i>"),
         QString::fromUtf16(u"<i>E\ufffd\ufffd[31m33 72</i>")},
        {"right-to-left override", QString::fromUtf16(u"<u>E3372\u202eevil</u>"),
         QString::fromUtf16(u"<u>E3372\ufffdevil</u>")},
    };
    const QString modem = QStringLiteral("Modem: ");
    for (const char* source : {"file", "modemmanager"}) {
        for (const auto& row : rows) {
            // A devices file of 100 KB is no devices file: it holds a few
            // short lines by nature.
            const bool refused = source == QLatin1String("file") && row.model.size() > 64 * 1024;
            QTest::addRow("%s: %s", source, row.name)
                << QString::fromLatin1(source) << row.model << (refused ? QString::fromLatin1(kNoModem) : modem + row.shown);
        }
    }
    QTest::newRow("stored last used device") << QStringLiteral("stored") << zeros + QString::fromUtf16(u"\u202e")
                                             << modem + zeros + QString::fromUtf16(u"\ufffd");
}
}

class TestOutsideText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void windowShowsTheModelAsWritten_data();
    void windowShowsTheModelAsWritten();
    void hostileModelCostsNothingAndQuitsInOrder_data();
    void hostileModelCostsNothingAndQuitsInOrder();

private:
    // Where the model comes from: "file", "modemmanager" or "stored".
    void provide(const QString& source, const QString& model, const QString& userData);
    QString withFifo(QString model) const;
    qint64 runOnce(const QString& source, const QString& model, bool deviceShown, bool* quitInOrder, QString* why);
    qint64 normalPeak(const QString& source);

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeModemManager> m_fake;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
    QTemporaryDir m_scratch;
    QHash<QString, qint64> m_normalPeak;
};

void TestOutsideText::initTestCase()
{
    m_bus.reset(new PrivateBus);
    QVERIFY(!m_bus->address().isEmpty());
    m_bus->useAsSystemBus();
    QVERIFY(m_scratch.isValid());
    const QByteArray fifo = QFile::encodeName(m_scratch.filePath(QStringLiteral("fifo")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
}

void TestOutsideText::cleanupTestCase()
{
    qunsetenv("CANOPY_DEVICE_SOURCE");
    m_bus.reset();
}

void TestOutsideText::cleanup()
{
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
    m_fake.reset();
}

QString TestOutsideText::withFifo(QString model) const
{
    return model.replace(QLatin1String(kFifoMark), m_scratch.filePath(QStringLiteral("fifo")));
}

// The devices file and the stored device go into the user-data folder; a
// ModemManager modem into a fake service, started here.
void TestOutsideText::provide(const QString& source, const QString& model, const QString& userData)
{
    auto write = [&](const QString& name, const QByteArray& content) {
        QDir().mkpath(userData);
        QFile file(QDir(userData).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    };
    if (source == QLatin1String("modemmanager")) {
        m_fake.reset(new FakeModemManager(m_bus->address()));
        QVERIFY(m_fake->isRunning());
        m_fake->addModem(model, QStringLiteral("26201"), QString(), FakeModemManager::Registered, false);
    } else if (source == QLatin1String("file")) {
        write(QStringLiteral("devices.conf"), devicesFile(model).toUtf8());
    } else {
        write(QStringLiteral("settings.ini"), storedDevice(model));
    }
}

void TestOutsideText::windowShowsTheModelAsWritten_data()
{
    addHostileRows();
}

void TestOutsideText::windowShowsTheModelAsWritten()
{
    QFETCH(QString, source);
    QFETCH(QString, model);
    QFETCH(QString, shown);
    model = withFifo(model);
    shown = withFifo(shown);
    m_env.reset(new TestEnv);
    qputenv("CANOPY_DEVICE_SOURCE", source == QLatin1String("modemmanager") ? "modemmanager" : "file");
    provide(source, model, m_env->userData());
    if (QTest::currentTestFailed())
        return;
    m_startup.reset(new Startup(true));
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    QVERIFY(frame);
    m_window = qobject_cast<QMainWindow*>(frame->GetMainWidget());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto* field = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusDevice"));
    QVERIFY(field);
    // A field too narrow for the whole text shows its start and the whole
    // text in its tooltip.
    auto reads = [&] {
        const QString text = ShownText::read(field->text(), field->textFormat());
        if (field->toolTip().isEmpty())
            return text;
        return text.endsWith(QChar(0x2026)) && shown.startsWith(text.chopped(1))
            ? ShownText::read(field->toolTip(), Qt::AutoText)
            : text;
    };
    QTRY_COMPARE_WITH_TIMEOUT(reads(), shown, kWaitMs);
}

void TestOutsideText::hostileModelCostsNothingAndQuitsInOrder_data()
{
    addHostileRows();
}

// One start of the real canopy with the model, until its status bar has
// had the model for a while; then a quit signal. The peak memory until the
// signal, 0 when the start failed (why says how).
qint64 TestOutsideText::runOnce(const QString& source, const QString& model, bool deviceShown, bool* quitInOrder,
                                QString* why)
{
    *quitInOrder = false;
    HostRun run;
    if (!run.prepare()) {
        *why = QStringLiteral("the application folder could not be copied");
        return 0;
    }
    provide(source, model, run.userData());
    QProcessEnvironment env = run.environment();
    env.insert(QStringLiteral("CANOPY_DEVICE_SOURCE"),
               source == QLatin1String("modemmanager") ? QStringLiteral("modemmanager") : QStringLiteral("file"));
    // A device shown is announced by the chime, right before the status bar
    // gets its model.
    if (!run.start({QStringLiteral("--quiet")}, QString(), env) || !run.waitForLine(QLatin1String(kShownLine))
        || (deviceShown && !run.waitForLine(QLatin1String(kChime)))) {
        *why = QStringLiteral("canopy did not come up: ") + run.tail();
        return 0;
    }
    QTest::qWait(kSettleMs);
    const qint64 peak = peakKib(run.process()->processId());
    ::kill(static_cast<pid_t>(run.process()->processId()), SIGTERM);
    const bool ended = run.waitForEnd();
    *quitInOrder = ended && run.process()->exitStatus() == QProcess::NormalExit && run.process()->exitCode() == 0
        && run.logged().contains("UnloadAllPlugins: bUnloaded 1");
    if (!*quitInOrder)
        *why = QStringLiteral("canopy did not quit in order on SIGTERM: ") + run.tail();
    m_fake.reset();
    return peak;
}

// The median of three normal starts from the same source.
qint64 TestOutsideText::normalPeak(const QString& source)
{
    const QString normalSource = source == QLatin1String("stored") ? QStringLiteral("file") : source;
    if (m_normalPeak.contains(normalSource))
        return m_normalPeak.value(normalSource);
    QVector<qint64> peaks;
    for (int i = 0; i < 3; ++i) {
        bool quit = false;
        QString why;
        const qint64 peak = runOnce(normalSource, kNormalModel, true, &quit, &why);
        if (!peak || !quit) {
            QTest::qVerify(false, "normal start", qPrintable(why), __FILE__, __LINE__);
            return 0;
        }
        peaks << peak;
    }
    std::sort(peaks.begin(), peaks.end());
    m_normalPeak.insert(normalSource, peaks.at(1));
    return peaks.at(1);
}

void TestOutsideText::hostileModelCostsNothingAndQuitsInOrder()
{
    QFETCH(QString, source);
    QFETCH(QString, model);
    QFETCH(QString, shown);
    const qint64 normal = normalPeak(source);
    QVERIFY2(normal > 0, "a normal start came up and quit");
    bool quitInOrder = false;
    QString why;
    const qint64 peak = runOnce(source, withFifo(model), shown != QLatin1String(kNoModem), &quitInOrder, &why);
    QVERIFY2(peak > 0, qPrintable(why));
    QVERIFY2(quitInOrder, qPrintable(why));
    QVERIFY2(peak <= normal * 12 / 10,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB for a normal start").arg(peak).arg(normal)));
}

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
