// The traffic plug-in: a UI plug-in (type 0) whose page shows the
// connection's traffic (TrafficPage) and whose service gives the status bar
// the current speed (ITraffic). It looks at the counters of the
// connection's interface once a second, page shown or not; the interface is
// the setting "Interface" of section "Traffic" (wwan0 when not set), read
// when a connection comes up.
#ifndef CANOPY_TRAFFICPLUGIN_H
#define CANOPY_TRAFFICPLUGIN_H

#include "ITraffic.h"
#include "PagePlugin.h"
#include "TrafficMeter.h"

#include <QObject>

class QTimer;
class TrafficPage;

class TrafficService : public QObject, public ITraffic {
    Q_OBJECT
    Q_INTERFACES(ITraffic)

public:
    explicit TrafficService(QObject* parent);
    QString SpeedLine() override { return m_strLine; }
    void SetLine(const QString& line);

signals:
    void speedChanged(const QString& line);

private:
    QString m_strLine;
};

class TrafficPlugin : public PagePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IUIPlugin")
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    static const char kClsid[];

    TrafficPlugin();

protected:
    QWidget* createPage(QWidget* parent) override;
    bool initPage() override;
    void aboutToShow() override;
    void stopPage() override;

private slots:
    void tick();

private:
    static bool connected();
    TrafficPage* trafficPage() const;
    void setLimit(quint64 bytes);
    void warnIfDue();

    TrafficMeter m_meter;
    QString m_strInterface;
    TrafficService* m_pService;
    QTimer* m_pTimer;
    bool m_bWarning = false;  // the limit's box is open
};

#endif
