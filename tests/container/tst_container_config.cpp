// Reading the registry and the rules, and applying the rules.
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "TestEnv.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
using Files = ContainerFiles;

// A fragment of several top-level elements, so a test can append more to it, as
// readConfigurationOnly does. The order matters: the opX section removes C-G before the device
// "Late" names it, so that the later rule meets a CLSID that is no longer registered. C-NOPE and
// C-NOPE2 have no record in rulePlugins(), and the name 26201 is a prefix of 262011234567890,
// which lets one IMSI match two elements.
const char kRules[] = R"(
<common><item clsid="C-A"/><item clsid="C-B"/><item clsid="C-NOPE"/></common>
<device name="E3372"><plugin><add clsid="C-C"/><remove clsid="C-B"/><add clsid="C-NOPE"/></plugin></device>
<device name="Both"><plugin><add clsid="C-C"/><remove clsid="C-C"/></plugin></device>
<IMSI name="26201"><plugin><add clsid="C-D"/></plugin></IMSI>
<IMSI name="262011234567890"><plugin><add clsid="C-E"/></plugin></IMSI>
<IMSI name="26202"><plugin><add clsid="C-C"/></plugin></IMSI>
<GID name="groupA"><plugin><add clsid="C-D"/></plugin></GID>
<GID name="groupB"><plugin><add clsid="C-NOPE"/></plugin></GID>
<customize name="opY"><plugin><add clsid="C-E"/><remove clsid="C-A"/></plugin></customize>
<customize name="opX"><plugin><add clsid="C-F"/><remove clsid="C-G"/><remove clsid="C-NOPE2"/></plugin></customize>
<device name="Late"><plugin><add clsid="C-G"/></plugin></device>
)";

// Gives the records PA to PG with the CLSIDs C-A to C-G. Their order counts, because the enabled
// lists compared in the tests follow the registry and not the order of the rules. No type is
// passed and the records are read as type 0, which missingFilesLeaveEverythingEmptyOrDisabled uses
// to count all seven.
QString rulePlugins()
{
    QString s;
    for (const char* id : {"A", "B", "C", "D", "E", "F", "G"})
        s += Files::plugin(QStringLiteral("P%1").arg(id), QStringLiteral("C-%1").arg(id), "NoLibrary");
    return s;
}
}

// The tests come in two kinds. Those about reading write their own files and build their own
// container, with the log capture started first so that it sees the lines of the constructor.
// Those about applying rules share the container from ruleContainer(), which keeps its enabled set
// from one test to the next, so each of them must apply a key before it checks anything.
class TestContainerConfig : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. cleanup() empties the pointer first, so the old
    // environment is gone before the next one is constructed; reset(new TestEnv) alone would
    // construct the new one while the old one still lived.
    void init() { m_env.reset(new TestEnv); }
    void cleanup() { m_env.reset(); }

    void registryReaderQuirks()
    {
        Files files;
        // Written raw to control the exact order of the children. RunOn1 has no static element, so
        // its CLSID C-2 and type 3 stay while the next plugin element overwrites the name and adds
        // the url: two elements give one record.
        files.writeLibRaw(R"(<?xml version="1.0"?>
<anyroot>
<mainplugin>C-MAIN</mainplugin>
<plugin><name>StaticFirst</name><clsid>C-1</clsid><static>true</static><type>7</type><name>After</name></plugin>
<plugin><name>RunOn1</name><clsid>C-2</clsid><type>3</type></plugin>
<plugin><name>RunOn2</name><url>.\RunOn.dll</url><static>false</static></plugin>
<plugin><name>Dup1</name><clsid>C-3</clsid><type>5</type><static>false</static></plugin>
<plugin><name>Dup2</name><clsid>C-3</clsid><type>6</type><static>false</static></plugin>
<plugin><name>Upper</name><clsid>C-4</clsid><url>CanopyPlugin.DLL</url><type>x</type><unknown><name>Inner</name></unknown><static>false</static></plugin>
</anyroot>)");
        // C-2 and C-4 are in the common set for the load attempts at the end of this test, whose
        // log lines show the stored url.
        files.writeConfig(R"(<common><item clsid="C-2"/><item clsid="C-4"/></common>)");
        LogCapture log;
        PluginContainer c(files.libPath(), files.configPath(), false);

        // Despite its name the getter returns the text of the mainplugin element, here a CLSID,
        // and it does so although no record carries C-MAIN.
        QCOMPARE(c.GetMainFramePluginName(), QStringLiteral("C-MAIN"));
        QVERIFY(log.has(QStringLiteral("src/core/PluginContainer/PluginContainer: populatePluginInfo: m_strMainPlugin = C-MAIN")));
        QVERIFY(log.has(LogCapture::expect("Parsing %s done... ", qPrintable(files.libPath()))));
        // static ends the record: the children after it are not read.
        QCOMPARE(c.GetPluginNameByClsid("C-1"), QStringLiteral("StaticFirst"));
        // The type 7 stands after static and is therefore not read, which leaves the default 0.
        QCOMPARE(c.GetPluginType("C-1"), 0);
        // A record without static runs on into the next plugin element.
        QCOMPARE(c.GetPluginNameByClsid("C-2"), QStringLiteral("RunOn2"));
        QCOMPARE(c.GetPluginType("C-2"), 3);
        QCOMPARE(c.GetClsidByName("RunOn1"), QString());
        // Duplicate CLSIDs: the hash holds the later record, the list both.
        QCOMPARE(c.GetPluginNameByClsid("C-3"), QStringLiteral("Dup2"));
        QCOMPARE(c.GetPluginType("C-3"), 6);
        QCOMPARE(c.GetPluginClsidsByType(5), QList<QString>({"C-3"}));
        // Unknown children are skipped whole; a type that is no number is 0.
        QCOMPARE(c.GetPluginNameByClsid("C-4"), QStringLiteral("Upper"));
        QCOMPARE(c.GetPluginClsidsByType(0), QList<QString>({"C-1", "C-4"}));
        // -1 means that no record has this CLSID, as distinct from 0 for a record without a usable
        // type.
        QCOMPARE(c.GetPluginType("C-none"), -1);

        // The url as stored shows in the failed load: ".\" and ".dll" removed
        // case-sensitively.
        QVERIFY(!c.GetPlugin("C-2", 0));
        QVERIFY(!c.GetPlugin("C-4", 0));
        // ".\RunOn.dll" is stored as "RunOn", while "CanopyPlugin.DLL" keeps its upper-case
        // ending.
        QVERIFY(log.has(QStringLiteral("src/core/PluginContainer/PluginContainer: getPlugin: RunOn plugin NOT LOADED !!!,,,")));
        QVERIFY(log.has(QStringLiteral("src/core/PluginContainer/PluginContainer: getPlugin: CanopyPlugin.DLL plugin NOT LOADED !!!,,,")));
    }

    void brokenRegistryKeepsRecordsReadBefore()
    {
        Files files;
        // The first record is complete and ends with static before the mismatched tag comes up, so
        // it is registered. The second one breaks off inside its element, and its name must not
        // become known.
        const QByteArray broken = "<plugins><plugin><name>A</name><clsid>C-A</clsid><static>false</static></plugin>\n"
                                  "<plugin><name>B</broken></plugins>";
        files.writeLibRaw(broken);
        files.writeConfig("");
        LogCapture log;
        PluginContainer c(files.libPath(), files.configPath(), false);
        QCOMPARE(c.GetPluginNameByClsid("C-A"), QStringLiteral("A"));
        QCOMPARE(c.GetClsidByName("B"), QString());

        // Reading the same bytes with Qt's own reader yields the error text and position, so the
        // test does not depend on the wording of a Qt version. The loop ends at the error, because
        // atEnd() is then true.
        QXmlStreamReader xml(broken);
        while (!xml.atEnd())
            xml.readNext();
        // The spacing is part of the expected text and differs from the line of the rule reader in
        // the next test, which has one space after "Error:" and one between the comma and
        // "column". The two patterns cannot be merged.
        const QString expected = QStringLiteral("Error:  %1  in file  %2  at line  %3 ,column  %4 ")
                                     .arg(xml.errorString(), files.libPath())
                                     .arg(xml.lineNumber())
                                     .arg(xml.columnNumber());
        QVERIFY2(log.has(expected), qPrintable(log.lines().join('\n')));
        QVERIFY(log.has(QStringLiteral("src/core/PluginContainer/PluginContainer: populatePluginInfo: pPluginInfo is NULL")));
    }

    void brokenRulesKeepRulesReadBefore()
    {
        Files files;
        files.writeLib("", rulePlugins());
        const QString path = files.configPath();
        // The file is written directly because the content brings its own root element. It has to
        // be closed before the container is built, or the text could still sit in the buffer of
        // QFile.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray broken = "<c><common><item clsid=\"C-A\"/></common><common <<item clsid=\"C-B\"/></common></c>";
        f.write(broken);
        f.close();
        LogCapture log;
        PluginContainer c(files.libPath(), path, false);
        // QTRY_VERIFY keeps the event loop running while it polls, so the start-up step may also
        // end after the constructor has returned.
        QTRY_VERIFY(c.IsPluginsConfigInitialized());
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({"C-A"}));
        QXmlStreamReader xml(broken);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY(log.has(QStringLiteral("Error: %1  in file  %2  at line  %3 , column  %4 ")
                            .arg(xml.errorString(), path)
                            .arg(xml.lineNumber())
                            .arg(xml.columnNumber())));
    }

    void missingFilesLeaveEverythingEmptyOrDisabled()
    {
        Files files;
        files.writeLib("", rulePlugins());
        LogCapture log;
        {
            // First the registry is missing, then, in the container after this block, the rules
            // file, which this test never writes. The block ends the first container before the
            // second one starts.
            PluginContainer c(files.libPath() + ".missing", files.configPath(), false);
            QCOMPARE(c.GetPluginClsidsByType(0), QList<QString>());
            QVERIFY(log.has(LogCapture::expect("File %s does not exist", qPrintable(files.libPath() + ".missing"))));
        }
        PluginContainer c(files.libPath(), files.configPath(), false);
        QTRY_VERIFY(c.IsPluginsConfigInitialized());
        // Without rules the seven records are still registered, but none is enabled and GetPlugin
        // returns null.
        QCOMPARE(c.GetPluginClsidsByType(0).size(), 7);
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>());
        QVERIFY(!c.GetPlugin("C-A", 0));
    }

    void ruleReaderLinesAndRegistryChanges()
    {
        // Must be set before the container is built, because the operator name decides which
        // customize element is read.
        CommonUtils::SetSettings("customize", "operator", "opX");
        Files files;
        files.writeLib("", rulePlugins());
        files.writeConfig(kRules);
        LogCapture log;
        PluginContainer c(files.libPath(), files.configPath(), false);
        QTRY_VERIFY(c.IsPluginsConfigInitialized());

        QVERIFY(log.has("getDeviceName: m_strCustomizeName =>opX<="));
        // A rule is logged under its key: the plain name for a device, but with the element name
        // in front for IMSI and GID, as in IMSI26201 and GIDgroupB. ApplyCustomizationForDevice
        // takes keys of the same form.
        QVERIFY(log.has("readDeviceElements: E3372: Enabling need to enable C-C plugin"));
        QVERIFY(log.has("readDeviceElements: E3372: Disabling need to enable C-B plugin"));
        QVERIFY(log.has("readDeviceElements: E3372: have to enable C-NOPE, but not in list"));
        QVERIFY(log.has("readDeviceElements: GIDgroupB: have to enable C-NOPE, but not in list"));
        QVERIFY(log.has("readDeviceElements: IMSI26201: Enabling need to enable C-D plugin"));
        // The common reader skips unregistered CLSIDs silently.
        QCOMPARE(log.matching("C-NOPE, but not in list").size(), 2);
        // Only the customize element of the configured operator counts.
        QVERIFY(log.has("readCustomizeElements: C-F will be enabled by default"));
        QVERIFY(log.has("readCustomizeElements: C-G will be removed"));
        // Every remove of the section is announced, but this second line follows only where a
        // record existed, so C-NOPE2 has the first line alone.
        QVERIFY(log.has("removed C-G"));
        QVERIFY(log.has("readCustomizeElements: C-NOPE2 will be removed"));
        QVERIFY(!log.has("removed C-NOPE2"));
        // C-E would be added and C-A removed by the opY section, so these two checks show that it
        // was passed over.
        QVERIFY(log.matching("C-E will be enabled").isEmpty());
        QCOMPARE(c.GetPluginNameByClsid("C-A"), QStringLiteral("PA"));
        // The removed plug-in is gone, so later rules for it are not stored.
        QCOMPARE(c.GetPluginNameByClsid("C-G"), QString());
        QVERIFY(log.has("readDeviceElements: Late: have to enable C-G, but not in list"));
        // GID groups in file order, also when none of their rules was stored.
        QCOMPARE(c.GetGIDGroups(), QList<QString>({"groupA", "groupB"}));
        // Common set plus the operator's addition.
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({"C-A", "C-B", "C-F"}));
    }

    // Each row starts from A, B and F: the common element gives A and B, the opX section F. For
    // E3372 C is added and B removed, which leaves A, C and F in registry order.
    void applyCustomization_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<QString>>("enabled");
        QTest::newRow("empty key") << "" << QList<QString>({"C-A", "C-B", "C-F"});
        QTest::newRow("device adds and removes") << "E3372" << QList<QString>({"C-A", "C-C", "C-F"});
        QTest::newRow("removal wins over addition") << "Both" << QList<QString>({"C-A", "C-B", "C-F"});
        // The key begins with IMSI26201, which adds D, and equals the longer rule name, which adds
        // E. The rule for 26202 does not match, so C stays off.
        QTest::newRow("IMSI matches prefix and full IMSI") << "IMSI262011234567890"
                                                           << QList<QString>({"C-A", "C-B", "C-D", "C-E", "C-F"});
        QTest::newRow("IMSI matches prefix only") << "IMSI262019999999999" << QList<QString>({"C-A", "C-B", "C-D", "C-F"});
        QTest::newRow("other IMSI prefix") << "IMSI262020000000000" << QList<QString>({"C-A", "C-B", "C-C", "C-F"});
        QTest::newRow("GID exact") << "GIDgroupA" << QList<QString>({"C-A", "C-B", "C-D", "C-F"});
        // "GIDgroup" is the beginning of a group name but equal to none, and GID keys are compared
        // whole, unlike IMSI keys.
        QTest::newRow("GID not a prefix") << "GIDgroup" << QList<QString>({"C-A", "C-B", "C-F"});
        QTest::newRow("device without rules") << "Unknown" << QList<QString>({"C-A", "C-B", "C-F"});
    }

    void applyCustomization()
    {
        QFETCH(QString, key);
        QFETCH(QList<QString>, enabled);
        PluginContainer& c = ruleContainer();
        // Start from another key so that the result cannot be left over.
        c.ApplyCustomizationForDevice("IMSI262011234567890");
        c.ApplyCustomizationForDevice(key);
        QCOMPARE(c.GetSettingsPlugins(), enabled);
    }

    // Asks whether applying a key would change the set that is enabled now. The answers depend on
    // the key applied last, so every group of checks first sets a known state: A, B, F, then A, C,
    // F, then A, B, D, F.
    void isCustomizationForDevice()
    {
        PluginContainer& c = ruleContainer();
        c.ApplyCustomizationForDevice("");
        LogCapture log;
        QVERIFY(c.IsCustomizationForDevice("E3372"));
        QVERIFY(log.has("src/core/PluginContainer/PluginContainer: IsCustomizationForDevice: need to enable pPluginInfo->Clsid ()"));
        QVERIFY(!c.IsCustomizationForDevice("Unknown"));
        QVERIFY(!c.IsCustomizationForDevice("GIDgroup"));
        QVERIFY(c.IsCustomizationForDevice("IMSI262011234567890"));
        QVERIFY(c.IsCustomizationForDevice("GIDgroupA"));

        c.ApplyCustomizationForDevice("E3372");
        // The rules of E3372 are already met, with C on and B off, so nothing is left to change.
        QVERIFY(!c.IsCustomizationForDevice("E3372"));
        log.clear();
        // B is a common plug-in that is off, and Unknown does not remove it.
        QVERIFY(c.IsCustomizationForDevice("Unknown"));
        QVERIFY(log.has("src/core/PluginContainer/PluginContainer: IsCustomizationForDevice: need to enable C-B"));
        QVERIFY(c.IsCustomizationForDevice("GIDgroupA"));
        // C is on through E3372 only: the disable rule of "Both" names it.
        QVERIFY(c.IsCustomizationForDevice("Both"));

        c.ApplyCustomizationForDevice("IMSI262019999999999");
        log.clear();
        // D is enabled and outside the common set.
        QVERIFY(c.IsCustomizationForDevice("Unknown"));
        QVERIFY(log.has("src/core/PluginContainer/PluginContainer: IsCustomizationForDevice: need to disable C-D"));
        // IMSI and GID keys only weigh their own rules.
        QVERIFY(!c.IsCustomizationForDevice("IMSI262019999999999"));
    }

    // HandleDeviceSwitched applies the key and reports the difference to the set before it. From
    // A, B, F to A, C, F that is C on and B off; from there to A, B, D, E, F it is B, D and E on
    // and C off. The entry "kept" shows that the lists are appended to and not cleared, and the
    // same key a second time reports nothing.
    void handleDeviceSwitched()
    {
        PluginContainer& c = ruleContainer();
        c.ApplyCustomizationForDevice("");
        QList<QString> enabledNow({"kept"}), disabledNow({"kept"});
        c.HandleDeviceSwitched("E3372", enabledNow, disabledNow);
        QCOMPARE(enabledNow, QList<QString>({"kept", "C-C"}));
        QCOMPARE(disabledNow, QList<QString>({"kept", "C-B"}));
        QList<QString> again, againOff;
        c.HandleDeviceSwitched("E3372", again, againOff);
        QVERIFY(again.isEmpty() && againOff.isEmpty());
        c.HandleDeviceSwitched("IMSI262011234567890", again, againOff);
        QCOMPARE(again, QList<QString>({"C-B", "C-D", "C-E"}));
        QCOMPARE(againOff, QList<QString>({"C-C"}));
    }

    // Reading alone: the same records and rules, with the customize section
    // of the name given, and nothing loaded or written, not even the device
    // manager that the common rules enable.
    void readConfigurationOnly()
    {
        Files files;
        files.writeLib("C-A", rulePlugins() + Files::plugin("DevMgr", "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98", "FixDevMgr"));
        // Adds a second common element to the rules. Both count, so the device manager is enabled
        // in addition to the first set.
        files.writeConfig(QString::fromLatin1(kRules)
                          + "<common><item clsid=\"8772F2BF-3227-4203-AFDD-DBAD1E9D1F98\"/></common>");
        std::unique_ptr<PluginContainer> c(
            PluginContainer::ReadConfiguration(files.libPath(), files.configPath(), QStringLiteral("opY")));

        QStringList names;
        for (const PluginInfo& record : c->GetPluginRecords())
            names << record.m_strName;
        // The opY section removed PA.
        QCOMPARE(names, QStringList({"PB", "PC", "PD", "PE", "PF", "PG", "DevMgr"}));
        const auto enable = c->GetRules(true);
        const auto disable = c->GetRules(false);
        QVERIFY(enable.contains({QStringLiteral("E3372"), QStringLiteral("C-C")}));
        // What a customize section adds is stored under the key "common", because it holds for
        // every device.
        QVERIFY(enable.contains({QStringLiteral("common"), QStringLiteral("C-E")}));
        QVERIFY(disable.contains({QStringLiteral("E3372"), QStringLiteral("C-B")}));
        QVERIFY(!enable.contains({QStringLiteral("E3372"), QStringLiteral("C-NOPE")}));
        QVERIFY(c->IsPluginEnabled("8772F2BF-3227-4203-AFDD-DBAD1E9D1F98"));
        QVERIFY(c->GetLoadedPluginClsids().isEmpty());
        QVERIFY(Files::calls(m_env->userData()).isEmpty());
        QVERIFY(QDir(m_env->userData()).isEmpty());
    }

    // The files a load tries: the url's own library when there is one, else
    // every library starting with it; none for an empty url.
    void libraryFilesAreTheLoadersChoice()
    {
        Files files;
        std::unique_ptr<PluginContainer> c(
            PluginContainer::ReadConfiguration(files.libPath(), files.configPath(), QString()));
        const QString folder = CommonUtils::GetPluginLibraryPath() + QLatin1Char('/');
        // FixA.so exists, so it is the only candidate. There is no FixDefer.so, so the prefix
        // finds FixDeferA.so and FixDeferB.so, which are sorted because their order is not part of
        // the check.
        QCOMPARE(c->GetLibraryFiles("FixA"), QStringList({folder + "FixA.so"}));
        QStringList deferred = c->GetLibraryFiles("FixDefer");
        deferred.sort();
        QCOMPARE(deferred, QStringList({folder + "FixDeferA.so", folder + "FixDeferB.so"}));
        QVERIFY(c->GetLibraryFiles(QString()).isEmpty());
    }

private:
    // Builds the shared container on first use, so that the start-up step runs once and not for
    // every data row. The operator and both files must be in place before the constructor reads
    // them.
    PluginContainer& ruleContainer()
    {
        if (!m_rules) {
            CommonUtils::SetSettings("customize", "operator", "opX");
            m_ruleFiles.reset(new Files);
            m_ruleFiles->writeLib("", rulePlugins());
            m_ruleFiles->writeConfig(kRules);
            m_rules.reset(new PluginContainer(m_ruleFiles->libPath(), m_ruleFiles->configPath(), false));
            // QTRY_VERIFY would leave the function with a plain return, which does not fit one
            // that returns a reference. After five seconds without success the container is
            // returned anyway, and the comparisons of the caller show the failure.
            if (!QTest::qWaitFor([this] { return m_rules->IsPluginsConfigInitialized(); }, 5000))
                qWarning("the start-up step did not end");
        }
        return *m_rules;
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_ruleFiles;
    // Declared after its files so that it is destroyed before them.
    std::unique_ptr<PluginContainer> m_rules;
};

QTEST_GUILESS_MAIN(TestContainerConfig)
#include "tst_container_config.moc"
