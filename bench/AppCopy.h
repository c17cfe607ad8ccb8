// Benchmarks that run the framework as an installation runs: the program
// copies the application folder and itself into a scratch folder and runs
// the copy there, which knows itself by CANOPY_BENCH_IN_APP_COPY.
#ifndef CANOPY_BENCH_APPCOPY_H
#define CANOPY_BENCH_APPCOPY_H

#include <QByteArray>
#include <QList>
#include <QPair>

namespace AppCopy {
// Whether this process is the copy.
bool inCopy();
// Copies appDir and the program, and runs the copy with the same arguments,
// a fresh CANOPY_USER_DATA, offscreen, sound into the stand-in output, the C.UTF-8
// locale and the environment given; its exit code, 1 when the copy failed.
int run(int argc, char** argv, const char* appDir, const QList<QPair<const char*, QByteArray>>& env);
}

#endif
