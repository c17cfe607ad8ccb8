// The SDK version a plug-in was built against, as canopy_add_plugin records
// it in the plug-in's Qt metadata (the key CanopySdkVersion, a list of one
// text such as "0.1"), and whether this core loads such a plug-in: only a
// core of the major version it was built for does. A plug-in that records
// no version (one built without canopy_add_plugin) is loaded as before.
#ifndef CANOPY_PLUGINSDKVERSION_H
#define CANOPY_PLUGINSDKVERSION_H

#include "CoreExport.h"

#include <QString>

class QJsonObject;

class CORE_EXPORT PluginSdkVersion {
public:
    // The version of the SDK this core belongs to.
    static QString Current();
    // The version the metadata records; empty when it records none.
    static QString Recorded(const QJsonObject& metaData);
    // Why a plug-in that recorded the version is not loaded by this core;
    // empty when it is (and for no recorded version).
    static QString Refusal(const QString& recorded);
};

#endif
