// The subscription-type panel (prepaid, postpaid, business) and what the
// user's choice sets in motion.
#ifndef CANOPY_SELECTIONUISERVICE_H
#define CANOPY_SELECTIONUISERVICE_H

#include "ITierpick.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

class SelectionUIService : public QObject, public ITierpick {
    Q_OBJECT
    Q_INTERFACES(ITierpick)

public:
    static SelectionUIService* instance();
    // The service if it exists; never creates it.
    static SelectionUIService* existing();
    static void Destroy();

    bool Init();
    bool ShowWindow(QWidget* parent, QRect& rect);
    void Hide();
    void FitSize(QRect& rect);
    int DoModal();
    int Notify(unsigned int, unsigned int, unsigned int);
    QString tr(QString id);
    // The panel's texts again, in the current language.
    void Retranslate();
    QString GetUserdataPath();

public slots:
    void onUserSelectsOK();

protected:
    // The prompt's alignment follows its layout direction.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionUIService();
    ~SelectionUIService() override;
    void recordChoice(QObject* netConnect);
    void alignPrompt();

    // Guarded: once embedded, the panel may die with its window first.
    QPointer<QWidget> m_pMainWidget;
    QPointer<QVBoxLayout> m_pVLayout;
    QPointer<QHBoxLayout> m_pButtonRow;
    QPointer<QLabel> m_pPrompt;
    QPointer<QRadioButton> m_pPrepaid;
    QPointer<QRadioButton> m_pPostpaid;
    QPointer<QRadioButton> m_pBusiness;
    QPointer<QPushButton> m_pOkButton;

    static SelectionUIService* m_pInstance;
};

#endif
