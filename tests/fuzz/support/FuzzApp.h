// What every fuzz target shares: the Qt application object, quiet logging,
// and a scratch folder of the process (on /dev/shm where there is one, so
// that a file written per input costs little) holding the application
// folder the readers look in and the user-data folder.
#ifndef CANOPY_FUZZ_FUZZAPP_H
#define CANOPY_FUZZ_FUZZAPP_H

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class AppKind { Core, Gui };

// For LLVMFuzzerInitialize: creates the application object (offscreen for
// Gui) and points the readers and the SDK at the scratch folders.
int start(int* argc, char*** argv, AppKind kind);

// With a trailing "/": the application folder and the user-data folder.
QString appFolder();
QString userData();
// appFolder() followed by the relative path.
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
