#include "LibraryProbe.h"

#include <QByteArray>
#include <QPluginLoader>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The child: load, write the loader's text, end without running anything
// the parent set up (no exit handlers, no destructors of statics).
[[noreturn]] void probeInChild(const QString& path, int out)
{
    QPluginLoader loader(path);
    loader.setLoadHints(loader.loadHints() | QLibrary::ResolveAllSymbolsHint);
    const QByteArray text = loader.load() ? QByteArray() : loader.errorString().toUtf8();
    qint64 written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(out, text.constData() + written, size_t(text.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::_exit(0);
}

QByteArray readAll(int in)
{
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, int(n));
        else if (n == 0 || errno != EINTR)
            return text;
    }
}

int waitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}
}

QString LibraryProbe::LoadError(const QString& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("the library could not be tried (no pipe)");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return QStringLiteral("the library could not be tried (no child process)");
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        probeInChild(path, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    const QByteArray text = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    const int status = waitFor(child);
    if (status >= 0 && WIFSIGNALED(status))
        return QStringLiteral("the library's own code ended the process that loaded it (signal %1)")
            .arg(WTERMSIG(status));
    return QString::fromUtf8(text);
}
