// Registry drop-ins: records and rules from plugins.d/*.xml beside
// pluginslib.xml, read with the main files' readers, with real fixture
// plug-in libraries where something is loaded.
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "IBasePlugin.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "TestEnv.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
using Files = ContainerFiles;
using DropIns = QList<QPair<QString, QByteArray>>;  // file name, content
// The prefix of the container's log lines, used to build the complete warnings expected below.
const char kSrc[] = "src/core/PluginContainer/PluginContainer";

// The url of each record names a fixture library that reports the same name as the record.
// nameOf() can therefore tell which library was really loaded.
QString mainPlugins()
{
    return Files::plugin("FixMain", "C-MAIN", "FixMain") + Files::plugin("FixA", "C-A", "FixA")
        + Files::plugin("FixB", "C-B", "FixB");
}

// C-IN-DROPIN has no record in mainPlugins(), so the entry has no effect until a drop-in supplies
// one. The common set is otherwise C-MAIN and C-A, and E3372 adds C-B.
const char kMainRules[] = R"(
<common><item clsid="C-MAIN"/><item clsid="C-A"/><item clsid="C-IN-DROPIN"/></common>
<device name="E3372"><plugin><add clsid="C-B"/></plugin></device>
)";

// The reader's error for content that is not well formed.
QString xmlError(const QByteArray& content, const QString& path)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd())
        xml.readNext();
    // The error text is filled in last, so a percent sign in it cannot be taken for a placeholder.
    // Empty content also ends the loop above with an error, since a document without a root
    // element ends too early.
    return QStringLiteral("%1: %2: %3 at line %4, column %5: %6; the drop-in is skipped")
        .arg(kSrc, "readDropIn", path)
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

// Gives an empty string for a null pointer or an object without the interface, so a failed load
// shows up as a failed comparison and not as a crash.
QString nameOf(QObject* plugin)
{
    IBasePlugin* base = qobject_cast<IBasePlugin*>(plugin);
    return base ? base->GetPluginName() : QString();
}
}

// Checks how drop-ins join the main registry and rules. init() writes the main files anew for
// every data row, a test adds its drop-ins and, where needed, the operator setting, and only then
// calls make(), because the constructor does the reading. The results are seen in the enabled set,
// in the names reported by loaded plug-ins and in the warnings that mention the drop-in folder.
class TestContainerDropIns : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new Files);
        m_files->writeLib("C-MAIN", mainPlugins());
        m_files->writeConfig(kMainRules);
    }

    void cleanup()
    {
        // Torn down in the reverse order of init(), the files before the environment they were
        // made in.
        m_files.reset();
        m_env.reset();
    }

    void dropInAddsAPluginThatLoads()
    {
        m_files->writeDropIn("fixc.xml", Files::dropIn(Files::plugin("FixC", "C-C", "FixC"),
                                                       R"(<common><item clsid="C-C"/></common>)"));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetConfigError(), QString());
        QVERIFY(c.IsPluginEnabled("C-C"));
        // GetPlugin takes the name as well as the CLSID, and both calls give the same object. The
        // list of calls below holds a single Init, so the second request did not initialise the
        // plug-in again and no other plug-in was started.
        QObject* plugin = c.GetPlugin("FixC", 0);
        QCOMPARE(nameOf(plugin), QStringLiteral("FixC"));
        QCOMPARE(c.GetPlugin("C-C", 0), plugin);
        QCOMPARE(Files::calls(m_env->userData()), QStringList({"FixC:Init"}));
        QVERIFY(log.has(LogCapture::expect("Parsing %s done... ", qPrintable(m_files->dropInPath("fixc.xml")))));
        QCOMPARE(dropInWarnings(log), QStringList());
    }

    // The enabled plug-ins after applying a key, for drop-ins whose rules
    // meet records of the main file and of other drop-ins.
    void dropInRules_data()
    {
        QTest::addColumn<DropIns>("dropIns");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<QString>>("enabled");
        // Holds a record but no rule, so C-C stays off unless another file names it. The first two
        // rows put the rule before and after the record; both work only if the records of all
        // drop-ins are registered before the first rule of a drop-in is read.
        const QByteArray recordsOnly = Files::dropIn(Files::plugin("FixC", "C-C", "FixC"), "");
        QTest::newRow("rules enable a record of a later drop-in")
            << DropIns({{"10-rules.xml", Files::dropIn("", R"(<common><item clsid="C-C"/></common>)")},
                        {"20-records.xml", recordsOnly}})
            << "" << "" << QList<QString>({"C-MAIN", "C-A", "C-C"});
        QTest::newRow("rules enable a record of an earlier drop-in")
            << DropIns({{"10-records.xml", recordsOnly},
                        {"20-rules.xml", Files::dropIn("", R"(<common><item clsid="C-C"/></common>)")}})
            << "" << "" << QList<QString>({"C-MAIN", "C-A", "C-C"});
        // The rules of the main file, too, are matched against a registry that already holds the
        // records of the drop-ins.
        QTest::newRow("the main rules name a drop-in's record")
            << DropIns({{"in.xml", Files::dropIn(Files::plugin("In", "C-IN-DROPIN", "NoLibrary"), "")}}) << ""
            << "" << QList<QString>({"C-MAIN", "C-A", "C-IN-DROPIN"});
        // The rules of both files are combined for the one device: from C-MAIN and C-A the main
        // file adds C-B, the drop-in adds C-C and removes C-A, which leaves C-MAIN, C-B and C-C.
        QTest::newRow("a device rule adds to the main file's rule of that device")
            << DropIns({{"dev.xml", Files::dropIn(Files::plugin("FixC", "C-C", "FixC"),
                                                  R"(<device name="E3372"><plugin><add clsid="C-C"/>)"
                                                  R"(<remove clsid="C-A"/></plugin></device>)")}})
            << "" << "E3372" << QList<QString>({"C-MAIN", "C-B", "C-C"});
        // One content for three rows, each of which reaches a different rule. The customize
        // section adds C-D and removes C-A only where the row sets opX as operator; in the IMSI
        // and GID rows C-A therefore stays.
        const QByteArray keyed = Files::dropIn(
            Files::plugin("FixC", "C-C", "FixC") + Files::plugin("FixD", "C-D", "NoLibrary"),
            R"(<IMSI name="26201"><plugin><add clsid="C-C"/></plugin></IMSI>)"
            R"(<GID name="gA"><plugin><add clsid="C-D"/></plugin></GID>)"
            R"(<customize name="opX"><plugin><add clsid="C-D"/><remove clsid="C-A"/></plugin></customize>)");
        QTest::newRow("IMSI") << DropIns({{"keys.xml", keyed}}) << "" << "IMSI262011234567890"
                              << QList<QString>({"C-MAIN", "C-A", "C-C"});
        QTest::newRow("GID") << DropIns({{"keys.xml", keyed}}) << "" << "GIDgA"
                             << QList<QString>({"C-MAIN", "C-A", "C-D"});
        QTest::newRow("customize") << DropIns({{"keys.xml", keyed}}) << "opX" << ""
                                   << QList<QString>({"C-MAIN", "C-D"});
        // A drop-in may not take the main frame away.
        QTest::newRow("the main frame stays")
            << DropIns({{"nomain.xml",
                         Files::dropIn("", R"(<device name="E3372"><plugin><remove clsid="C-MAIN"/></plugin></device>)"
                                           R"(<customize name="opX"><plugin><remove clsid="C-MAIN"/></plugin></customize>)")}})
            << "opX" << "E3372" << QList<QString>({"C-MAIN", "C-A", "C-B"});
    }

    void dropInRules()
    {
        QFETCH(DropIns, dropIns);
        QFETCH(QString, operatorName);
        QFETCH(QString, key);
        QFETCH(QList<QString>, enabled);
        // The setting is written only for rows that name an operator, and before make(), since the
        // customize sections are chosen while the rules are read.
        if (!operatorName.isEmpty())
            CommonUtils::SetSettings("customize", "operator", operatorName);
        for (const auto& dropIn : dropIns)
            m_files->writeDropIn(dropIn.first, dropIn.second);
        PluginContainer c = make();
        QTRY_VERIFY(c.IsPluginsConfigInitialized());
        // Start from another key so that the result cannot be left over.
        c.ApplyCustomizationForDevice("K5160");
        c.ApplyCustomizationForDevice(key);
        QCOMPARE(c.GetSettingsPlugins(), enabled);
        QCOMPARE(c.GetConfigError(), QString());
    }

    // The row "the main frame stays" checks the enabled set; this test checks that the record
    // itself is still registered and that the warning names the file, so that the owner of the
    // drop-in can find the rule.
    void mainFrameRemovalIsRefusedWithAWarning()
    {
        CommonUtils::SetSettings("customize", "operator", "opX");
        m_files->writeDropIn("nomain.xml", Files::dropIn("", R"(<customize name="opX"><plugin>)"
                                                             R"(<remove clsid="C-MAIN"/></plugin></customize>)"));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginNameByClsid("C-MAIN"), QStringLiteral("FixMain"));
        QVERIFY(log.has(QtWarningMsg,
                        LogCapture::expect("%s: %s: %s: the main plug-in %s cannot be removed by a drop-in; the rule is ignored",
                                           kSrc, "readDropInRules", qPrintable(m_files->dropInPath("nomain.xml")),
                                           "C-MAIN")));
    }

    // A drop-in that is not well formed is skipped whole, also its records
    // before the error; the drop-ins after it are read.
    void malformedDropInIsSkippedWithItsLine_data()
    {
        QTest::addColumn<QByteArray>("broken");
        // The record of FixD is complete and correct here, and the error comes only later, in the
        // rules. Registering records while reading would leave C-D behind, so the whole file has
        // to be checked first.
        QTest::newRow("error in the rules part")
            << QByteArray("<dropin><plugins>") + Files::plugin("FixD", "C-D", "NoLibrary").toUtf8()
                   + "</plugins>\n<config><common><item clsid=\"C-D\"/></common>\n<device name=\"x\"></config></dropin>";
        // The clsid element is closed, but plugins and dropin are not, so the error is the early
        // end of the text.
        QTest::newRow("error in a record") << QByteArray("<dropin><plugins>\n<plugin><name>FixD</name><clsid>C-D</plugin>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not XML") << QByteArray("FixD=C-D\n");
    }

    void malformedDropInIsSkippedWithItsLine()
    {
        QFETCH(QByteArray, broken);
        // The good files stand on both sides of the broken one in name order: C-C shows that the
        // earlier file is kept and C-B2 that reading goes on afterwards.
        m_files->writeDropIn("10-good.xml", Files::dropIn(Files::plugin("FixC", "C-C", "FixC"),
                                                          R"(<common><item clsid="C-C"/></common>)"));
        m_files->writeDropIn("20-broken.xml", broken);
        m_files->writeDropIn("30-good.xml", Files::dropIn(Files::plugin("FixB2", "C-B2", "FixB"),
                                                          R"(<common><item clsid="C-B2"/></common>)"));
        LogCapture log;
        PluginContainer c = make();
        QTRY_VERIFY(c.IsPluginsConfigInitialized());
        const QString path = m_files->dropInPath("20-broken.xml");
        // Compares the complete list, so a second warning for the same file or one for a good
        // neighbour would fail as well.
        QCOMPARE(dropInWarnings(log), QStringList({xmlError(broken, path)}));
        QCOMPARE(c.GetPluginNameByClsid("C-D"), QString());
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({"C-MAIN", "C-A", "C-C", "C-B2"}));
        // The record is called FixB2 but its url is FixB, and the loaded library reports its own
        // name.
        QCOMPARE(nameOf(c.GetPlugin("C-B2", 0)), QStringLiteral("FixB"));
        // A drop-in never makes the installation's configuration fail.
        QCOMPARE(c.GetConfigError(), QString());
    }

    // Records land in file-name order (byte order, whatever order the files
    // were written in); of two drop-ins with one CLSID the earlier one wins.
    void fileNameOrder()
    {
        // The expected order is 10-x, 9-x, B, a, b: "1" sorts before "9", so numbers are not
        // compared by value, and upper-case letters come before lower-case ones. Prefixes meant as
        // numbers need the same count of digits.
        const QStringList written = {"b.xml", "9-x.xml", "a.xml", "10-x.xml", "B.xml"};
        // Each file brings one record of its own with type 5, which shows the order, and one with
        // the shared CLSID C-TWIN, which shows the winner.
        for (const QString& name : written)
            m_files->writeDropIn(name, Files::dropIn(Files::plugin(name, "C-" + name, "NoLibrary", 5)
                                                         + Files::plugin("Twin-" + name, "C-TWIN", "NoLibrary", 6),
                                                     ""));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginClsidsByType(5),
                 QList<QString>({"C-10-x.xml", "C-9-x.xml", "C-B.xml", "C-a.xml", "C-b.xml"}));
        QCOMPARE(c.GetPluginNameByClsid("C-TWIN"), QStringLiteral("Twin-10-x.xml"));
        // Of five files with C-TWIN the first one registers it, and each of the other four gets a
        // warning.
        QCOMPARE(log.matching("repeats the registered Twin-10-x.xml (C-TWIN); the registered one is kept").size(), 4);
    }

    // Only names that end in a lower-case ".xml" and do not begin with a dot are read. The last
    // row is the bare word "xml", which has no extension at all.
    void otherFilesAreIgnored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("other extension") << "notes.txt";
        QTest::newRow("backup copy") << "fixc.xml.bak";
        QTest::newRow("editor copy") << "fixc.xml~";
        QTest::newRow("upper-case extension") << "FIXC.XML";
        QTest::newRow("hidden file") << ".fixc.xml";
        QTest::newRow("no extension") << "xml";
    }

    void otherFilesAreIgnored()
    {
        QFETCH(QString, name);
        // The content is valid and would enable C-C, so a file read by mistake shows up in the
        // checks below.
        m_files->writeDropIn(name, Files::dropIn(Files::plugin("FixC", "C-C", "FixC"),
                                                 R"(<common><item clsid="C-C"/></common>)"));
        // A folder whose name fits is no drop-in either.
        QVERIFY(QDir().mkpath(m_files->dropInPath("folder.xml")));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginNameByClsid("C-C"), QString());
        QVERIFY(!c.GetPlugin("C-C", 0));
        QCOMPARE(dropInWarnings(log), QStringList());
    }

    // A drop-in repeating a CLSID or a name of the main file: the main
    // file's record stays, the drop-in's is dropped with a warning, and the
    // drop-in's other records and its rules still count.
    void repeatedRecordKeepsTheMainFiles()
    {
        // Other repeats the CLSID of FixA and the second record repeats its name. Both point to
        // the library FixB, so if either replaced the registered record, loading C-A would report
        // FixB and not FixA. FixC is the valid record that has to survive beside them.
        m_files->writeDropIn("dup.xml", Files::dropIn("<mainplugin>C-OTHER</mainplugin>\n"
                                                          + Files::plugin("Other", "C-A", "FixB")
                                                          + Files::plugin("FixA", "C-NEW", "FixB")
                                                          + Files::plugin("FixC", "C-C", "FixC"),
                                                      R"(<common><item clsid="C-C"/></common>)"));
        LogCapture log;
        PluginContainer c = make();
        const QString path = m_files->dropInPath("dup.xml");
        QCOMPARE(c.GetMainFramePluginName(), QStringLiteral("C-MAIN"));
        QCOMPARE(c.GetPluginNameByClsid("C-A"), QStringLiteral("FixA"));
        QCOMPARE(c.GetClsidByName("FixA"), QStringLiteral("C-A"));
        QCOMPARE(c.GetPluginNameByClsid("C-NEW"), QString());
        QCOMPARE(nameOf(c.GetPlugin("C-A", 0)), QStringLiteral("FixA"));
        QCOMPARE(nameOf(c.GetPlugin("C-C", 0)), QStringLiteral("FixC"));
        // Only the first two placeholders are filled here; the checks below put in the name and
        // CLSID of the dropped record. Both warnings name the same registered plug-in, whether the
        // CLSID or the name was repeated.
        const QString repeat = QStringLiteral("%1: readDropIn: %2: the plug-in %3 (%4) repeats the registered FixA "
                                              "(C-A); the registered one is kept")
                                   .arg(kSrc, path);
        QVERIFY(log.has(QtWarningMsg, repeat.arg("Other", "C-A")));
        QVERIFY(log.has(QtWarningMsg, repeat.arg("FixA", "C-NEW")));
        // This line comes from readRegistry and not from readDropIn.
        QVERIFY(log.has(QtWarningMsg,
                        LogCapture::expect("%s: %s: %s: a drop-in cannot choose the main plug-in; its mainplugin is ignored",
                                           kSrc, "readRegistry", qPrintable(path))));
    }

private:
    // Warning lines that name a file of the drop-in folder.
    QStringList dropInWarnings(const LogCapture& log) const
    {
        // With an empty file name the path is that of the folder itself, so warnings about other
        // things do not disturb the comparison of complete lists.
        return log.lines(QtWarningMsg).filter(m_files->dropInPath(""));
    }

    // Reads the files as they are at this moment, so drop-ins and settings have to be written
    // before the call.
    PluginContainer make() { return PluginContainer(m_files->libPath(), m_files->configPath(), false); }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Files> m_files;
};

QTEST_GUILESS_MAIN(TestContainerDropIns)
#include "tst_container_dropins.moc"
