/*
 * Picks one of two message functions and calls it with a fixed question, title and button ids, so
 * a test varies only parent, flags, focus id and closability. The same ids key the texts and serve
 * as object names when button() searches the box.
 */
#include "MessageCall.h"

#include "CommonUtils.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace MessageCall {

const char kAccept[] = "IDS_TEST_ACCEPT";
const char kNo[] = "IDS_TEST_NO";
const char kReject[] = "IDS_TEST_REJECT";
const Qt::WindowFlags kFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

const QList<QPair<QString, QString>>& english()
{
    static const QList<QPair<QString, QString>> texts = {
        {kAccept, "&amp;Yes"}, {kNo, "No"}, {kReject, "Cancel"}};
    return texts;
}

int showMessage(QDialog** out, bool customize, QWidget* parent, bool closable, const QString& focusId,
                Qt::WindowFlags flags)
{
    auto fn = customize ? &CommonUtils::ShowMessageCustomize : &CommonUtils::ShowMessage;
    // The ids go in as accept, reject, no, which is not the order english() lists them in.
    return fn(QMessageBox::Question, parent, QStringLiteral("Title"), QStringLiteral("Disconnect now?"), kAccept,
              kReject, kNo, false, flags, out, focusId, closable);
}

QPushButton* button(QDialog* dialog, const char* id)
{
    return dialog->findChild<QPushButton*>(QLatin1String(id));
}

}
