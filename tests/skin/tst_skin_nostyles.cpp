// A built-in style that this installation cannot create: the program's
// plug-in folders hold the platform plug-ins but no style plug-ins, so
// Plastique, Cleanlooks, Motif and CDE are missing; choosing one sets
// nothing and says so.
#include "Change.h"
#include "LogCapture.h"
#include "QtFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char kSrc[] = "src/core/Change/Change";
}

class TestSkinNoStyles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!QStyleFactory::keys().contains("Plastique", Qt::CaseInsensitive)); }

    void missingStyleSetsNothingAndLogs_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("key");
        QTest::newRow("cde") << int(STYLE_CDE) << "CDE";
        QTest::newRow("motif") << int(STYLE_MOTIF) << "Motif";
        QTest::newRow("plastique") << int(STYLE_PLASTIQUE) << "Plastique";
        QTest::newRow("cleanlooks") << int(STYLE_CLEANLOOKS) << "Cleanlooks";
    }
    void missingStyleSetsNothingAndLogs()
    {
        QFETCH(int, state);
        QFETCH(QString, key);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QStyle* before = qApp->style();
        LogCapture log;
        Change::setStyleSheetStyle(qApp, static_cast<_enStyleState>(state));
        QCOMPARE(qApp->style(), before);
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("%s: %s: The style %s cannot be created", kSrc,
                                                        "setStyleSheetStyle", qPrintable(key))));
        // The choice is still remembered: the stored state follows it.
        log.clear();
        Change::setStyleSheetStyle(qApp, STYLE_STORED);
        QCOMPARE(qApp->style(), before);
        QCOMPARE(log.count(LogCapture::expect("%s: %s: The style %s cannot be created", kSrc, "setStyleSheetStyle",
                                              qPrintable(key))),
                 1);
    }

    // The built-in Windows style needs no plug-in.
    void windowsStillWorks()
    {
        Change::setStyleSheetStyle(qApp, STYLE_WINDOWS);
        QCOMPARE(qApp->style()->objectName(), QString("windows"));
    }
};

int main(int argc, char** argv)
{
    // Plug-in folders with the platform plug-ins only.
    QTemporaryDir plugins;
    if (!plugins.isValid()
        || !QFile::link(QtFolders::plugins() + "/platforms", plugins.path() + "/platforms"))
        return 2;
    QCoreApplication::setLibraryPaths({plugins.path()});
    QApplication app(argc, argv);
    TestSkinNoStyles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_skin_nostyles.moc"
