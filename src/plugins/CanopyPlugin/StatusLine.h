// The main window's status bar: the modem, its signal quality (bars) and
// access technology, the network the SIM is registered with (named from the
// operator list) and whether at home or roaming, the connection profile and
// how the connection stands, and its speed while connected.
#ifndef CANOPY_STATUSLINE_H
#define CANOPY_STATUSLINE_H

#include <QStatusBar>

class FittedLabel;
class SignalField;

class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Before the device step has ended.
    void setDetecting();
    // The model of the modem in use, empty for none; how many modems are
    // present is read from the device-service SDK.
    void setDevice(const QString& model);
    // Lays the fields out and paints them now, rather than once the event
    // loop comes to it.
    void drawNow();
    // Reads the registered network from the device-service SDK.
    void updateNetwork();
    // The modem's signal quality (0-100, negative while unknown), access
    // technology and registration (the SDK's DVKT_TECH_..., DVKT_REG_...).
    void setModemStatus(int signal, int technology, int registration);
    // The active connection profile, empty while no subscription type is chosen.
    void setProfile(const QString& profile);
    // How the connection stands, as the connection control says it.
    void setConnection(const QString& text);
    // The name shown for the network, empty when there is none.
    QString networkName() const { return m_strNetworkName; }
    void retranslate();

public slots:
    // The connection's speed (the traffic plug-in's text), empty to hide it.
    void setTraffic(const QString& text);

private:
    void showDevice();
    void showNetwork();
    void showModemStatus();
    void showProfile();
    void showConnection();

    FittedLabel* m_pDevice;
    SignalField* m_pSignal;
    FittedLabel* m_pTechnology;
    FittedLabel* m_pNetwork;
    FittedLabel* m_pRegistration;
    FittedLabel* m_pProfile;
    FittedLabel* m_pConnection;
    FittedLabel* m_pTraffic;
    bool m_bDetecting = true;
    QString m_strDevice;
    int m_nDevices = 0;
    QString m_strMcc;
    QString m_strMnc;
    QString m_strNetworkName;
    int m_nSignal = -1;
    int m_nTechnology = 0;
    int m_nRegistration = 0;
    QString m_strProfile;
    QString m_strConnection;
};

#endif
