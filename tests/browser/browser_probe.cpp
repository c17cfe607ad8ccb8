// Runs one browser operation in a process of its own, so that GIO reads the
// fake desktop its environment names (GIO reads the desktop's folders once
// per process). Usage: browser_probe get | browser <url> | default <url> |
// launch <url>. Prints "browser:", "result:" and "fallback:" lines, then
// every log line as "log:".
#include "CommonUtils.h"
#include "LaunchURL.h"
#include "LogCapture.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTextStream>

namespace {
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}
}

// Stands in for the desktop services, which would start a real program.
class FallbackRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { out() << "fallback:" << QString::fromUtf8(url.toEncoded()) << '\n'; }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QUrl url = args.size() > 2 ? QUrl(args.at(2)) : QUrl();
    // The address's own scheme too, so that the fall-back of an address
    // without one (say "--help") is seen as well.
    QStringList schemes({QStringLiteral("http"), QStringLiteral("https")});
    if (!schemes.contains(url.scheme()))
        schemes << url.scheme();
    FallbackRecorder fallback;
    for (const QString& scheme : qAsConst(schemes))
        QDesktopServices::setUrlHandler(scheme, &fallback, "open");
    LogCapture log;
    LaunchURL launcher;
    const QString command = args.at(1);
    if (command == QLatin1String("get"))
        out() << "browser:" << launcher.GetBrowser() << '\n';
    else if (command == QLatin1String("browser"))
        out() << "result:" << launcher.Open(url, true) << '\n';
    else if (command == QLatin1String("default"))
        out() << "result:" << launcher.Open(url, false) << '\n';
    else if (command == QLatin1String("launch"))
        CommonUtils::LaunchBrowser(url);
    else
        return 2;
    for (const QString& line : log.lines())
        out() << "log:" << line << '\n';
    out().flush();
    for (const QString& scheme : qAsConst(schemes))
        QDesktopServices::unsetUrlHandler(scheme);
    return 0;
}

#include "browser_probe.moc"
