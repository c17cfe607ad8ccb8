// Where the SDK keeps a user's files, and the one move of a settings file
// that earlier versions kept in the data folder to the config folder: moved
// once, and never a file lost, also when the config folder has one already.
// The folders made and the settings file are the user's alone.
#include "FileModes.h"
#include "LogCapture.h"
#include "UserFolders.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Runs the SDK's settings calls against a temporary home and checks the files, log lines and
// access modes they leave behind. QtTest calls init before each test function and each data row,
// and cleanup after it, so the rows share nothing but the saved environment. A test lays out files
// and variables first and only then makes its first SDK call, since that call is what sets off the
// move. Results are read back in two ways: through the SDK with getSetting, and straight from disk
// with contents.
const char kSource[] = "src/sdk/SettingsMove";
// The variables that init saves and cleanup puts back; one that a test changes but is not listed
// here would leak into the next test. Each entry has room for 19 characters and the terminator.
const char kVariables[][20] = {"CANOPY_USER_DATA", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};

// The pointer goes into the string's own buffer, so it is valid only while that string lives
// unchanged. A temporary made in a call's argument list lasts until the call has returned, which
// is how the tests use it.
const char16_t* u(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

QString getSetting(const QString& section, const QString& key)
{
    char16_t* text = nullptr;
    // A non-zero result becomes a marker text, so that a failed read cannot pass for an empty
    // value.
    if (DVKT_GetSettings(u(section), u(key), &text) != 0)
        return QStringLiteral("<none>");
    // fromUtf16 copies up to the terminating zero, so the buffer can be released right after;
    // releasing it is the caller's task.
    const QString value = QString::fromUtf16(text);
    delete[] text;
    return value;
}

// A file that cannot be opened gives a marker rather than an empty array, so a lost file and an
// empty one compare differently.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}

class TestSettingsMove : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void foldersFollowTheEnvironment_data();
    void foldersFollowTheEnvironment();
    void oldFileIsMovedOnce();
    void bothFilesAreKept_data();
    void bothFilesAreKept();
    void oldFileThatCannotBeMovedIsUsedWhereItIs();
    void oneUserDataFolderMovesNothing();
    void createdFoldersArePrivate_data();
    void createdFoldersArePrivate();
    void settingsFileIsPrivate_data();
    void settingsFileIsPrivate();

private:
    // Usable only between init and cleanup, while m_home is set.
    QString home(const QString& relative) const { return m_home->path() + QLatin1Char('/') + relative; }
    QString oldFile() const { return home("data/canopy/settings.ini"); }
    QString newFile() const { return home("config/canopy/settings.ini"); }
    void write(const QString& path, const QByteArray& content) const;

    std::unique_ptr<QTemporaryDir> m_home;
    // A null value records that the variable was not set, which is different from set but empty.
    QMap<QByteArray, QByteArray> m_saved;
};

// Every test runs in a home folder of its own, with the XDG folders under it.
void TestSettingsMove::init()
{
    m_home.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid());
    for (const char* name : kVariables)
        m_saved.insert(name, qgetenv(name));
    // This variable takes precedence over the XDG ones, so one inherited from the caller's
    // environment would make the folders below ineffective.
    qunsetenv("CANOPY_USER_DATA");
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home("config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home("state")));
    // Comes after the variables are set, so that the SDK starts afresh with this test's folders.
    DVKT_Control_Reset();
}

void TestSettingsMove::cleanup()
{
    DVKT_Control_Reset();
    for (auto it = m_saved.constBegin(); it != m_saved.constEnd(); ++it) {
        // Setting an unset variable to an empty value would not restore it, hence the two cases.
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
    // Deletes the temporary folder with all that the test left in it.
    m_home.reset();
}

// A failed check in here returns only from this helper: the test is marked as failed but its
// caller runs on.
void TestSettingsMove::write(const QString& path, const QByteArray& content) const
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
}

void TestSettingsMove::foldersFollowTheEnvironment_data()
{
    // Values: "unset", "HOME/..." (under the test's home) or as given.
    QTest::addColumn<QString>("userData");
    QTest::addColumn<QString>("xdgValue");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("state");
    // The test adds data, config or state to the XDG value: HOME/xdg gives XDG_DATA_HOME the value
    // HOME/xdg/data, and the SDK is expected to append canopy/ to that.
    QTest::newRow("XDG variables set") << "unset" << "HOME/xdg" << "HOME/xdg/data/canopy/"
                                       << "HOME/xdg/config/canopy/" << "HOME/xdg/state/canopy/";
    QTest::newRow("XDG variables unset: the home defaults")
        << "unset" << "unset" << "HOME/.local/share/canopy/" << "HOME/.config/canopy/" << "HOME/.local/state/canopy/";
    QTest::newRow("relative XDG values are ignored")
        << "unset" << "relative" << "HOME/.local/share/canopy/" << "HOME/.config/canopy/" << "HOME/.local/state/canopy/";
    // Here no canopy/ is appended and the XDG values, though set, have no effect.
    QTest::newRow("CANOPY_USER_DATA: one folder for all")
        << "HOME/one" << "HOME/xdg" << "HOME/one/" << "HOME/one/" << "HOME/one/";
    QTest::newRow("CANOPY_USER_DATA with its separator")
        << "HOME/one/" << "unset" << "HOME/one/" << "HOME/one/" << "HOME/one/";
}

void TestSettingsMove::foldersFollowTheEnvironment()
{
    QFETCH(QString, userData);
    QFETCH(QString, xdgValue);
    QFETCH(QString, data);
    QFETCH(QString, config);
    QFETCH(QString, state);
    // Takes its argument by value because replace changes the string in place.
    const auto expand = [this](QString s) { return s.replace(QStringLiteral("HOME"), m_home->path()); };
    if (userData != "unset")
        qputenv("CANOPY_USER_DATA", QFile::encodeName(expand(userData)));
    const QList<QPair<const char*, QString>> xdg = {
        {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}};
    // Each variable gets a different path, so a mix-up between two of them shows in the
    // comparisons.
    for (const auto& variable : xdg) {
        if (xdgValue == "unset")
            qunsetenv(variable.first);
        else if (xdgValue == "relative")
            qputenv(variable.first, QByteArray("relative/") + variable.first);
        else
            qputenv(variable.first, QFile::encodeName(expand(xdgValue) + '/' + variable.second));
    }
    QCOMPARE(sdk::UserFolders::dataFolder(), expand(data));
    QCOMPARE(sdk::UserFolders::configFolder(), expand(config));
    QCOMPARE(sdk::UserFolders::stateFolder(), expand(state));
    // Looking up creates nothing.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestSettingsMove::oldFileIsMovedOnce()
{
    const QByteArray old = "[Startup]\ninit=true\n";
    write(oldFile(), old);
    LogCapture log;
    // This first read triggers the move, so the old file has to be in place before it.
    QCOMPARE(getSetting("Startup", "init"), QStringLiteral("true"));
    QVERIFY(!QFile::exists(oldFile()));
    QCOMPARE(contents(newFile()), old);
    const QString line = LogCapture::expect("%s: %s: the settings file %s was moved to %s", kSource, "moveToConfig",
                                            qPrintable(oldFile()), qPrintable(newFile()));
    QCOMPARE(log.lines(QtInfoMsg), QStringList{line});

    // Written values go to the new place; a new start moves nothing again.
    QCOMPARE(DVKT_SetSettings(u("Startup"), u("init"), u("false")), 0L);
    // Stands for a restart: the value has to come back from the file.
    DVKT_Control_Reset();
    QCOMPARE(getSetting("Startup", "init"), QStringLiteral("false"));
    QVERIFY(!QFile::exists(oldFile()));
    // The capture spans both starts, so a second move would show up as a second line.
    QCOMPARE(log.matching(kSource), QStringList{line});
}

void TestSettingsMove::bothFilesAreKept_data()
{
    QTest::addColumn<bool>("asideTaken");
    QTest::newRow("old file renamed aside") << false;
    QTest::newRow("aside name taken: old file left in place") << true;
}

void TestSettingsMove::bothFilesAreKept()
{
    QFETCH(bool, asideTaken);
    const QByteArray old = "[Startup]\ninit=old\n";
    const QByteArray current = "[Startup]\ninit=new\n";
    const QByteArray earlier = "[Startup]\ninit=earlier\n";
    // For settings.ini this is settings.ini.old in the same folder.
    const QString aside = oldFile() + ".old";
    write(oldFile(), old);
    write(newFile(), current);
    if (asideTaken)
        write(aside, earlier);
    LogCapture log;
    QCOMPARE(getSetting("Startup", "init"), QStringLiteral("new"));
    QCOMPARE(contents(newFile()), current);
    QString line;
    // With the aside name taken, three files exist and each must keep its own content; the
    // differing init values tell them apart.
    if (asideTaken) {
        QCOMPARE(contents(oldFile()), old);
        QCOMPARE(contents(aside), earlier);
        line = LogCapture::expect("%s: %s: both %s and %s exist: the second is used, the first is left in place (%s: "
                                  "File exists)",
                                  kSource, "moveToConfig", qPrintable(oldFile()), qPrintable(newFile()),
                                  qPrintable(aside));
    } else {
        QVERIFY(!QFile::exists(oldFile()));
        QCOMPARE(contents(aside), old);
        line = LogCapture::expect("%s: %s: both %s and %s exist: the second is used, the first is kept as %s", kSource,
                                  "moveToConfig", qPrintable(oldFile()), qPrintable(newFile()), qPrintable(aside));
    }
    QCOMPARE(log.lines(QtWarningMsg), QStringList{line});
}

// A config folder that cannot be created: the settings stay usable.
void TestSettingsMove::oldFileThatCannotBeMovedIsUsedWhereItIs()
{
    // A plain file in the path stops folder creation for every user, root included, which removed
    // permissions would not.
    write(home("config"), "a file where the folder would be");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home("config/below")));
    write(oldFile(), "[Startup]\ninit=true\n");
    LogCapture log;
    QCOMPARE(getSetting("Startup", "init"), QStringLiteral("true"));
    QCOMPARE(DVKT_SetSettings(u("Startup"), u("init"), u("false")), 0L);
    QCOMPARE(contents(oldFile()), QByteArray("[Startup]\ninit=false\n"));
    const QString line = LogCapture::expect(
        "%s: %s: the settings file %s cannot be moved: the folder %s cannot be created; it is used where it is",
        kSource, "moveToConfig", qPrintable(oldFile()), qPrintable(home("config/below/canopy")));
    // One warning in all, although there was both a read and a write.
    QCOMPARE(log.lines(QtWarningMsg), QStringList{line});
}

// Data and config folder are the same here, so the old and the new path coincide and there is
// nothing to move.
void TestSettingsMove::oneUserDataFolderMovesNothing()
{
    qputenv("CANOPY_USER_DATA", QFile::encodeName(home("one")));
    write(home("one/settings.ini"), "[Startup]\ninit=true\n");
    LogCapture log;
    QCOMPARE(getSetting("Startup", "init"), QStringLiteral("true"));
    QVERIFY(QFile::exists(home("one/settings.ini")));
    QCOMPARE(log.matching(kSource), QStringList());
}

void TestSettingsMove::createdFoldersArePrivate_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("a settings write: the config folder") << true << QStringList{"config", "config/canopy"};
    QTest::newRow("the user-data folder asked for") << false << QStringList{"data", "data/canopy"};
}

// Every folder made on the way, under a umask that would leave them open
// to others.
void TestSettingsMove::createdFoldersArePrivate()
{
    QFETCH(bool, save);
    QFETCH(QStringList, folders);
    // Under umask 022 a folder made with default rights would get 755, so 700 shows that the SDK
    // restricts it itself.
    FileModes umask022;
    if (save) {
        QCOMPARE(DVKT_SetSettings(u("Startup"), u("init"), u("true")), 0L);
    } else {
        char16_t* path = nullptr;
        // Only the call's side effect on disk matters; the returned path is just released.
        QCOMPARE(DVKT_GetUserDataDirectory(&path), 0L);
        delete[] path;
    }
    for (const QString& folder : folders)
        QCOMPARE(FileModes::of(home(folder)), QStringLiteral("700"));
}

void TestSettingsMove::settingsFileIsPrivate_data()
{
    // An empty path means that no settings file exists beforehand.
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("save");
    QTest::newRow("made by a write") << QString() << true;
    QTest::newRow("a 0644 file: written") << "config/canopy/settings.ini" << true;
    QTest::newRow("a 0644 file moved from the data folder") << "data/canopy/settings.ini" << false;
}

// Also an earlier file that others could read: replaced by the next write,
// or made private when it is moved.
void TestSettingsMove::settingsFileIsPrivate()
{
    QFETCH(QString, earlier);
    QFETCH(bool, save);
    FileModes umask022;
    if (!earlier.isEmpty()) {
        write(home(earlier), "[CallUI]\nLastNumber=+4930123456\n");
        QVERIFY(QFile::setPermissions(home(earlier), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Confirms the starting point, as the final check would prove little if the file were
        // private already.
        QCOMPARE(FileModes::of(home(earlier)), QStringLiteral("644"));
    }
    if (save)
        QCOMPARE(DVKT_SetSettings(u("Startup"), u("init"), u("true")), 0L);
    else
        QCOMPARE(getSetting("CallUI", "LastNumber"), QStringLiteral("+4930123456"));
    // A rename alone keeps a file's mode, so the moved 644 file reaches 600 only if the mode is
    // changed as well.
    QCOMPARE(FileModes::of(newFile()), QStringLiteral("600"));
}

QTEST_GUILESS_MAIN(TestSettingsMove)
#include "tst_settingsmove.moc"
