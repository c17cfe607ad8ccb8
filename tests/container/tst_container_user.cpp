// The user's plug-in folders: drop-ins in $XDG_CONFIG_HOME/canopy/plugins.d
// and libraries with their files in $XDG_DATA_HOME/canopy/plugins, read
// after the installation's, with a real fixture library copied there.
#include "Change.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "IBasePlugin.h"
#include "LogCapture.h"
#include "MenuParse.h"
#include "PluginContainer.h"
#include "Startup.h"
#include "TestEnv.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
using Files = ContainerFiles;
// The owner of another user's file: "nobody" on Debian.
const uid_t kOtherUser = 65534;

// C-MAIN and C-A are on from the start, while C-B is registered but comes on only for the device
// E3372. The tests rely on that gap: a user's rule that managed to switch C-B on would show as an
// extra entry in the enabled list.
const char kMainRules[] = R"(
<common><item clsid="C-MAIN"/><item clsid="C-A"/></common>
<device name="E3372"><plugin><add clsid="C-B"/></plugin></device>
)";
// The user's plug-in: the fixture FixProbeB under a name of its own.
const char kUserRecord[] = "<plugin><name>UserFix</name><clsid>C-U</clsid><url>UserFix</url>"
                           "<active>true</active><type>0</type><setting_title>true</setting_title>"
                           "<static>false</static></plugin>";
// Switches on the user's own plug-in. The table rows append their rules to this text, so C-U stays
// in the expected list unless a row removes it.
const char kUserRules[] = R"(<common><item clsid="C-U"/></common>)";

// Gives the name the loaded library reports, not the name in its record: the plug-in registered as
// UserFix answers FixProbeB. A null plug-in or an object without the interface gives an empty
// string, so a failed load shows up as a mismatch and not as a crash.
QString nameOf(QObject* plugin)
{
    IBasePlugin* base = qobject_cast<IBasePlugin*>(plugin);
    return base ? base->GetPluginName() : QString();
}

// Sets exactly the given bits and drops the others, so a caller that wants to add one bit must
// combine it with the current permissions, as spoil() does.
bool setMode(const QString& path, QFile::Permissions mode)
{
    return QFile::setPermissions(path, mode);
}

// Mode 0600. It is set explicitly because a copied library takes the mode of its source and a new
// file takes one that depends on the umask; a group write bit from either would get the file left
// out.
const QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;
}

// Each test puts its files in place first and builds the container afterwards. Rows that expect a
// refusal keep a valid part beside the refused one, so that a container which read nothing at all
// would not pass.
class TestContainerUser : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each row of a table, so a folder that one row
    // gave to another user or replaced by a link never reaches the next row.
    void init()
    {
        // Created before the environment is changed below, and released last in cleanup().
        m_env.reset(new TestEnv);
        m_home.reset(new QTemporaryDir);
        m_elsewhere.reset(new QTemporaryDir);
        // The XDG folders rather than the one test folder.
        qunsetenv("CANOPY_USER_DATA");
        // These are the base folders only; canopy/plugins and canopy/plugins.d lie below them, as
        // libraryFolder() and dropInFolder() spell out.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath("config")));
        QVERIFY(QDir().mkpath(libraryFolder()));
        QVERIFY(QDir().mkpath(dropInFolder()));
        m_files.reset(new Files);
        // The first argument is the CLSID of the main plug-in. The order of the records matters,
        // as the tests expect the registered plug-ins to be listed in it.
        m_files->writeLib("C-MAIN", Files::plugin("FixMain", "C-MAIN", "FixMain") + Files::plugin("FixA", "C-A", "FixA")
                                        + Files::plugin("FixB", "C-B", "FixB"));
        m_files->writeConfig(kMainRules);
    }

    // Runs after a failed test too. Safe mode is switched off here because it is set through a
    // static call and would otherwise carry over into the tests that follow.
    void cleanup()
    {
        Startup::SetSafeMode(false);
        m_files.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        m_elsewhere.reset();
        m_home.reset();
        m_env.reset();
    }

    // After the installation's records and its drop-ins' records, loaded
    // from the user's folder (the installation has no such library).
    void userPluginComesAfterTheInstallations()
    {
        // A third source between the other two: C-C comes from the installation's drop-in, so the
        // lists below show the order of installation, its drop-in, then the user's drop-in.
        m_files->writeDropIn("fixc.xml", Files::dropIn(Files::plugin("FixC", "C-C", "FixC"),
                                                       R"(<common><item clsid="C-C"/></common>)"));
        addUserPlugin(kUserRecord, kUserRules);
        // If this library existed, UserFix could be loaded from there and the checks below would
        // prove nothing about the user's folder.
        QVERIFY(!QFile::exists(QStringLiteral(CANOPY_TEST_DIR "/UserFix.so")));
        PluginContainer c = make();
        // Lists registered plug-ins, so C-B is in it although no rule for the current state
        // enables it.
        QCOMPARE(c.GetPluginClsidsByType(0), QList<QString>({"C-MAIN", "C-A", "C-B", "C-C", "C-U"}));
        // Lists enabled plug-ins. C-B is missing because only the device E3372 adds it and no
        // device has been applied.
        QCOMPARE(c.GetSettingsPlugins(), QList<QString>({"C-MAIN", "C-A", "C-C", "C-U"}));
        c.LoadAllStaticOrActivePlugin();
        // C-B has no Init because it is not enabled. The last entry reads FixProbeB because the
        // library logs its own name, not the UserFix of the record.
        QCOMPARE(Files::calls(sdk::UserFolders::dataFolder()),
                 QStringList({"FixMain:Init", "FixA:Init", "FixC:Init", "FixProbeB:Init"}));
        // The plug-in is asked for by name here and by CLSID in other tests; both lead to the same
        // plug-in.
        QCOMPARE(nameOf(c.GetPlugin("UserFix", 0)), QStringLiteral("FixProbeB"));
        QVERIFY(c.IsPluginLoaded("C-U"));
    }

    // A user's drop-in may add plug-ins, not change an installed one: what
    // an installation's drop-in may do (a later record under an installed
    // name is dropped, a rule may remove any plug-in but the main frame),
    // the user's may do for its own plug-ins only.
    void userDropInLeavesInstalledPluginsAlone_data()
    {
        // The columns operatorName and key choose which customize or device rules apply, and
        // enabled is the list expected afterwards. An empty warning means that no warning may
        // mention the user's drop-in folder.
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<QString>>("enabled");
        QTest::addColumn<QString>("warning");
        // The rows start from the user's valid record and rule, which must survive: one refused
        // entry may not take the rest of the drop-in with it.
        const QString own = QString::fromLatin1(kUserRecord);
        const QString common = QString::fromLatin1(kUserRules);
        QTest::newRow("a record with the main frame's CLSID")
            << own + Files::plugin("Other", "C-MAIN", "UserFix") << common << "" << ""
            << QList<QString>({"C-MAIN", "C-A", "C-U"}) << "the plug-in Other (C-MAIN) repeats the registered FixMain";
        // The CLSID is new and only the name is taken. The rule enables C-NEW, so a record that
        // slipped through would appear in the enabled list.
        QTest::newRow("a record with the main frame's name")
            << own + Files::plugin("FixMain", "C-NEW", "UserFix") << common + R"(<common><item clsid="C-NEW"/></common>)"
            << "" << "" << QList<QString>({"C-MAIN", "C-A", "C-U"}) << "the plug-in FixMain (C-NEW) ";
        // Both the record and the rule name C-B. Only the warning about the record is looked for,
        // while the enabled list shows that the rule had no effect either.
        QTest::newRow("a record with an installed plug-in's CLSID")
            << own + Files::plugin("Other", "C-B", "UserFix") << common + R"(<common><item clsid="C-B"/></common>)"
            << "" << "" << QList<QString>({"C-MAIN", "C-A", "C-U"}) << "the plug-in Other (C-B) repeats";
        // The installation's rules do not mention K5160, so any change seen for this device could
        // only come from the user's drop-in.
        QTest::newRow("a device rule removing the main frame")
            << own << common + R"(<device name="K5160"><plugin><remove clsid="C-MAIN"/></plugin></device>)" << ""
            << "K5160" << QList<QString>({"C-MAIN", "C-A", "C-U"})
            << "the installed plug-in C-MAIN cannot be changed by a drop-in of the user's; the rule is ignored";
        QTest::newRow("a device rule removing an installed plug-in")
            << own << common + R"(<device name="K5160"><plugin><remove clsid="C-A"/></plugin></device>)" << ""
            << "K5160" << QList<QString>({"C-MAIN", "C-A", "C-U"})
            << "the installed plug-in C-A cannot be changed by a drop-in of the user's";
        // C-B is off for K5160 by the installation's rules, so an add that took effect would give
        // C-MAIN, C-A, C-B and C-U instead of three entries.
        QTest::newRow("a device rule adding an installed plug-in")
            << own << common + R"(<device name="K5160"><plugin><add clsid="C-B"/></plugin></device>)" << ""
            << "K5160" << QList<QString>({"C-MAIN", "C-A", "C-U"})
            << "the installed plug-in C-B cannot be changed by a drop-in of the user's";
        QTest::newRow("a common item naming an installed plug-in")
            << own << common + R"(<common><item clsid="C-B"/></common>)" << "" << ""
            << QList<QString>({"C-MAIN", "C-A", "C-U"}) << "the installed plug-in C-B cannot be changed";
        // Three changes in one element. The warning is checked for C-A only, but the list covers
        // them all: a working removal would shorten it and a working add would bring in C-B.
        QTest::newRow("a customize element removing installed plug-ins")
            << own
            << common + R"(<customize name="opX"><plugin><remove clsid="C-A"/><remove clsid="C-MAIN"/>)"
                        R"(<add clsid="C-B"/></plugin></customize>)"
            << "opX" << "" << QList<QString>({"C-MAIN", "C-A", "C-U"}) << "the installed plug-in C-A cannot be changed";
        // The counterpart to the rows above: here the rule must work, and without a warning. It
        // shows that device rules in the user's drop-in are applied for K5160, so the other rows
        // do not pass merely because nothing was read.
        QTest::newRow("the user's own plug-in, removed for a device")
            << own << common + R"(<device name="K5160"><plugin><remove clsid="C-U"/></plugin></device>)" << ""
            << "K5160" << QList<QString>({"C-MAIN", "C-A"}) << "";
    }

    void userDropInLeavesInstalledPluginsAlone()
    {
        QFETCH(QString, records);
        QFETCH(QString, rules);
        QFETCH(QString, operatorName);
        QFETCH(QString, key);
        QFETCH(QList<QString>, enabled);
        QFETCH(QString, warning);
        if (!operatorName.isEmpty())
            CommonUtils::SetSettings("customize", "operator", operatorName);
        addUserPlugin(records, rules);
        // Must exist before the container is made, or warnings given while the files are read
        // would be missed.
        LogCapture log;
        PluginContainer c = make();
        // Processes events while it waits, because the configuration may not be ready when the
        // constructor returns. The device rules are applied only after that.
        QTRY_VERIFY(c.IsPluginsConfigInitialized());
        // No rule names E1750, so this step brings no device rule of its own. The row's key is
        // then applied as a change from one device to another.
        c.ApplyCustomizationForDevice("E1750");
        c.ApplyCustomizationForDevice(key);
        QCOMPARE(c.GetSettingsPlugins(), enabled);
        // Names come from the registered records, not from the enabled list. That is why C-B has
        // one while it is off, and C-U keeps its name in the row that removes it. A record that
        // replaced an installed one would show here as Other.
        QCOMPARE(c.GetPluginNameByClsid("C-MAIN"), QStringLiteral("FixMain"));
        QCOMPARE(c.GetPluginNameByClsid("C-A"), QStringLiteral("FixA"));
        QCOMPARE(c.GetPluginNameByClsid("C-B"), QStringLiteral("FixB"));
        QCOMPARE(c.GetPluginNameByClsid("C-U"), QStringLiteral("UserFix"));
        const QStringList warnings = log.lines(QtWarningMsg).filter(dropInFolder());
        // The empty case needs its own branch, since filtering by an empty string matches every
        // line.
        if (warning.isEmpty())
            QCOMPARE(warnings, QStringList());
        else
            QVERIFY2(!warnings.filter(warning).isEmpty(), qPrintable(warnings.join('\n')));
    }

    // When the installation's main plug-in has no record, a user's record
    // still cannot become the main frame.
    void userRecordCannotClaimAMissingMainFrame()
    {
        // Names C-GONE as the main plug-in but supplies a record for C-A only, which leaves the
        // main frame's CLSID free for the user's drop-in to claim.
        m_files->writeLib("C-GONE", Files::plugin("FixA", "C-A", "FixA"));
        addUserPlugin(QString::fromLatin1(kUserRecord) + Files::plugin("Main", "C-GONE", "UserFix"),
                      QString::fromLatin1(kUserRules) + R"(<common><item clsid="C-GONE"/></common>)");
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginNameByClsid("C-GONE"), QString());
        QVERIFY(!c.GetPlugin("C-GONE", 0));
        // Only the claiming record is dropped; the valid one from the same drop-in is still
        // registered.
        QCOMPARE(c.GetPluginNameByClsid("C-U"), QStringLiteral("UserFix"));
        QCOMPARE(log.matching("claims the main plug-in C-GONE; it is left out").size(), 1);
    }

    // What is not the user's alone is left out with a warning: a folder, a
    // drop-in or a library that its group or everyone may write, or that
    // belongs to another user, also through a link.
    void untrustedIsLeftOut_data()
    {
        // The column what picks the path to spoil, how is passed on to spoil(), and registered
        // tells whether the record of C-U is still read.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("warning");
        // The paths are placeholders because QtTest calls this function before init(), when the
        // temporary folders of the row do not exist yet. The test fills them in.
        const QString folderOut = "the user's drop-in folder %1 is left out: ";
        // With the folder or the drop-in refused, the record is never read, so these rows expect
        // C-U not to be registered.
        QTest::newRow("drop-in folder writable by its group")
            << "dropins" << "g+w" << false << folderOut + "it is writable by its group";
        QTest::newRow("drop-in folder writable by everyone")
            << "dropins" << "o+w" << false << folderOut + "it is writable by every user";
        QTest::newRow("drop-in folder of another user")
            << "dropins" << "owner" << false << folderOut + "it is owned by another user (uid 65534)";
        QTest::newRow("drop-in folder a link to another user's folder")
            << "dropins" << "link-owner" << false
            << folderOut + "it is a symbolic link to a file or folder that is owned by another user (uid 65534)";
        const QString dropInOut = "the user's drop-in %2 is left out: ";
        QTest::newRow("drop-in writable by its group")
            << "dropin" << "g+w" << false << dropInOut + "it is writable by its group";
        QTest::newRow("drop-in a link to a file anyone may write")
            << "dropin" << "link-o+w" << false
            << dropInOut + "it is a symbolic link to a file or folder that is writable by every user";
        QTest::newRow("drop-in a link to another user's file")
            << "dropin" << "link-owner" << false
            << dropInOut + "it is a symbolic link to a file or folder that is owned by another user (uid 65534)";
        const QString libFolderOut = "the user's plug-in folder %3 is left out: ";
        // The record lies in the drop-in, which is still in order here, so C-U stays registered;
        // only its library cannot be loaded.
        QTest::newRow("library folder writable by its group")
            << "libraries" << "g+w" << true << libFolderOut + "it is writable by its group";
        QTest::newRow("library folder of another user")
            << "libraries" << "owner" << true << libFolderOut + "it is owned by another user (uid 65534)";
        const QString libOut = "UserFix: the library %4 of the user's plug-in folder is left out: ";
        QTest::newRow("library writable by its group")
            << "library" << "g+w" << true << libOut + "it is writable by its group";
        QTest::newRow("library of another user")
            << "library" << "owner" << true << libOut + "it is owned by another user (uid 65534)";
        QTest::newRow("library a link to a file anyone may write")
            << "library" << "link-o+w" << true
            << libOut + "it is a symbolic link to a file or folder that is writable by every user";
        QTest::newRow("library a link to another user's file")
            << "library" << "link-owner" << true
            << libOut + "it is a symbolic link to a file or folder that is owned by another user (uid 65534)";
    }

    void untrustedIsLeftOut()
    {
        QFETCH(QString, what);
        QFETCH(QString, how);
        QFETCH(bool, registered);
        QFETCH(QString, warning);
        // Matches "owner" and "link-owner", the two ways that call chown, but not "link-own",
        // which works for any user.
        if (how.contains("owner") && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        addUserPlugin(kUserRecord, kUserRules);
        const QString dropIn = dropInFolder() + "/user.xml";
        const QString library = libraryFolder() + "/UserFix.so";
        const QString path = what == "dropins" ? dropInFolder()
            : what == "dropin"                 ? dropIn
            : what == "libraries"              ? libraryFolder()
                                               : library;
        // Comes after addUserPlugin(), which writes the files anew and sets their mode to 0600,
        // and before make(), which has to find the spoiled state.
        QVERIFY(spoil(path, how));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginNameByClsid("C-U"), registered ? QStringLiteral("UserFix") : QString());
        // Expected in all rows, whichever part was refused: registered or not, the plug-in never
        // becomes an object.
        QVERIFY(!c.GetPlugin("C-U", 0));
        QVERIFY(!c.IsPluginLoaded("C-U"));
        // The installation's plug-ins are not affected.
        QCOMPARE(nameOf(c.GetPlugin("C-A", 0)), QStringLiteral("FixA"));
        // Uses replace() because arg() fills the lowest-numbered marker present: in a text that
        // holds only %4, the first arg() would put the drop-in folder where the library belongs.
        const QString line = QString(warning)
                                 .replace("%1", dropInFolder())
                                 .replace("%2", dropIn)
                                 .replace("%3", libraryFolder())
                                 .replace("%4", library);
        QVERIFY2(!log.lines(QtWarningMsg).filter(line).isEmpty(), qPrintable(log.lines(QtWarningMsg).join('\n')));
    }

    // The same folders, the user's alone, are taken: the table above fails
    // for the reason it names.
    void trustedLinksAreTaken()
    {
        addUserPlugin(kUserRecord, kUserRules);
        const QString library = libraryFolder() + "/UserFix.so";
        // The library becomes a link to a file outside the plug-in folder that still belongs to
        // the user and keeps its mode 0600, so the link alone is no reason to refuse it.
        QVERIFY(spoil(library, "link-own"));
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(nameOf(c.GetPlugin("C-U", 0)), QStringLiteral("FixProbeB"));
        QCOMPARE(log.lines(QtWarningMsg).filter(libraryFolder()), QStringList());
    }

    // The same folders that a normal start takes.
    void safeModeLeavesThemOut()
    {
        addUserPlugin(kUserRecord, kUserRules);
        {
            // Shows that these files are accepted in normal mode. The inner scope destroys this
            // container before safe mode is switched on.
            PluginContainer normal = make();
            QCOMPARE(normal.GetPluginNameByClsid("C-U"), QStringLiteral("UserFix"));
        }
        // Must come before make(). It stays on until cleanup() resets it.
        Startup::SetSafeMode(true);
        LogCapture log;
        PluginContainer c = make();
        QCOMPARE(c.GetPluginNameByClsid("C-U"), QString());
        QVERIFY(!c.GetPlugin("UserFix", 0));
        QVERIFY(!c.GetPlugin("C-U", 0));
        // Not even a warning names the folder: it is passed over in silence, not examined and
        // refused.
        QCOMPARE(log.matching(dropInFolder()), QStringList());
    }

    // A tool reads them only when it asks to.
    void readConfigurationReadsThemOnRequest()
    {
        addUserPlugin(kUserRecord, kUserRules);
        // The fourth argument is left at its default here, and the user's drop-in is not read; the
        // second call passes true for the same paths.
        std::unique_ptr<PluginContainer> plain(
            PluginContainer::ReadConfiguration(m_files->libPath(), m_files->configPath(), QString()));
        QCOMPARE(plain->GetPluginNameByClsid("C-U"), QString());
        std::unique_ptr<PluginContainer> user(
            PluginContainer::ReadConfiguration(m_files->libPath(), m_files->configPath(), QString(), true));
        QCOMPARE(user->GetPluginNameByClsid("C-U"), QStringLiteral("UserFix"));
    }

    // A user's plug-in's texts and menu file are in its folder beside its
    // library; an installed plug-in's are never looked for there.
    void userPluginsFilesAreFound()
    {
        addUserPlugin(kUserRecord, kUserRules);
        writeUserFile("UserFix/UserFix_en-us.lang",
                      R"(<language><item name="IDS_USER_HELLO">Hello from the user's folder</item></language>)");
        // Placed in the user's folder under an installed plug-in's name. If the folder name alone
        // decided, the lookup of IDS_A below would return this text instead of an empty string.
        writeUserFile("FixA/FixA_en-us.lang",
                      R"(<language><item name="IDS_A">from the user's folder</item></language>)");
        const QByteArray menu = R"(<dvktdoc><menu name="IDS_FILE" parent="null">)"
                                R"(<item type="ITEM" id="IDS_GO">Go</item></menu></dvktdoc>)";
        writeUserFile("UserFix/Menu.xml", menu);
        writeUserFile("FixA/Menu.xml", menu);
        {
            PluginContainer c = make();
            Change::SetLangName("en-us");
            QCOMPARE(Change::tr("IDS_USER_HELLO", "UserFix"), QStringLiteral("Hello from the user's folder"));
            QCOMPARE(Change::tr("IDS_A", "FixA"), QString());
            MENU::MenuParse userMenu;
            QVERIFY(userMenu.LoadFile("UserFix", "Menu.xml"));
            QVERIFY(userMenu.GetMenuInfoList() && !userMenu.GetMenuInfoList()->isEmpty());
            MENU::MenuParse installedMenu;
            // The file has the same content as the one that loaded for UserFix, so the failure
            // comes from where it lies and not from what is in it.
            QVERIFY(!installedMenu.LoadFile("FixA", "Menu.xml"));
        }
        // Without the container that took it, it is no plug-in of the user's.
        Change::m_languageHash.remove("UserFix");
        // The language file is still on disk, and the entry loaded earlier has been taken out of
        // the hash, so the refusal follows from the container being gone.
        QVERIFY(!Change::LoadLangFile("UserFix"));
    }

private:
    // Valid only between init() and cleanup(), while m_home exists; the same goes for
    // dropInFolder().
    QString libraryFolder() const { return m_home->filePath("data/canopy/plugins"); }
    QString dropInFolder() const { return m_home->filePath("config/canopy/plugins.d"); }

    // The fixture library as the user's UserFix and a drop-in registering it.
    void addUserPlugin(const QString& records, const QString& rules)
    {
        const QString library = libraryFolder() + "/UserFix.so";
        // QFile::copy() does not overwrite, so an earlier copy has to go first. The result is
        // ignored because there is normally nothing to remove.
        QFile::remove(library);
        QVERIFY(QFile::copy(QStringLiteral(CANOPY_TEST_DIR "/FixProbeB.so"), library));
        QVERIFY(setMode(library, kPrivateFile));
        const QString dropIn = dropInFolder() + "/user.xml";
        QFile file(dropIn);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Files::dropIn(records, rules));
        // Closed so that the whole text is on disk before a container reads it.
        file.close();
        QVERIFY(setMode(dropIn, kPrivateFile));
    }

    // Creates missing parent folders, such as the UserFix folder beside UserFix.so. The file is
    // flushed and closed when the function ends.
    void writeUserFile(const QString& relative, const QByteArray& content)
    {
        const QString path = libraryFolder() + '/' + relative;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Makes the folder or file at path not the user's alone: "g+w", "o+w",
    // "owner" (another user's), or replaced by a link to a copy elsewhere
    // that anyone may write ("link-o+w"), that is another user's
    // ("link-owner") or that is the user's alone ("link-own").
    bool spoil(const QString& path, const QString& how)
    {
        const QByteArray name = QFile::encodeName(path);
        if (how == "g+w")
            return setMode(path, QFileInfo(path).permissions() | QFile::WriteGroup);
        if (how == "o+w")
            return setMode(path, QFileInfo(path).permissions() | QFile::WriteOther);
        if (how == "owner")
            return ::chown(name.constData(), kOtherUser, kOtherUser) == 0;
        // What remains are the link cases. The original is moved out under the same file name,
        // which frees its path for the link; a moved folder keeps its content, so user.xml can
        // still be reached through the link.
        const QString target = m_elsewhere->filePath(QFileInfo(path).fileName());
        const bool folder = QFileInfo(path).isDir();
        const bool moved = folder ? QDir().rename(path, target) : QFile::rename(path, target);
        if (!moved || !QFile::link(target, path))
            return false;
        // The change is made to the target and not to the link, so the refusal has to come from
        // following the link.
        if (how == "link-o+w")
            return setMode(target, QFileInfo(target).permissions() | QFile::WriteOther);
        if (how == "link-owner")
            return ::chown(QFile::encodeName(target).constData(), kOtherUser, kOtherUser) == 0;
        // A link to the user's own file needs nothing more. Any unknown word gives false, so a
        // misspelt table entry fails the test instead of passing as a harmless case.
        return how == "link-own";
    }

    // Builds a new container from the files as they are at the time of the call. It is returned by
    // value and ends with the caller's scope, before cleanup() removes the folders.
    PluginContainer make() { return PluginContainer(m_files->libPath(), m_files->configPath(), false); }

    std::unique_ptr<TestEnv> m_env;
    // Holds both the data and the config folder of the user.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Files> m_files;
    // Where the targets of links lie, outside the user's folders.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestContainerUser)
#include "tst_container_user.moc"
