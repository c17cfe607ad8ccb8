#include "ProfileDialog.h"

#include "Change.h"
#include "ExtendDialog.h"
#include "ProfilePane.h"
#include "ProfileStore.h"

QPointer<ExtendDialog> ProfileDialog::s_pDialog;

void ProfileDialog::open(QWidget* parent, ProfileStore* store, const NetConnectProfile& profile,
                         bool keepInSettings, const QString& origin)
{
    if (s_pDialog) {
        s_pDialog->raise();
        s_pDialog->activateWindow();
        return;
    }
    auto* dialog = new ExtendDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, WIDGET_NORMAL);
    dialog->setObjectName(QStringLiteral("ProfileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* pane = new ProfilePane(profile, keepInSettings, origin);
    dialog->AddMainWidget(pane);
    pane->resize(pane->sizeHint().expandedTo(QSize(380, 0)));
    dialog->changeSize(pane->size());
    dialog->setWindowTitle(Change::tr(QStringLiteral("IDS_NETCONNECT_TITLE"), QStringLiteral("NetConnectSetting")));
    QObject::connect(pane, &ProfilePane::saved, dialog, [store, pane, dialog] {
        store->save(pane->profile(), pane->keepInSettings());
        dialog->close();
    });
    QObject::connect(pane, &ProfilePane::cancelled, dialog, &QWidget::close);
    // Escape rejects the dialog, which only hides it: it closes as from Cancel.
    QObject::connect(dialog, &QDialog::rejected, dialog, &QWidget::close);
    dialog->setWindowModality(Qt::WindowModal);
    s_pDialog = dialog;
    dialog->show();
}
