// Skins through Change: the style sheet cache and `force`, how the lines of
// a sheet are joined, a missing file, the mini skin's left-to-right and
// right-to-left sheets, and the built-in styles with the stored style state.
#include "AppFolder.h"
#include "AppStyle.h"
#include "Change.h"
#include "CommonUtils.h"
#include "LogCapture.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <memory>

namespace {
const char kSrc[] = "src/core/Change/Change";

// The styles of Qt 5's style plug-ins (which scripts/bootstrap installs),
// by object name with their factory key. Qt 6 has no counterpart of them:
// there choosing one sets nothing and says that it cannot be created.
const QHash<QString, QString> kPluginStyles = {
    {"cde", "CDE"}, {"motif", "Motif"}, {"plastique", "Plastique"}, {"cleanlooks", "Cleanlooks"}};
constexpr bool kPluginStylesExist = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);

QString appFile(const QString& relative) { return AppFolder::path() + QLatin1Char('/') + relative; }
}

class TestSkin : public QObject {
    Q_OBJECT

private slots:
    // Before any style was chosen, the stored state selects Windows. Runs
    // first: the stored state lives for the process.
    void storedStateBeforeAnyChoiceIsWindows()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        Change::setStyleSheetStyle(qApp, STYLE_STORED);
        QCOMPARE(qApp->style()->objectName(), QString("windows"));
    }

    void init()
    {
        m_env.reset(new TestEnv);
        m_files.reset(new AppFolder);
        qApp->setStyleSheet(QString());
        CommonUtils::ResetMiniModeFlag();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void cleanup()
    {
        CommonUtils::ResetMiniModeFlag();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        qApp->setStyleSheet(QString());
        m_files.reset();
        m_env.reset();
    }

    // A file read with force becomes the sheet and brings the skin style.
    void forcedReadAppliesSheetAndSkinStyle()
    {
        m_files->write("skin/a.qss", "QLabel { color: red; }\n");
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/a.qss"), STYLE_NONE, true));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: red; }"));
        // The skin style draws over the Windows style.
        auto* proxy = qobject_cast<QProxyStyle*>(AppStyle::current());
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle()->objectName(), QString("windows"));
    }

    // Without force the first sheet is applied again and the other file is
    // not read (it does not even need to exist); with force it is read.
    void cacheWithoutForceRereadWithForce()
    {
        m_files->write("skin/a.qss", "QLabel { color: red; }");
        m_files->write("skin/b.qss", "QLabel { color: blue; }");
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/a.qss"), STYLE_NONE, true));
        qApp->setStyleSheet(QString());
        QPointer<QStyle> style = AppStyle::current();

        QVERIFY(Change::ChangSkin(qApp, appFile("skin/b.qss"), STYLE_NONE, false));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: red; }"));
        QVERIFY(!style.isNull());
        QCOMPARE(AppStyle::current(), style.data()); // no new style without a read
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/missing.qss"), STYLE_NONE, false));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: red; }"));

        QVERIFY(Change::ChangSkin(qApp, appFile("skin/b.qss"), STYLE_NONE, true));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: blue; }"));
    }

    void linesJoinedWithNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("selector then block") << QByteArray("QPushButton\n{ color: red; }\n")
                                             << QString("QPushButton{ color: red; }");
        QTest::newRow("border words run together") << QByteArray("QFrame { border: 1px\nsolid black; }")
                                                   << QString("QFrame { border: 1pxsolid black; }");
        QTest::newRow("windows line ends") << QByteArray("QLabel\r\n{ color: red; }\r\n")
                                           << QString("QLabel{ color: red; }");
    }
    void linesJoinedWithNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, sheet);
        m_files->write("skin/join.qss", file);
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/join.qss"), STYLE_NONE, true));
        QCOMPARE(qApp->styleSheet(), sheet);
    }

    // A missing file: false, the line, the sheet left alone and the cache
    // emptied, so the next call without force reads again.
    void missingFileGivesFalseAndLine()
    {
        m_files->write("skin/a.qss", "QLabel { color: red; }");
        m_files->write("skin/b.qss", "QLabel { color: blue; }");
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/a.qss"), STYLE_NONE, true));
        qApp->setStyleSheet("QWidget {}");
        const QString missing = appFile("skin/none.qss");
        LogCapture log;
        QVERIFY(!Change::ChangSkin(qApp, missing, STYLE_NONE, true));
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: File does not exist or failed to open %s", kSrc,
                                                        "ChangSkin", qPrintable(missing))));
        QCOMPARE(qApp->styleSheet(), QString("QWidget {}"));
        QVERIFY(Change::ChangSkin(qApp, appFile("skin/b.qss"), STYLE_NONE, false));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: blue; }"));
    }

    void loadQssOutsideMiniModeDoesNothing()
    {
        CommonUtils::SetSettings("MiniSkin", "Name", "Blue");
        m_files->write("skin/Blue.qss", "QLabel { color: green; }");
        qApp->setStyleSheet("QWidget {}");
        Change::LoadQss(STYLE_NONE, true);
        QCOMPARE(qApp->styleSheet(), QString("QWidget {}"));
    }

    void loadQssPicksSheetByLayout_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("left to right") << false << QString("QLabel { color: green; }");
        QTest::newRow("right to left") << true << QString("QLabel { color: olive; }");
    }
    void loadQssPicksSheetByLayout()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(QString, sheet);
        CommonUtils::SetSettings("MiniSkin", "Name", "Blue");
        m_files->write("skin/Blue.qss", "QLabel { color: green; }");
        m_files->write("skin/Blue/Blue_Arabic.qss", "QLabel { color: olive; }");
        m_files->write("skin/Blue/Blue.qss", "QLabel { color: maroon; }");
        CommonUtils::SetMiniModeFlag();
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        Change::LoadQss(STYLE_NONE, true);
        QCOMPARE(qApp->styleSheet(), sheet);
    }

    // Each step: the value given and the style then set ("" = none set; a
    // plug-in style is set where Qt has it).
    void styleStateTable_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("styles");
        QTest::newRow("plastique then stored") << QList<int>{6, 1} << QStringList{"plastique", "plastique"};
        QTest::newRow("none then stored") << QList<int>{0, 1} << QStringList{"", ""};
        QTest::newRow("windows") << QList<int>{3} << QStringList{"windows"};
        QTest::newRow("cde") << QList<int>{4} << QStringList{"cde"};
        QTest::newRow("motif then stored") << QList<int>{5, 1} << QStringList{"motif", "motif"};
        QTest::newRow("cleanlooks") << QList<int>{7} << QStringList{"cleanlooks"};
        QTest::newRow("windows xp") << QList<int>{2} << QStringList{"windows"};
        QTest::newRow("windows xp again") << QList<int>{8} << QStringList{"windows"};
        QTest::newRow("windows vista") << QList<int>{9} << QStringList{"windows"};
        QTest::newRow("above the table then stored") << QList<int>{10, 1} << QStringList{"", ""};
        QTest::newRow("negative") << QList<int>{-1} << QStringList{""};
        QTest::newRow("stored follows the latest") << QList<int>{6, 7, 1} << QStringList{"plastique", "cleanlooks", "cleanlooks"};
    }
    void styleStateTable()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, styles);
        for (int i = 0; i < states.size(); ++i) {
            // A style not in the table, so that "nothing set" shows.
            QApplication::setStyle(QStyleFactory::create("Fusion"));
            QStyle* before = qApp->style();
            LogCapture log;
            Change::setStyleSheetStyle(qApp, static_cast<_enStyleState>(states.at(i)));
            const QString wanted = styles.at(i);
            if (kPluginStyles.contains(wanted) && !kPluginStylesExist) {
                QCOMPARE(qApp->style(), before);
                QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: The style %s cannot be created", kSrc,
                                                                "setStyleSheetStyle",
                                                                qPrintable(kPluginStyles.value(wanted)))));
            } else if (wanted.isEmpty()) {
                QCOMPARE(qApp->style(), before);
            } else {
                QCOMPARE(qApp->style()->objectName(), wanted);
            }
        }
    }

    void windowsXpAndVistaSayWhichStyleStandsIn_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        QTest::newRow("2") << 2 << "WindowsXP";
        QTest::newRow("8") << 8 << "WindowsXP";
        QTest::newRow("9") << 9 << "WindowsVista";
    }
    void windowsXpAndVistaSayWhichStyleStandsIn()
    {
        QFETCH(int, state);
        QFETCH(QString, key);
        LogCapture log;
        Change::setStyleSheetStyle(qApp, static_cast<_enStyleState>(state));
        const QString line = LogCapture::expect("%s: %s: %s is not available, using Windows", kSrc,
                                                "setStyleSheetStyle", qPrintable(key));
        QCOMPARE(log.count(line), 1);
        QCOMPARE(log.lines().size(), 1);
    }

    // The sheets that ship with the program: each line ends where a token
    // ends (the lines are joined with nothing in between), nothing styles the
    // scroll bars (that would take them from the skin's widget style), and
    // Qt parses the joined text.
    void shippedSheets_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("default") << "skin/default.qss";
        QTest::newRow("mini") << "skin/mini.qss";
        QTest::newRow("mini right to left") << "skin/mini/mini_Arabic.qss";
    }
    void shippedSheets()
    {
        QFETCH(QString, relative);
        const QString path = QStringLiteral(CANOPY_APP_DIR "/") + relative;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++number;
            const bool ends = line.isEmpty() || line.endsWith(QLatin1Char('{')) || line.endsWith(QLatin1Char(';'))
                              || line.endsWith(QLatin1Char('}')) || line.endsWith(QLatin1Char(','))
                              || line.endsWith(QLatin1String("*/"));
            QVERIFY2(ends, qPrintable(QStringLiteral("line %1: %2").arg(number).arg(line)));
        }
        file.close();

        LogCapture log;
        QVERIFY(Change::ChangSkin(qApp, path, STYLE_NONE, true));
        QVERIFY(!qApp->styleSheet().contains(QLatin1String("QScrollBar")));
        QMainWindow window;
        window.setObjectName("CanopyMainWindow");
        window.menuBar()->addMenu("File")->addAction("Quit");
        auto* central = new QDialog(&window);
        new QPushButton("OK", central);
        new QLineEdit(central);
        new QTextBrowser(central);
        window.setCentralWidget(central);
        window.ensurePolished();
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->ensurePolished();
        QVERIFY2(log.matching("Could not parse").isEmpty(), qPrintable(log.matching("Could not parse").join('\n')));
    }

    void defaultSkinSettingIsEmpty()
    {
        Change::SetSettingDefaultSkin("Blue");
        QCOMPARE(Change::GetSettingDefaultSkin(), QString());
    }

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_files;
};

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
