// Where the SDK keeps and finds its files.
#ifndef CANOPY_SDK_SDKPATHS_H
#define CANOPY_SDK_SDKPATHS_H

#include <QString>

namespace sdk {

class SdkPaths {
public:
    // UserFolders::dataFolder(), created (0700) when missing; ends with a
    // separator.
    static QString userDataDirectory();
    // The installation folder: set by the control call, else the folder of
    // the SDK library (the application folder). No trailing separator.
    static QString installDirectory();
    static void setInstallDirectory(const QString& path);

    static QString settingsFile();     // config folder + "settings.ini"
    static QString oldSettingsFile();  // data folder + "settings.ini", where earlier versions kept it
    static QString devicesFile();      // user-data folder + "devices.conf"
    static QString defaultsFile();  // installation + "/config/settings_defaults.ini"
    static QString iniFile();       // installation + "/config/canopy.ini"
};

}

#endif
