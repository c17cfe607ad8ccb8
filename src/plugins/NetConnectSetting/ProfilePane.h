// The profile page: the connection profile's APN, user name, password and
// IP version, and whether the password may be kept in the settings file
// when the desktop has no Secret Service. Shown in a frameless dialog;
// every field has a label with a mnemonic and a name for screen readers.
#ifndef CANOPY_PROFILEPANE_H
#define CANOPY_PROFILEPANE_H

#include "INetConnectSetting.h"

#include <QLineEdit>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;

class ProfilePane : public QWidget {
    Q_OBJECT

public:
    // origin says where the shown values come from (saved, or proposed from
    // the provider database for that provider); plain text.
    ProfilePane(const NetConnectProfile& profile, bool keepInSettings, const QString& origin,
                QWidget* parent = nullptr);

    NetConnectProfile profile() const;
    bool keepInSettings() const;

signals:
    void saved();
    void cancelled();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* addLine(const char* objectName, QLineEdit::EchoMode mode = QLineEdit::Normal);
    void retranslate();
    void updateSave();

    QString m_strName;
    QString m_strOrigin;
    QFormLayout* m_pForm;
    QLabel* m_pOrigin;
    QLineEdit* m_pApn;
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
    QComboBox* m_pIpType;
    QCheckBox* m_pKeep;
    QDialogButtonBox* m_pButtons;
};

#endif
