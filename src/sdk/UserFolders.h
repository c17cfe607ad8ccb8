// Where Canopy keeps a user's files: the one place that looks the folders up,
// for the SDK, the core library and the host. Each folder is absolute or as
// given, ends with a separator and is not created here: whoever writes a file
// creates its folder, private to the user (PrivateFiles::makeFolder).
//
// With $CANOPY_USER_DATA set (tests, a portable setup) all three are that one
// folder. Otherwise they follow the XDG base directories: the variable when it
// holds an absolute path, else its default under the home folder.
#ifndef CANOPY_SDK_USERFOLDERS_H
#define CANOPY_SDK_USERFOLDERS_H

#include "sdk.h"

#include <QString>

namespace sdk {

class SDK_EXPORT UserFolders {
public:
    // The user's data (devices.conf, files plug-ins keep for the user):
    // $XDG_DATA_HOME/canopy/, default ~/.local/share/canopy/. It is what
    // DVKT_GetUserDataDirectory answers.
    static QString dataFolder();
    // Configuration (settings.ini): $XDG_CONFIG_HOME/canopy/, default
    // ~/.config/canopy/.
    static QString configFolder();
    // State kept between runs that is neither configuration nor the user's
    // data, such as the log file and records about the last run:
    // $XDG_STATE_HOME/canopy/, default ~/.local/state/canopy/.
    static QString stateFolder();
};

}

#endif
