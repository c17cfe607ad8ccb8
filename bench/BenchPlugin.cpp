// The smallest plug-in the container initialises: every call answers at
// once. bench_loading copies it under many names.
#include "IBasePlugin.h"

#include <QObject>

class BenchPlugin : public QObject, public IBasePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.bench.BenchPlugin")
    Q_INTERFACES(IBasePlugin)

public:
    bool Init() override { return true; }
    int GetPluginType() override { return 1; }
    QString GetCLSID() override { return QString(); }
    int GetVersion() override { return 1; }
    QString GetPluginName() override { return QStringLiteral("BenchPlugin"); }
    bool IsAllowRelease() override { return true; }
    bool QueryInterface(int, QObject**) override { return false; }
    void Release() override {}
    int GetLastError() override { return 0; }
    void OnDestroy() override {}
    void UnSDKRegisterEvent() override {}
};

#include "BenchPlugin.moc"
