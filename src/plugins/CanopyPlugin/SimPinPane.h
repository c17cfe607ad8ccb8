// The content of the SIM's unlock dialog: asks for the PIN (4 to 8 digits,
// masked), or for the PUK (8 digits) and a new PIN once the SIM wants the
// PUK, with the tries left, and gives them to the SIM through the SDK. A
// refused code says how many tries remain. While the SIM checks a code the
// pane says so and takes no other: the try runs off the GUI thread
// (SimUnlockCall). The codes are never logged or kept: the entries are
// emptied and the bytes overwritten after each try.
#ifndef CANOPY_SIMPINPANE_H
#define CANOPY_SIMPINPANE_H

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class SimUnlockCall;

class SimPinPane : public QWidget {
    Q_OBJECT

public:
    explicit SimPinPane(QWidget* parent = nullptr);
    ~SimPinPane() override;

    // The lock the SIM reports (DVKT_LOCK_SIM_PIN or DVKT_LOCK_SIM_PUK)
    // and the tries left for its code (negative while unknown).
    void setLock(int lock, int retries);
    int lock() const { return m_nLock; }

signals:
    // The SIM took the code.
    void unlocked();
    void cancelled();
    // The texts changed (another code asked for, an error shown): the
    // dialog fits itself to the new size hint.
    void textsChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void submit();
    void send();
    void showAnswer(long status);
    void showChecking();
    void retranslate();
    void clearEntries();
    bool entriesValid() const;

    QLabel* m_pPrompt;
    QLabel* m_pTries;
    QLabel* m_pCodeLabel;
    QLineEdit* m_pCode;
    QLabel* m_pNewPinLabel;
    QLineEdit* m_pNewPin;
    QLabel* m_pError;
    QLabel* m_pChecking;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    int m_nLock;
    int m_nRetries = -1;
    QString m_strErrorId;  // the text id of the error shown, empty for none
    SimUnlockCall* m_pCall = nullptr;  // the try the SIM checks, owned
};

#endif
