#include "FuzzApp.h"

#include "CommonUtils.h"
#include "SdkText.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir* s_scratch = nullptr;
QLockFile* s_lock = nullptr;
// The links appFile made in the application folder.
QStringList s_links;

// Every input makes the readers log; formatting and printing the lines would
// cost more than the reading. CANOPY_FUZZ_VERBOSE=1 keeps them.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

QString scratchBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

void lockAppFolder()
{
    s_lock = new QLockFile(appFolder() + QStringLiteral(".fuzz.lock"));
    s_lock->setStaleLockTime(0);
    if (!s_lock->tryLock(0)) {
        std::fprintf(stderr, "another process of this target is running in %s; run one at a time\n",
                     qPrintable(appFolder()));
        std::exit(1);
    }
}

}

int start(int* argc, char*** argv, AppKind kind)
{
    if (!qEnvironmentVariableIsSet("CANOPY_FUZZ_VERBOSE")) {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.critical=false"));
        qInstallMessageHandler(quietMessages);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_argc = 1;
    static char* s_argv[] = {(*argv)[0], nullptr};
    (void)argc;
    if (kind == AppKind::Gui)
        new QGuiApplication(s_argc, s_argv);
    else
        new QCoreApplication(s_argc, s_argv);

    lockAppFolder();
    s_scratch = new QTemporaryDir(scratchBase() + QStringLiteral("/canopy-fuzz-XXXXXX"));
    if (!s_scratch->isValid())
        fail("cannot create a scratch folder under %s", qPrintable(scratchBase()));
    qputenv("CANOPY_USER_DATA", QFile::encodeName(scratch()));
    const QString folder = QCoreApplication::applicationDirPath();
    DVKT_Control_SetInstallDirectory(sdkText(folder));
    installShipped(QStringLiteral("config/settings_defaults.ini"));
    installShipped(QStringLiteral("config/canopy.ini"));
    std::atexit([] {
        for (const QString& link : qAsConst(s_links))
            QFile::remove(link);
        delete s_scratch;
        s_scratch = nullptr;
        delete s_lock;
        s_lock = nullptr;
    });
    return 0;
}

QString scratch()
{
    return s_scratch->path() + QLatin1Char('/');
}

QString appFolder()
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1Char('/');
}

QString appFile(const QString& relative)
{
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    const QString link = appFolder() + top;
    if (!s_links.contains(link)) {
        // What an earlier process left there: its link, or a folder.
        const QFileInfo old(link);
        if (old.isSymLink() || old.isFile())
            QFile::remove(link);
        else if (old.isDir())
            QDir(link).removeRecursively();
        if (relative.contains(QLatin1Char('/')))
            QDir().mkpath(scratch() + top);
        if (!QFile::link(scratch() + top, link))
            fail("cannot link %s into the scratch folder", qPrintable(link));
        s_links << link;
    }
    return appFolder() + relative;
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    }
    if (file.write(content) != content.size())
        fail("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    // A time of its own for every write, a second after the last one, so
    // that no cache keyed on size and time (Qt's INI files, the language
    // files' stamps) takes an input for the one before.
    static QDateTime s_time = QDateTime::currentDateTimeUtc().addYears(-1);
    s_time = s_time.addSecs(1);
    file.setFileTime(s_time, QFileDevice::FileModificationTime);
}

void installShipped(const QString& relative)
{
    QFile shipped(QStringLiteral(CANOPY_SOURCE_APP "/") + relative);
    if (!shipped.open(QIODevice::ReadOnly))
        fail("cannot read %s", qPrintable(shipped.fileName()));
    writeFile(appFile(relative), shipped.readAll());
}

void setSetting(const QString& section, const QString& key, const QString& value)
{
    if (CommonUtils::GetSettings(section, key) != value)
        CommonUtils::SetSettings(section, key, value);
}

void fail(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("fuzz finding: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

}
