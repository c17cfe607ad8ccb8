// The main window's view of the modem's status, read from the device-service
// SDK whenever the device manager tells of a change: the signal quality as
// bars on the toolbar's connect button and in the status bar (while the
// modem tells it), the access
// technology and the registration in the status bar, and the SIM's unlock
// dialog while the SIM asks for its PIN or PUK. A dialog the user cancelled
// comes back only when the SIM asks for another code, or for it again later.
#ifndef CANOPY_MODEMSTATUS_H
#define CANOPY_MODEMSTATUS_H

#include <QObject>
#include <QPointer>

#include "SimPinPane.h"

class ExtendDialog;
class StatusLine;
class ToolBarPane;
class QWidget;

class ModemStatus : public QObject {
    Q_OBJECT

public:
    // The command whose button shows the signal.
    static const char kSignalCommand[];

    ModemStatus(QWidget* window, StatusLine* status, ToolBarPane* toolBar);
    ~ModemStatus() override;

    void retranslate();

public slots:
    // Reads the status afresh and shows it.
    void refresh();

private:
    void showSignal();
    void followLock(int lock, int retries);
    void openUnlock(int lock, int retries);
    void closeUnlock();

    QWidget* m_pWindow;
    StatusLine* m_pStatus;
    ToolBarPane* m_pToolBar;
    QPointer<ExtendDialog> m_pDialog;
    QPointer<SimPinPane> m_pPane;
    int m_nSignal = -1;
    int m_nDeclinedLock = 0;  // the lock whose dialog the user closed
};

#endif
