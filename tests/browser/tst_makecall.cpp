// Calls through the call plug-in: no number, no container, no call plug-in,
// a plug-in under the call plug-in's id that offers no call service, and the
// reference call plug-in, which records the call in the settings store.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "PluginIds.h"
#include "SourceLines.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {
using Files = ContainerFiles;
const char kSrc[] = "src/core/common/CommonUtils";
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
// Used both as the file to copy from the application folder and as its name in the test's own
// folder.
const char kCallLibrary[] = "CallUI.so";
}

// MakeCall returns 0 in every case tested here, so the return value cannot tell them apart. The
// cases rely on the log lines and on the LastNumber and LastType settings instead.
class TestMakeCall : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnv); }
    void cleanup()
    {
        // Taken down in the reverse order of set-up: the container first, then the folder that
        // holds its registry and library, and the environment last. Cases that never called start
        // have null pointers here, for which reset does nothing.
        m_startup.reset();
        m_app.reset();
        // The variable belongs to the whole process and would otherwise reach the next case.
        qunsetenv("CANOPY_FIXTURE_EVENTS");
        m_env.reset();
    }

    void withoutContainerNothingIsCalled();
    void emptyNumberIsNotHandedOn();
    void withoutCallPluginNothingIsCalled();
    void pluginWithoutCallServiceIsNotCalled();
    void referencePluginPlacesTheCall_data();
    void referencePluginPlacesTheCall();

private:
    // Starts the container with the fixture main frame and, when callUrl is
    // not empty, a plug-in record under the call plug-in's id; "CallUI" is the
    // reference call plug-in, copied from the application folder.
    void start(const QString& callUrl);
    // An expected log line of MakeCall; the format's four places take the time, the source file,
    // the function and the line number's placeholder.
    static QString line(const char* format)
    {
        return LogCapture::expect(format, LogCapture::kTime, kSrc, "MakeCall", SourceLines::kLine);
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<Startup> m_startup;
};

void TestMakeCall::start(const QString& callUrl)
{
    m_app.reset(new AppFolder);
    QString plugins = Files::plugin("DevMgr", kDevMgr, "FixDevMgr") + Files::plugin("Main", "C-MAIN", "FixMain");
    // The common element stays open here, so that the call plug-in's item can be added before it
    // is closed in writeRegistry below.
    QString rules = QStringLiteral("<common><item clsid=\"%1\"/><item clsid=\"C-MAIN\"/>").arg(kDevMgr);
    // Only the reference plug-in needs its library copied. Other names, such as FixDevMgr, just go
    // into the record.
    if (callUrl == QLatin1String("CallUI")) {
        QFile library(QStringLiteral(CANOPY_APP_DIR "/") + kCallLibrary);
        QVERIFY(library.open(QIODevice::ReadOnly));
        m_app->write(kCallLibrary, library.readAll());
    }
    if (!callUrl.isEmpty()) {
        // The id is the call plug-in's whatever callUrl names. That is how a fixture can take its
        // place.
        plugins += Files::plugin("CallUIPlugin", Clsid::CallUI, callUrl);
        rules += QStringLiteral("<item clsid=\"%1\"/>").arg(Clsid::CallUI);
    }
    m_app->writeRegistry("C-MAIN", plugins, rules + QStringLiteral("</common>"));
    // Set before Startup is constructed, so that the plug-ins it loads find the variable in place.
    qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
    m_startup.reset(new Startup(true));
    QVERIFY(Startup::GetPluginContainer());
}

void TestMakeCall::withoutContainerNothingIsCalled()
{
    LogCapture log;
    QCOMPARE(CommonUtils::MakeCall(QStringLiteral("12345"), UI_EN_CALL_TYPE_VOICE), 0);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("Start: %s: %s: %s %s"), line("Null pointer returning from : %s: %s: %s %s")}));
}

void TestMakeCall::emptyNumberIsNotHandedOn()
{
    start(QStringLiteral("CallUI"));
    LogCapture log;
    QCOMPARE(CommonUtils::MakeCall(QString(), UI_EN_CALL_TYPE_VOICE), 0);
    // The log is the same as without a container, although one is running here. The empty
    // LastNumber below confirms that the plug-in was not reached.
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("Start: %s: %s: %s %s"), line("Null pointer returning from : %s: %s: %s %s")}));
    QCOMPARE(CommonUtils::GetSettings("CallUI", "LastNumber"), QString());
}

void TestMakeCall::withoutCallPluginNothingIsCalled()
{
    start(QString());
    LogCapture log;
    QCOMPARE(CommonUtils::MakeCall(QStringLiteral("12345"), UI_EN_CALL_TYPE_VOICE), 0);
    const QStringList lines = SourceLines::strip(log.lines());
    // Only the first and last lines are fixed; what the search for the missing plug-in logs in
    // between is left open.
    QCOMPARE(lines.first(), line("Start: %s: %s: %s %s"));
    QCOMPARE(lines.last(), line("Null pointer returning from : %s: %s: %s %s"));
}

// The device-manager fixture answers the call plug-in's interface number
// with an object that is no call service.
void TestMakeCall::pluginWithoutCallServiceIsNotCalled()
{
    start(QStringLiteral("FixDevMgr"));
    LogCapture log;
    QCOMPARE(CommonUtils::MakeCall(QStringLiteral("12345"), UI_EN_CALL_TYPE_VOICE), 0);
    const QStringList lines = SourceLines::strip(log.lines());
    QCOMPARE(lines.first(), line("Start: %s: %s: %s %s"));
    // Here the last line is "End", not "Null pointer": a plug-in was found but had no call
    // service. This line is what separates the case from a missing plug-in.
    QCOMPARE(lines.last(), line("End  : %s: %s: %s %s"));
}

void TestMakeCall::referencePluginPlacesTheCall_data()
{
    QTest::addColumn<QString>("number");
    // The type travels as an int, which QtTest knows already, and is cast back to the enum in the
    // test.
    QTest::addColumn<int>("type");
    QTest::newRow("voice") << "+49 30 1234567" << int(UI_EN_CALL_TYPE_VOICE);
    QTest::newRow("video") << "0800-555" << int(UI_EN_CALL_TYPE_VIDEO);
}

void TestMakeCall::referencePluginPlacesTheCall()
{
    QFETCH(QString, number);
    QFETCH(int, type);
    start(QStringLiteral("CallUI"));
    LogCapture log;
    QCOMPARE(CommonUtils::MakeCall(number, static_cast<_UI_EN_CALL_TYPE>(type)), 0);
    // The reference plug-in leaves the number in the settings exactly as dialled, with blanks,
    // plus sign and dash.
    QCOMPARE(CommonUtils::GetSettings("CallUI", "LastNumber"), number);
    QCOMPARE(CommonUtils::GetSettings("CallUI", "LastType"), QString::number(type));
    // A placed call logs neither of the two endings checked in the cases above, so both searches
    // must find nothing.
    QVERIFY(!log.matching(QStringLiteral("Null pointer")).size());
    QVERIFY(!log.matching(QStringLiteral("End  :")).size());
}

QTEST_MAIN(TestMakeCall)
#include "tst_makecall.moc"
