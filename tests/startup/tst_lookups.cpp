// Look-ups of the layout, the device manager, plug-in availability and the
// embedded pages, with and without a plug-in container.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "IDeviceMgr.h"
#include "ILayout.h"
#include "LogCapture.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QtTest>

namespace {
using Files = ContainerFiles;
const char kSrc[] = "src/core/common/CommonUtils";
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
// Listed under frame style 1 and left out under style 5, while the other two pages show up under
// both.
const char kStylePage[] = "92804312-432E-401F-96BB-1C20D852815D";
// start() puts these ids into the registry between the first page and the style page, and neither
// expected page list names them, so GetUIEmbedPlugibList has to skip them whatever the frame style
// is.
const char* const kNotEmbedded[] = {
    "D754AE84-535F-4c18-85F8-F154CFE34DDF", "881EA87E-882C-4f22-961C-466E0686F707",
    "90DC623D-19BD-4dee-8940-470AD75BB60E", "385BDF98-9AA3-4121-9FBB-CACB1CD9608B",
    "FCDC307E-06DC-4dfa-AC83-834D0E306D48", "D2AB6727-AF80-4ef7-B37E-F217803B85A4",
    "A6CD67EE-16A0-4dbd-9ACB-34801E876418", "140B81C0-F62B-4ee0-9897-BDC3F8F03B18",
    "D754AE84-535F-4c18-85F8-F154CFE34FFF", "FAB7A06E-5770-4ffd-B511-479BAE2B74AC",
    "AB3E0A87-107B-406c-9DB8-812B27AC92EF",
};
}

class TestLookups : public QObject {
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnv); }
    void cleanup()
    {
        // The framework goes down while its application folder and environment still exist. A test
        // that never called start() has a null pointer here, which delete accepts.
        delete m_startup;
        m_startup = nullptr;
        m_app.reset();
        // The style is set through a static call and outlives the test's objects, so a test that
        // leaves it at 5 would change the next one.
        CommonUtils::SetFrameStyle(1);
        m_env.reset();
    }

    void withoutContainerNothingIsFound()
    {
        LogCapture log;
        QVERIFY(!CommonUtils::IsPluginAvailable(kDevMgr));
        QVERIFY(!CommonUtils::GetLayoutPlugin());
        QVERIFY(!CommonUtils::GetDeviceMgrPlugin());
        QVERIFY(CommonUtils::GetUIEmbedPlugibList().isEmpty());
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s:Get plugin container error", LogCapture::kTime, kSrc,
                                           "GetDeviceMgrPlugin")));
    }

    void servicesThroughTheContainer()
    {
        start();
        LogCapture log;
        QVERIFY(CommonUtils::IsPluginAvailable(kDevMgr));
        QVERIFY(!CommonUtils::IsPluginAvailable("C-none"));
        // The two calls above log one start and one end line each, for the id that is found as
        // well as for the one that is not.
        QCOMPARE(log.matching(QStringLiteral("Start of %1: IsPluginAvailable: ").arg(kSrc)).size(), 2);
        QCOMPARE(log.matching(QStringLiteral("End of %1: IsPluginAvailable: ").arg(kSrc)).size(), 2);

        ILayout* layout = CommonUtils::GetLayoutPlugin();
        QVERIFY(layout);
        QCOMPARE(layout->GetLayoutName(), QStringLiteral("FixLayout"));
        QVERIFY(CommonUtils::GetDeviceMgrPlugin());
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s:Get plugin container success", LogCapture::kTime, kSrc,
                                           "GetDeviceMgrPlugin")));
    }

    void embeddedPagesFollowTheFrameStyle()
    {
        start();
        CommonUtils::SetFrameStyle(1);
        // The result follows the order of the registry. The pages name no loadable library and
        // have no rule of their own, so the list comes from the records and not from loaded
        // plug-ins.
        QCOMPARE(CommonUtils::GetUIEmbedPlugibList(), QList<QString>({"C-PAGE1", kStylePage, "C-PAGE2"}));
        CommonUtils::SetFrameStyle(5);
        QCOMPARE(CommonUtils::GetUIEmbedPlugibList(), QList<QString>({"C-PAGE1", "C-PAGE2"}));
    }

private:
    void start()
    {
        QString plugins = Files::plugin("Main", "C-MAIN", "FixMain", 1) + Files::plugin("FixLayout", "C-L", "FixLayout", 1)
            + Files::plugin("DevMgr", kDevMgr, "FixDevMgr", 1) + Files::plugin("Page1", "C-PAGE1", "NoLibrary");
        for (const char* clsid : kNotEmbedded)
            plugins += Files::plugin("NotEmbedded", clsid, "NoLibrary");
        plugins += Files::plugin("StylePage", kStylePage, "NoLibrary") + Files::plugin("Page2", "C-PAGE2", "NoLibrary");
        // The folder and its registry have to be complete before Startup is constructed, because
        // its constructor starts the container from them.
        m_app.reset(new AppFolder);
        m_app->writeRegistry("C-MAIN", plugins,
                             QStringLiteral("<common><item clsid=\"C-MAIN\"/><item clsid=\"C-L\"/><item clsid=\"%1\"/></common>")
                                 .arg(kDevMgr));
        m_startup = new Startup(true);
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    // Owned by the fixture and deleted in cleanup(), which QtTest also runs after a failed check
    // has returned early from a test.
    Startup* m_startup = nullptr;
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
