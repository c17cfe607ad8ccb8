// The main window's connection: Connect and Disconnect through the
// device-service SDK with the active profile of the connection-settings
// plug-in, and how the connection stands, as the status bar and the
// commands show it. The SDK's connection and device events (on its own
// thread) are followed on the GUI thread; the connected time counts while
// the connection is up.
#ifndef CANOPY_CONNECTIONCONTROL_H
#define CANOPY_CONNECTIONCONTROL_H

#include "sdk.h"

#include <QObject>
#include <QString>

class QTimer;

class ConnectionControl : public QObject {
    Q_OBJECT

public:
    explicit ConnectionControl(QObject* parent = nullptr);
    ~ConnectionControl() override;

    // NetworkManager is needed and not there: nothing can connect.
    bool needsService() const { return m_status.mode == DVKT_NET_NO_SERVICE; }
    // Activating or activated: the command to offer is Disconnect.
    bool isUp() const;
    // Starts connecting with the active profile; false, with the failure
    // shown, when there is no profile with an APN or the SDK refuses.
    bool connectNow();
    void disconnectNow();
    // The status bar's text, in the current language.
    QString statusText() const;
    // The sentence for a failure reason (DVKT_NET_REASON_*); error is
    // NetworkManager's own words for a refused request, shown as given.
    static QString reasonSentence(int reason, const QString& error);

signals:
    // The state or the service's presence changed.
    void changed();
    // Another second of the connected time.
    void timeChanged();
    // A connection could not be made or was lost: the sentence to show.
    void failed(const QString& sentence);

private slots:
    void refresh();

private:
    static bool onEvent(int enNotifyType, void* data);
    static QString elapsed(qint64 sinceMs);
    bool isFailure(int before) const;

    DVKT_NET_STATUS m_status;
    QString m_strFailure;  // the last failure's sentence, until the next connect
    QTimer* m_pClock;
};

#endif
