// Earlier versions kept settings.ini in the data folder; it now lives in the
// config folder. The first store opened after the update moves the old file
// there with one rename that never replaces a file, and logs a line saying
// so. When the config folder has a settings.ini already, both are kept: the
// new one is used and the old one is renamed aside (settings.ini.old) or,
// when that name is taken, left where it is; a warning says which. When the
// move fails otherwise, the old file stays and is used where it is. The
// moved file is made private, as every settings file is (PrivateFiles).
#ifndef CANOPY_SDK_SETTINGSMOVE_H
#define CANOPY_SDK_SETTINGSMOVE_H

#include <QString>

namespace sdk {

class SettingsMove {
public:
    // Moves oldFile to file when needed; returns the file the store opens.
    static QString moveToConfig(const QString& oldFile, const QString& file);

private:
    // rename(2) that fails with EEXIST instead of replacing `to`.
    static bool renameNoReplace(const QString& from, const QString& to);
    static QString keepBoth(const QString& oldFile, const QString& file);
};

}

#endif
