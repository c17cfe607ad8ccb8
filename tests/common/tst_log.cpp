// The time stamp of the log lines. The process runs under an Arabic locale,
// whose digits are not ASCII: the stamp must not follow it.
#include "Log.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {
bool isAsciiStamp(const QByteArray& stamp)
{
    static const QRegularExpression re(QStringLiteral("\\A[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}\\z"));
    return re.match(QString::fromLatin1(stamp)).hasMatch();
}

bool hasNativeDigits(const QLocale& locale)
{
    return locale.zeroDigit() != QLatin1Char('0');
}
}

class TestLog : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void stampUnderTheProcessLocale()
    {
        QVERIFY2(hasNativeDigits(QLocale::system()), qPrintable(QLocale::system().name()));
        const QByteArray stamp = Log::timeStamp();
        QVERIFY2(isAsciiStamp(stamp), stamp.constData());
        QVERIFY(QTime::fromString(QString::fromLatin1(stamp), QStringLiteral("hh:mm:ss:zzz")).isValid());
    }

    void stampUnderTheDefaultLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Arabic") << "ar_SA";
        QTest::newRow("Persian") << "fa_IR";
        QTest::newRow("Bengali") << "bn_BD";
    }

    void stampUnderTheDefaultLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QVERIFY2(hasNativeDigits(QLocale()), qPrintable(QLocale().name()));
        const QByteArray stamp = Log::timeStamp();
        QVERIFY2(isAsciiStamp(stamp), stamp.constData());
    }

    void logLineCarriesTheStamp()
    {
        LogCapture log;
        CLOG_WARNING(Log::ui, "%s: %s: %s: done", CLOG_TIME, "src/x", "f");
        QCOMPARE(log.lines(), QStringList(LogCapture::expect("%s: %s: %s: done", LogCapture::kTime, "src/x", "f")));
    }
};

// Qt reads the process locale once, so it is set before anything asks for it.
int main(int argc, char** argv)
{
    qputenv("LC_ALL", "ar_SA.UTF-8");
    QCoreApplication app(argc, argv);
    TestLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_log.moc"
