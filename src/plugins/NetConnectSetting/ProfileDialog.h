// The profile page in a frameless dialog over the main window, one at a
// time; Save keeps the profile in the profile store.
#ifndef CANOPY_PROFILEDIALOG_H
#define CANOPY_PROFILEDIALOG_H

#include "ExtendDialog.h"
#include "INetConnectSetting.h"

#include <QPointer>

class ProfileStore;
class QWidget;

class ProfileDialog {
public:
    // origin as ProfilePane takes it.
    static void open(QWidget* parent, ProfileStore* store, const NetConnectProfile& profile, bool keepInSettings,
                     const QString& origin);
    static ExtendDialog* current() { return s_pDialog; }

private:
    static QPointer<ExtendDialog> s_pDialog;
};

#endif
