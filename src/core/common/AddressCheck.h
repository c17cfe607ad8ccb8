// The one check of an address before it is handed to another program (the
// browser, the desktop's opener) as an argument. The program reads an address
// that begins with "-" as an option, and an argument past 128 KiB keeps it
// from starting at all, so such addresses are refused.
#ifndef CANOPY_ADDRESSCHECK_H
#define CANOPY_ADDRESSCHECK_H

#include <QUrl>

namespace AddressCheck {
// The longest fully encoded address handed over, in bytes.
constexpr int kMaxBytes = 64 * 1024;
// True when the URL's fully encoded form may be handed over.
bool passes(const QUrl& url);
// The same, with one warning under source and function when it may not.
bool check(const QUrl& url, const char* source, const char* function);
}

#endif
