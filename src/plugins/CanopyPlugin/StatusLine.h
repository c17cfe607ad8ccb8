// The main window's status bar: the modem, the network the SIM is registered
// with (named from the operator list), the connection profile and how the
// connection stands.
#ifndef CANOPY_STATUSLINE_H
#define CANOPY_STATUSLINE_H

#include <QStatusBar>

class FittedLabel;

class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Before the device step has ended.
    void setDetecting();
    // The model of the modem in use, empty for none; how many modems are
    // present is read from the device-service SDK.
    void setDevice(const QString& model);
    // Reads the registered network from the device-service SDK.
    void updateNetwork();
    // The active connection profile, empty while no subscription type is chosen.
    void setProfile(const QString& profile);
    // How the connection stands, as the connection control says it.
    void setConnection(const QString& text);
    // The name shown for the network, empty when there is none.
    QString networkName() const { return m_strNetworkName; }
    void retranslate();

private:
    void showDevice();
    void showNetwork();
    void showProfile();
    void showConnection();

    FittedLabel* m_pDevice;
    FittedLabel* m_pNetwork;
    FittedLabel* m_pProfile;
    FittedLabel* m_pConnection;
    bool m_bDetecting = true;
    QString m_strDevice;
    int m_nDevices = 0;
    QString m_strMcc;
    QString m_strMnc;
    QString m_strNetworkName;
    QString m_strProfile;
    QString m_strConnection;
};

#endif
