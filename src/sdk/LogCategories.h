// The logging categories of Canopy's libraries and host, all in this one
// place: Qt logging categories named canopy.<area>, so that QT_LOGGING_RULES
// switches them as for any Qt program ("canopy.settings.debug=true",
// "canopy.*.debug=false"). A plug-in declares a category of its own with
// CLOG_DEFINE_CATEGORY (Log.h), named canopy.plugin.<its url in lower case>.
//
// Three of them carry what a person must act on, and the host writes their
// warnings and errors to standard error as well as to the log file:
//   canopy.host     the host's own messages
//   canopy.install  the installation is broken: a file of the application
//                   folder that cannot be read or parsed, a plug-in left out
//   canopy.storage  a file of the user's (settings, crash record, devices
//                   file) that cannot be read or written
// Every other category goes to the log file only.
#ifndef CANOPY_SDK_LOGCATEGORIES_H
#define CANOPY_SDK_LOGCATEGORIES_H

#include "sdk.h"

#include <QLoggingCategory>

namespace Log {
SDK_EXPORT const QLoggingCategory& host();
SDK_EXPORT const QLoggingCategory& install();
SDK_EXPORT const QLoggingCategory& storage();

SDK_EXPORT const QLoggingCategory& container();  // plug-in registry, loading, customization
SDK_EXPORT const QLoggingCategory& startup();    // Startup, splash, start-up profile
SDK_EXPORT const QLoggingCategory& settings();   // settings reads and writes
SDK_EXPORT const QLoggingCategory& lang();       // language files and Qt's catalogues
SDK_EXPORT const QLoggingCategory& skin();       // skins and style sheets
SDK_EXPORT const QLoggingCategory& ui();         // menus, toolbars, title bar, dialogs, widgets
SDK_EXPORT const QLoggingCategory& threads();    // the worker-thread registry
SDK_EXPORT const QLoggingCategory& oplist();     // the operator list
SDK_EXPORT const QLoggingCategory& config();     // the standard configuration file
SDK_EXPORT const QLoggingCategory& sound();      // sounds and their player
SDK_EXPORT const QLoggingCategory& browser();    // addresses and the browser
SDK_EXPORT const QLoggingCategory& crypto();     // hashes and ciphers
SDK_EXPORT const QLoggingCategory& sdk();        // the device service
SDK_EXPORT const QLoggingCategory& modem();      // modems: ModemManager, the devices file

// Whether the category's warnings and errors are for a person to act on.
SDK_EXPORT bool needsAttention(const char* category);
}

#endif
