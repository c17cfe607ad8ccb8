// What every fuzz target shares: the Qt application object, quiet logging,
// a scratch folder of the process (also its user-data folder, on /dev/shm
// where there is one, so a file written per input costs little) and the
// target's application folder: the folder of its program, where the readers
// with a fixed path look. A second process of the same target would share
// that folder, so it refuses to start.
#ifndef CANOPY_FUZZ_FUZZAPP_H
#define CANOPY_FUZZ_FUZZAPP_H

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class AppKind { Core, Gui };

// For LLVMFuzzerInitialize: creates the application object (offscreen for
// Gui), points the SDK at the application folder and the scratch folder.
int start(int* argc, char*** argv, AppKind kind);

// With a trailing "/".
QString scratch();
QString appFolder();
// The path of a file in the application folder, for a reader with a fixed
// path. The first part of the path is a link into the scratch folder, so
// that writing the file per input costs no disk write.
QString appFile(const QString& relative);

QByteArray bytes(const uint8_t* data, size_t size);
// Writes (replaces) the file, creating its folder; aborts when it cannot.
void writeFile(const QString& path, const QByteArray& content);
// Copies app/<relative> of the source tree to appFile(relative).
void installShipped(const QString& relative);
// Stores a setting through the SDK when it differs from the stored one, so
// that an input which keeps the setting costs no write.
void setSetting(const QString& section, const QString& key, const QString& value);

// Prints the broken property and aborts: a finding.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}

#define FUZZ_CHECK(cond, ...)          \
    do {                               \
        if (!(cond))                   \
            ::fuzz::fail(__VA_ARGS__); \
    } while (0)

#endif
