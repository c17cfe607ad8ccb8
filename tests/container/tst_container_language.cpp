// The start-up language decision made while the container is built, and a
// language switch handed to the UI plug-ins.
#include "AppFolder.h"
#include "Change.h"
#include "ContainerFiles.h"
#include "CommonUtils.h"
#include "FileStamp.h"
#include "LogCapture.h"
#include "PluginContainer.h"
#include "SystemLanguage.h"
#include "TestEnv.h"
#include "sdk_control.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Id 1031 stands here twice on purpose: the "Deutsch" row comes first, but only "German" is in
// kOffered, so a German locale must end at de-de and not at de-x. One row has an empty id.
const char kTable[] = R"(<?xml version="1.0"?>
<languages>
  <group>
    <item id="1033" lang="English" maccode="en" linuxcode="en_US">en-us</item>
    <item id="2057" lang="English" linuxcode="en_GB">en-gb</item>
    <item id="1031" lang="Deutsch">de-x</item>
    <item id="1031" lang="German" linuxcode="de_DE">de-de</item>
    <item id="1025" lang="Arabic" linuxcode="ar_SA">ar-sa</item>
    <item id="" lang="Nameless">xx-xx</item>
  </group>
</languages>
)";

// The offered languages are names, to be found in the lang attribute of kTable, not codes like
// "de-de". Their order matters too: lang0 is the one taken when no id matches.
const char kOffered[] = "[language]\nlang0=English\nlang1=German\nlang2=Arabic\n";

// Replaces the whole file. A failing QVERIFY leaves only this helper: the test is marked as failed
// but its caller runs on. QFile creates no folders, so the folder must exist already.
void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Where an active language stands before the very first start.
enum StoredActive { NoActive, ActiveInUserStore, ActiveInDefaults };

// The pointer leads into the string's own buffer, so it is valid only as long as the string. A
// temporary given as the argument lives to the end of the full expression, which is enough for a
// call that takes the pointer directly.
const char16_t* u(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}
}

class TestContainerLanguage : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from US English for both the user and the system, so a test that sets one
    // of them to another language knows where a German or Arabic result came from.
    void init()
    {
        m_env.reset(new TestEnv);
        m_install.reset(new QTemporaryDir);
        // setMode and firstStart write into this folder, and neither creates it.
        QDir().mkpath(m_install->path() + "/config");
        DVKT_Control_SetInstallDirectory(u(m_install->path()));
        m_systemLocale.reset(new QTemporaryDir);
        // The system's locale is read from a file of the test, so the machine that runs the tests
        // has no say in the result.
        SystemLanguage::SetSystemLocaleFile(m_systemLocale->path() + "/locale");
        setSystemLocale("en_US.UTF-8");
        // LC_ALL outranks LANG and the other LC_ variables, so whatever else the caller's
        // environment holds does not count.
        qputenv("LC_ALL", "en_US.UTF-8");
        m_app.reset(new AppFolder);
        m_app->write("LangAreaForShort.xml", kTable);
        m_app->write("SysConfig.dat", kOffered);
        // The main frame's texts in the decided language are loaded next.
        for (const char* lang : {"en-us", "de-de", "ar-sa"})
            m_app->write(QStringLiteral("plugins/CanopyPlugin/CanopyPlugin_%1.lang").arg(lang),
                         QByteArray("<l><item name=\"IDS_CANOPY_TITLE\">") + lang + "</item></l>");
    }

    // Runs after a failed test as well. The two temporary folders are not deleted here: the next
    // init replaces them, or they go with the test object.
    void cleanup()
    {
        m_app.reset();
        SystemLanguage::SetSystemLocaleFile(QString());
        DVKT_Control_SetInstallDirectory(nullptr);
        qunsetenv("LC_ALL");
        m_env.reset();
    }

    // The encoding and the "@euro" modifier play no part, but the country does: en_US gives 1033
    // and en_GB gives 2057. The plain "C" locale counts as US English.
    void windowsLanguageIds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        QTest::newRow("German") << "de_DE.UTF-8" << 1031;
        QTest::newRow("US English") << "en_US" << 1033;
        QTest::newRow("British English") << "en_GB.UTF-8@euro" << 2057;
        QTest::newRow("Arabic") << "ar_SA.UTF-8" << 1025;
        QTest::newRow("C locale") << "C" << 1033;
    }

    void windowsLanguageIds()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        QCOMPARE(SystemLanguage::LangIdOf(locale), id);
    }

    // The two sources get different languages, so mixing them up cannot go unnoticed: LC_ALL gives
    // the user's 1031, the locale file the system's 1025. The locale name follows the user and
    // comes without ".UTF-8".
    void userAndSystemLocalesAreTheirOwn()
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        setSystemLocale("ar_SA.UTF-8");
        QCOMPARE(SystemLanguage::UserDefaultLangId(), 1031);
        QCOMPARE(SystemLanguage::SystemDefaultLangId(), 1025);
        QCOMPARE(SystemLanguage::LocaleName(), QStringLiteral("de_DE"));
    }

    void decision_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("userLocale");
        QTest::addColumn<QByteArray>("systemLocale");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<bool>("haveTable");
        QTest::addColumn<QString>("decided");  // empty: nothing decided, nothing written

        // The user's en_US would lead to _en-us, so _de-de can only come from the system's locale.
        QTest::newRow("system uses the system's id") << "system" << QByteArray("en_US") << QByteArray("de_DE")
                                                     << QByteArray(kOffered) << true << "_de-de";
        QTest::newRow("area uses the user's id") << "area" << QByteArray("ar_SA.UTF-8") << QByteArray("de_DE")
                                                 << QByteArray(kOffered) << true << "_ar-sa";
        // The order of the words in the mode does not count: "area" stands first, yet the Arabic
        // user locale loses to the German system locale.
        QTest::newRow("both words: system is looked for first") << "area|system" << QByteArray("ar_SA")
                                                                << QByteArray("de_DE") << QByteArray(kOffered) << true
                                                                << "_de-de";
        // Both locales are German, so a mode compared without regard to case would decide _de-de
        // here.
        QTest::newRow("capital System matches nothing") << "System" << QByteArray("de_DE") << QByteArray("de_DE")
                                                        << QByteArray(kOffered) << true << "";
        QTest::newRow("no mode") << "" << QByteArray("de_DE") << QByteArray("de_DE") << QByteArray(kOffered) << true
                                 << "";
        // The first row with id 1031 is "Deutsch", which is not offered. The search goes on to the
        // second row with that id, "German", and takes its de-de.
        QTest::newRow("matching id with a language not offered is passed over")
            << "area" << QByteArray("de_DE") << QByteArray("en_US") << QByteArray(kOffered) << true << "_de-de";
        // The table has no row for fr_FR, so lang0 decides. Its "german" finds the table's
        // "German": this look-up by name ignores case, unlike the comparison made after an id has
        // matched.
        QTest::newRow("no id matches: first offered language by name")
            << "area" << QByteArray("fr_FR") << QByteArray("en_US")
            << QByteArray("[language]\nlang0=german\nlang1=English\n") << true << "_de-de";
        // When even lang0 has no row in the table, the fixed answer is English.
        QTest::newRow("first offered language unknown to the table") << "area" << QByteArray("fr_FR")
                                                                     << QByteArray("en_US")
                                                                     << QByteArray("[language]\nlang0=Klingon\n")
                                                                     << true << "_en-us";
        // Without the table a German user gets English too, although German is offered.
        QTest::newRow("no language table") << "area" << QByteArray("de_DE") << QByteArray("en_US")
                                           << QByteArray(kOffered) << false << "_en-us";
        // The empty list is the opposite case: the table has a fitting row, yet nothing is
        // decided, not even English.
        QTest::newRow("no languages offered") << "area" << QByteArray("de_DE") << QByteArray("en_US")
                                              << QByteArray() << true << "";
    }

    // The mode, both locales and the two files must be in place before the container is built,
    // because its constructor takes the decision.
    void decision()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, userLocale);
        QFETCH(QByteArray, systemLocale);
        QFETCH(QByteArray, offered);
        QFETCH(bool, haveTable);
        QFETCH(QString, decided);
        setMode(mode);
        qputenv("LC_ALL", userLocale);
        setSystemLocale(systemLocale);
        // An empty column stands for no file at all, not for an empty file.
        if (offered.isEmpty())
            m_app->remove("SysConfig.dat");
        else
            m_app->write("SysConfig.dat", offered);
        if (!haveTable)
            m_app->remove("LangAreaForShort.xml");
        CommonUtils::SetSettings("Startup", "init", "true");  // not the first start

        { PluginContainer c("", "", false); }
        // The mode in canopy.ini has the same group and key, but it does not show through here:
        // with the mode "System" this value still reads as empty.
        QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), decided);
        // Without a decision no language is stored, so the main frame's texts
        // are missing and English is stored in its place.
        QCOMPARE(CommonUtils::GetSettings("language", "active"), decided.isEmpty() ? QStringLiteral("_en-us") : decided);
        // The stored language is the current one, and its texts are loaded.
        if (!decided.isEmpty()) {
            // Stored values carry a leading underscore, the language name does not: "_de-de"
            // becomes "de-de". init wrote each language's own name as its title text, so the same
            // string also proves which text file was loaded.
            QCOMPARE(Change::GetLangName(), decided.mid(1));
            QCOMPARE(Change::tr("IDS_CANOPY_TITLE", "CanopyPlugin"), decided.mid(1));
        }
    }

    // The offered names are compared exactly with the table's, so they must
    // read back as the file has them.
    void offeredLanguagesReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<QByteArray>("userLocale");
        QTest::addColumn<QString>("decided");
        // In the first four rows lang0 is English, so a name that is read back wrongly matches
        // nothing and the result drops to _en-us.
        QTest::newRow("UTF-8 name") << QByteArray("[language]\nlang0=English\nlang1=Espa\xc3\xb1ol\n")
                                    << QByteArray("es_ES.UTF-8") << "_es-es";
        // An INI reader such as QSettings takes an unquoted comma as the separator of a list,
        // which would tear this name apart.
        QTest::newRow("comma in a name") << QByteArray("[language]\nlang0=English\nlang1=German, Standard\n")
                                         << QByteArray("de_DE.UTF-8") << "_de-de";
        // A semicolon starts a comment for QSettings. Cut there, the name would be "German", which
        // this test's table does not have.
        QTest::newRow("semicolon in a name") << QByteArray("[language]\nlang0=English\nlang1=German; Standard\n")
                                             << QByteArray("de_AT.UTF-8") << "_de-at";
        // Blanks, the tab and the carriage return must all go, or the name would differ from the
        // table's.
        QTest::newRow("white space around a value")
            << QByteArray("[language]\r\nlang0 = English \r\nlang1 =  Espa\xc3\xb1ol\t\r\n")
            << QByteArray("es_ES.UTF-8") << "_es-es";
        // Spanish stands only under [other], so the row for 3082 is passed over and lang0 of
        // [language] decides. Mixing the groups would give _es-es.
        QTest::newRow("other groups are not offered")
            << QByteArray("[other]\nlang0=Espa\xc3\xb1ol\n[language]\nlang0=German, Standard\n")
            << QByteArray("es_ES.UTF-8") << "_de-de";
    }

    void offeredLanguagesReadAsWritten()
    {
        QFETCH(QByteArray, offered);
        QFETCH(QByteArray, userLocale);
        QFETCH(QString, decided);
        // Replaces the table of init. It has no plain "German", so a shortened name finds no row
        // by accident.
        m_app->write("LangAreaForShort.xml", "<languages>\n"
                                             "<item id=\"1033\" lang=\"English\">en-us</item>\n"
                                             "<item id=\"3082\" lang=\"Espa\xc3\xb1ol\">es-es</item>\n"
                                             "<item id=\"1031\" lang=\"German, Standard\">de-de</item>\n"
                                             "<item id=\"3079\" lang=\"German; Standard\">de-at</item>\n"
                                             "</languages>\n");
        m_app->write("SysConfig.dat", offered);
        setMode("area");
        qputenv("LC_ALL", userLocale);
        CommonUtils::SetSettings("Startup", "init", "true");
        { PluginContainer c("", "", false); }
        // Only the decision is checked. init wrote no main frame texts for es-es and de-at, so the
        // active language need not agree with it here.
        QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), decided);
    }

    void unreadableLanguageListLeavesTheLanguageAlone()
    {
        m_app->remove("SysConfig.dat");
        // A folder under the file's name exists but cannot be opened as a file, which holds for
        // root as well, whom file permissions would not stop.
        QVERIFY(QDir().mkpath(AppFolder::path() + "/SysConfig.dat"));
        setMode("area");
        qputenv("LC_ALL", "de_DE.UTF-8");
        CommonUtils::SetSettings("Startup", "init", "true");
        LogCapture log;
        { PluginContainer c("", "", false); }
        // Removed before the checks, since a failing check returns at once and would leave the
        // folder behind.
        QVERIFY(QDir().rmdir(AppFolder::path() + "/SysConfig.dat"));
        QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), QString());
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: load sysconfig.dat failed,", LogCapture::kTime,
                                           "src/core/PluginContainer/PluginContainer", "getLanguageList")));
    }

    void languageWithoutMainFrameTextsFallsBackToEnglish()
    {
        setMode("area");
        qputenv("LC_ALL", "de_DE.UTF-8");
        CommonUtils::SetSettings("Startup", "init", "true");
        m_app->remove("plugins/CanopyPlugin/CanopyPlugin_de-de.lang");
        LogCapture log;
        { PluginContainer c("", "", false); }
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: load CanopyPlugin lan file failed", LogCapture::kTime,
                                           "src/core/PluginContainer/PluginContainer", "PluginContainer")));
        // The fallback changes the language in use and the stored active one, but not the stored
        // decision, which stays German.
        QCOMPARE(Change::GetLangName(), QStringLiteral("en-us"));
        QCOMPARE(CommonUtils::GetSettings("language", "active"), QStringLiteral("_en-us"));
        QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), QStringLiteral("_de-de"));
    }

    void firstStart_data()
    {
        // The enum travels as an int, a type Qt Test already knows.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("active");  // after the first start
        QTest::newRow("none stored: the decision becomes active") << int(NoActive) << "_de-de";
        QTest::newRow("the user's language is kept") << int(ActiveInUserStore) << "_ar-sa";
        QTest::newRow("the installation's language is kept") << int(ActiveInDefaults) << "_ar-sa";
    }

    // Startup/init is not set beforehand, unlike in the tests above, and that is what makes this a
    // first start.
    void firstStart()
    {
        QFETCH(int, stored);
        QFETCH(QString, active);
        // Written before setMode, which hands the install folder over again afterwards.
        if (stored == ActiveInDefaults)
            write(m_install->path() + "/config/settings_defaults.ini", "[language]\nactive=_ar-sa\n");
        setMode("area");
        if (stored == ActiveInUserStore)
            CommonUtils::SetSettings("language", "active", "_ar-sa");
        qputenv("LC_ALL", "de_DE.UTF-8");

        {
            LogCapture log;
            { PluginContainer c("", "", false); }
            QCOMPARE(CommonUtils::GetSettings("Startup", "init"), QStringLiteral("true"));
            // The decision is German in every row. A language stored earlier only keeps it from
            // becoming the active one.
            QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), QStringLiteral("_de-de"));
            QCOMPARE(CommonUtils::GetSettings("language", "active"), active);
            QCOMPARE(Change::GetLangName(), active.mid(1));
            QCOMPARE(Change::tr("IDS_CANOPY_TITLE", "CanopyPlugin"), active.mid(1));
            // The main frame's file of the active language exists.
            QVERIFY(log.matching("load CanopyPlugin lan file failed").isEmpty());
        }

        // The same decision on the next start writes nothing at all.
        {
            // A capture of its own, so what the first start wrote does not count. In the Arabic
            // rows the decision still differs from the active language, yet nothing is written: a
            // new decision is compared with the last decision, not with the active language.
            LogCapture log;
            { PluginContainer c("", "", false); }
            QVERIFY(log.matching("DVKT_SetSettings").isEmpty());
            QCOMPARE(CommonUtils::GetSettings("language", "active"), active);
        }

        // Another decision later on becomes the active language.
        qputenv("LC_ALL", "en_US.UTF-8");
        { PluginContainer c("", "", false); }
        // _en-us differs from the stored decision _de-de, so it replaces even the Arabic that the
        // first start had kept.
        QCOMPARE(CommonUtils::GetSettings("language", "active"), QStringLiteral("_en-us"));
        QCOMPARE(CommonUtils::GetSettings("customize", "adaptertype"), QStringLiteral("_en-us"));
    }

    void sameLanguageAgainLeavesTheSettingsFileAlone_data()
    {
        QTest::addColumn<bool>("mainFrameTexts");
        QTest::newRow("main frame texts in the language") << true;
        // Every construction falls back to English through SetLangName.
        QTest::newRow("no main frame texts: English again") << false;
    }

    // A second container with the language the first one left stored
    // writes nothing: the settings file is the very version the first left.
    void sameLanguageAgainLeavesTheSettingsFileAlone()
    {
        QFETCH(bool, mainFrameTexts);
        if (!mainFrameTexts)
            m_app->remove("plugins/CanopyPlugin/CanopyPlugin_en-us.lang");
        CommonUtils::SetSettings("language", "active", "_en-us");
        { PluginContainer c("", "", false); }
        const QString file = m_env->userData() + "settings.ini";
        const sdk::FileStamp before = sdk::FileStamp::of(file);
        QVERIFY(before.exists());
        LogCapture log;
        { PluginContainer c("", "", false); }
        QCOMPARE(log.matching("load CanopyPlugin lan file failed").isEmpty(), mainFrameTexts);
        QVERIFY(sdk::FileStamp::of(file) == before);
        QCOMPARE(CommonUtils::GetSettings("language", "active"), QStringLiteral("_en-us"));
    }

    void decisionLines()
    {
        setMode("area");
        qputenv("LC_ALL", "de_DE.UTF-8");
        LogCapture log;
        { PluginContainer c("", "", false); }
        const char* src = "src/core/PluginContainer/PluginContainer";
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: cur language is %s", LogCapture::kTime, src,
                                           "decideDefaultLanguage", "1031")));
        // The index counts from 0 like the keys in the file, so 1 is lang1.
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: languages %d = %s", LogCapture::kTime, src, "getLanguageList", 1,
                                           "German")));
        // The blank before the first colon belongs to this message; the others here have none.
        QVERIFY(log.has(LogCapture::expect("%s : %s: %s: Exit", LogCapture::kTime, src, "GetCurLanguageInfo")));
        QVERIFY(log.has(LogCapture::expect("%s: %s: %s: first time startup", LogCapture::kTime, src, "isFirstTimeStart")));
    }

    // ChangeLang reaches the UI plug-ins (type 0) that are loaded and
    // initialised, in registry order, and no other; none is loaded or
    // initialised for it. Records: "<fixture>:<type>:<how>", how being
    // "get" (loaded and initialised), "probe" (IsPluginAvailable: loaded
    // only) or "none".
    void uiPluginsTakeTheLanguage_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("mainFrame");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("loaded UI plug-ins, in registry order")
            << QStringList({"FixB:0:get", "FixA:0:get"}) << "" << QStringList({"FixB", "FixA"});
        QTest::newRow("one never loaded stays so") << QStringList({"FixA:0:get", "FixC:0:none"}) << ""
                                                   << QStringList({"FixA"});
        QTest::newRow("one only probed is not initialised for it")
            << QStringList({"FixA:0:probe", "FixB:0:get"}) << "" << QStringList({"FixB"});
        QTest::newRow("other types are no UI plug-ins")
            << QStringList({"FixA:1:get", "FixB:2:get", "FixC:0:get"}) << "" << QStringList({"FixC"});
        QTest::newRow("the main frame is left out")
            << QStringList({"FixMain:0:get", "FixA:0:get"}) << "FixMain" << QStringList({"FixA"});
    }

    void uiPluginsTakeTheLanguage()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, mainFrame);
        QFETCH(QStringList, changed);
        ContainerFiles files;
        QString plugins, common;
        for (const QString& record : records) {
            const QStringList part = record.split(':');
            plugins += ContainerFiles::plugin(part[0], "C-" + part[0], part[0], part[1].toInt());
            common += "<item clsid=\"C-" + part[0] + "\"/>";
        }
        files.writeLib(mainFrame.isEmpty() ? QStringLiteral("C-None") : "C-" + mainFrame, plugins);
        files.writeConfig("<common>" + common + "</common>");
        PluginContainer c(files.libPath(), files.configPath(), false);
        QStringList initialised;
        for (const QString& record : records) {
            const QStringList part = record.split(':');
            if (part[2] == "get")
                QVERIFY2(c.GetPlugin("C-" + part[0], 0), qPrintable(record));
            else if (part[2] == "probe")
                QVERIFY2(c.IsPluginAvailable("C-" + part[0]), qPrintable(record));
            if (part[2] == "get")
                initialised << part[0] + ":Init";
        }

        QCOMPARE(c.ChangeLangOfUIPlugins("de-de"), changed.size());
        QStringList expected;
        for (const QString& name : changed)
            expected << name + ":ChangeLang=de-de";
        const QStringList calls = ContainerFiles::calls(m_env->userData());
        QCOMPARE(calls.filter(":ChangeLang="), expected);
        QCOMPARE(calls.filter(":Init"), initialised);
        for (const QString& record : records) {
            if (record.endsWith(":none"))
                QVERIFY2(!c.IsPluginLoaded("C-" + record.section(':', 0, 0)), qPrintable(record));
        }
    }

private:
    // Replaces canopy.ini as a whole and then names the install folder again, so call it before
    // building the container.
    void setMode(const QString& mode)
    {
        write(m_install->path() + "/config/canopy.ini", ("[customize]\nadaptertype=" + mode + "\n").toUtf8());
        DVKT_Control_SetInstallDirectory(u(m_install->path()));
    }

    // The comment ahead of LANG has to be skipped by the reader. The path was announced in init,
    // so a later call only changes the content.
    void setSystemLocale(const QByteArray& locale)
    {
        write(m_systemLocale->path() + "/locale", "# system locale\nLANG=" + locale + "\n");
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<QTemporaryDir> m_systemLocale;
};

QTEST_GUILESS_MAIN(TestContainerLanguage)
#include "tst_container_language.moc"
