// The desktop's default web browser, found and started through GIO: the
// handler of the "http" scheme as the desktop's MIME associations name it.
// Addresses are handed over as a URI list, never through a shell.
#ifndef CANOPY_DEFAULTBROWSER_H
#define CANOPY_DEFAULTBROWSER_H

#include <QString>

namespace DefaultBrowser {
// The handler's desktop id (e.g. "firefox.desktop"); empty without one.
QString handlerId();
// The handler's executable as a full path when it is found on the PATH,
// else as its command line names it; empty without a handler.
QString executable();
// Starts the http handler with the address as its only URI.
bool launchWithHandler(const QString& address);
// Starts whatever handler the desktop has for the address's scheme.
bool launchDefault(const QString& address);
}

#endif
