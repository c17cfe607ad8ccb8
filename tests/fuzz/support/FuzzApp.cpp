/*
 * Sets up the process a fuzz target runs in and gives it files and settings to work on. start()
 * has to come first: it creates the scratch folder that the path helpers build on, then points the
 * application and the SDK at the app/ and user/ folders inside it. Inputs and copies of shipped
 * files both reach the disk through writeFile(). A file step that fails here ends in fail(), which
 * prints and aborts.
 */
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
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir* s_scratch = nullptr;

// Every input makes the readers log; formatting and printing the lines would
// cost more than the reading. CANOPY_FUZZ_VERBOSE=1 keeps them.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A fatal message still has to be seen, and this handler replaces the one that would print it.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Shared memory where it can be written, since files are rewritten for input after input;
// otherwise the system's temporary folder.
QString scratchBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

QString scratch()
{
    return s_scratch->path() + QLatin1Char('/');
}

}

int start(int* argc, char*** argv, AppKind kind)
{
    if (!qEnvironmentVariableIsSet("CANOPY_FUZZ_VERBOSE")) {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.critical=false"));
        qInstallMessageHandler(quietMessages);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt refers to argc and argv for as long as the application object lives, so both are static.
    // Only the program name is passed on, not the fuzzer's own options.
    static int s_argc = 1;
    static char* s_argv[] = {(*argv)[0], nullptr};
    (void)argc;
    if (kind == AppKind::Gui)
        new QGuiApplication(s_argc, s_argv);
    else
        new QCoreApplication(s_argc, s_argv);

    // Must precede the calls below, because appFolder() and userData() dereference s_scratch.
    s_scratch = new QTemporaryDir(scratchBase() + QStringLiteral("/canopy-fuzz-XXXXXX"));
    if (!s_scratch->isValid())
        fail("cannot create a scratch folder under %s", qPrintable(scratchBase()));
    QDir().mkpath(appFolder());
    QDir().mkpath(userData());
    qputenv("CANOPY_USER_DATA", QFile::encodeName(userData()));
    CommonUtils::SetPluginLibraryPath(appFolder());
    DVKT_Control_SetInstallDirectory(sdkText(QDir::cleanPath(appFolder())));
    installShipped(QStringLiteral("config/settings_defaults.ini"));
    installShipped(QStringLiteral("config/canopy.ini"));
    // Runs on a normal exit only: abort() skips exit handlers, so after fail() the folder stays
    // behind.
    std::atexit([] {
        delete s_scratch;
        s_scratch = nullptr;
    });
    return 0;
}

QString appFolder()
{
    return scratch() + QStringLiteral("app/");
}

QString userData()
{
    return scratch() + QStringLiteral("user/");
}

QString appFile(const QString& relative)
{
    return appFolder() + relative;
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // The folder is created only when opening fails, so later writes to the same path skip that
    // work. Truncating keeps a short input from ending in the tail of a longer one.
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
    // An unchanged value is not stored again, which spares a write when successive inputs pick the
    // same setting.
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
