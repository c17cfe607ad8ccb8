/*
 * Defines the logging categories and tells, by name, which of them carry messages that a person
 * must act on.
 */
#include "LogCategories.h"

#include <cstring>

namespace Log {
Q_LOGGING_CATEGORY(host, "canopy.host")
Q_LOGGING_CATEGORY(install, "canopy.install")
Q_LOGGING_CATEGORY(storage, "canopy.storage")
Q_LOGGING_CATEGORY(container, "canopy.container")
Q_LOGGING_CATEGORY(startup, "canopy.startup")
Q_LOGGING_CATEGORY(settings, "canopy.settings")
Q_LOGGING_CATEGORY(lang, "canopy.lang")
Q_LOGGING_CATEGORY(skin, "canopy.skin")
Q_LOGGING_CATEGORY(ui, "canopy.ui")
Q_LOGGING_CATEGORY(threads, "canopy.threads")
Q_LOGGING_CATEGORY(oplist, "canopy.oplist")
Q_LOGGING_CATEGORY(config, "canopy.config")
Q_LOGGING_CATEGORY(sound, "canopy.sound")
Q_LOGGING_CATEGORY(browser, "canopy.browser")
Q_LOGGING_CATEGORY(crypto, "canopy.crypto")
Q_LOGGING_CATEGORY(sdk, "canopy.sdk")
Q_LOGGING_CATEGORY(modem, "canopy.modem")

bool needsAttention(const char* category)
{
    // strcmp must not be given a null pointer, so no category counts as not needing attention.
    if (!category)
        return false;
    // Compared as text, because a Qt message handler gets its category as a string; "canopy.hosts"
    // would not match "canopy.host".
    for (const QLoggingCategory* attention : {&host(), &install(), &storage()}) {
        if (std::strcmp(category, attention->categoryName()) == 0)
            return true;
    }
    return false;
}
}
