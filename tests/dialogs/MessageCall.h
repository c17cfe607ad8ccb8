// The message box the dialog tests show: CommonUtils::ShowMessage or
// ShowMessageCustomize with the question "Disconnect now?" and three
// buttons whose ids the main frame's language file translates.
#ifndef CANOPY_TEST_MESSAGECALL_H
#define CANOPY_TEST_MESSAGECALL_H

#include <QList>
#include <QPair>
#include <QString>
#include <Qt>

class QDialog;
class QPushButton;
class QWidget;

namespace MessageCall {

extern const char kAccept[];
extern const char kNo[];
extern const char kReject[];
extern const Qt::WindowFlags kFlags;

// The English texts of the three ids, as the language file holds them.
const QList<QPair<QString, QString>>& english();

int showMessage(QDialog** out, bool customize = false, QWidget* parent = nullptr, bool closable = true,
                const QString& focusId = QString(), Qt::WindowFlags flags = kFlags);

// The box's button with that id, null when there is none.
QPushButton* button(QDialog* dialog, const char* id);

}

#endif
