// The balance page: a code to send (the operator's usual codes proposed,
// any other typed), the network's answer as plain text, an answer of the
// user's when the network asks for one, and the end of the session; what
// went wrong as a sentence. The requests run in the SDK; the page follows
// the session through the device manager's ussdChanged().
#ifndef CANOPY_USSDPAGE_H
#define CANOPY_USSDPAGE_H

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class UssdPage : public QWidget {
    Q_OBJECT

public:
    explicit UssdPage(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void refresh();
    void proposeCodes();
    void initiate();
    void respond();
    void cancel();

private:
    void follow();
    void retranslate();
    void refused(long status);

    QLabel* m_pCodeLabel;
    QComboBox* m_pCode;
    QPushButton* m_pSend;
    QPlainTextEdit* m_pAnswer;
    QLabel* m_pReplyLabel;
    QLineEdit* m_pReply;
    QPushButton* m_pRespond;
    QPushButton* m_pCancel;
    QLabel* m_pStatus;
    const char* m_pStatusId = nullptr;
};

#endif
