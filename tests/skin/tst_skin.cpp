// Skins through Change: the style sheet cache and `force`, how the lines of
// a sheet are joined, a missing file, the mini skin's left-to-right and
// right-to-left sheets, and the built-in styles with the stored style state.
#include "AppFolder.h"
#include "Change.h"
#include "CommonUtils.h"
#include "LogCapture.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDialog>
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

QString appFile(const QString& relative) { return AppFolder::path() + QLatin1Char('/') + relative; }

// The application's own style: while a style sheet is set, QApplication
// hands out a wrapper around it.
QStyle* applicationStyle()
{
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());
    QStyle* style = qApp->style();
    qApp->setStyleSheet(sheet);
    return style;
}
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
        auto* proxy = qobject_cast<QProxyStyle*>(applicationStyle());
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
        QPointer<QStyle> style = applicationStyle();

        QVERIFY(Change::ChangSkin(qApp, appFile("skin/b.qss"), STYLE_NONE, false));
        QCOMPARE(qApp->styleSheet(), QString("QLabel { color: red; }"));
        QVERIFY(!style.isNull());
        QCOMPARE(applicationStyle(), style.data()); // no new style without a read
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

    // Each step: the value given and the style then set ("" = none set).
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
            Change::setStyleSheetStyle(qApp, static_cast<_enStyleState>(states.at(i)));
            if (styles.at(i).isEmpty())
                QCOMPARE(qApp->style(), before);
            else
                QCOMPARE(qApp->style()->objectName(), styles.at(i));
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
