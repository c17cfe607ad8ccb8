// Message boxes: a modal ExtendDialog holding a KwMessageBox, with buttons
// translated from the main frame's language file and a fixed result code
// per button.
#include "CommonUtils.h"

#include "Change.h"
#include "ExtendDialog.h"
#include "KwMessageBox.h"
#include "SubFrame.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
// Both public message functions choose a parent, pack their arguments and leave the rest to
// runMessage. That function builds a dialog around a message box, adds the translated buttons,
// blocks in a nested event loop and turns the clicked button into a result code. Other code runs
// during that loop, so the dialog may be gone when it returns, and the clean-up depends on
// checking this first.
const char kTextPlugin[] = "CanopyPlugin";

struct MessageArgs {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QString acceptId;
    QString rejectId;
    QString noId;
    bool beep;
    Qt::WindowFlags flags;
    // May be null. Otherwise it is written before and after the dialog runs, so the pointer it
    // refers to must outlive the call.
    QDialog** dialogOut;
    QString focusId;
    bool closable;
};

// How the two message functions differ beyond the parent they choose.
struct MessageVariant {
    // A box that may not be closed still lets QMessageBox handle Escape.
    bool boxKeepsEscape;
    bool fixedSizePolicy;
};

// Arabic and Hebrew, with or without a region ("ar", "ar-sa", "he-il").
bool isRightToLeftLanguage(const QString& lang)
{
    // Cuts at the first hyphen, then at the first underscore, so "ar_SA" and "ar-SA" both give
    // "ar". Comparing the whole primary part keeps out longer codes that merely begin with these
    // letters.
    const QString primary = lang.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    return primary == QLatin1String("ar") || primary == QLatin1String("he");
}

void mirrorIcon(QMessageBox* box)
{
    const QPixmap icon = box->iconPixmap();
    if (icon.isNull())
        return;
    QPixmap mirrored = QPixmap::fromImage(icon.toImage().mirrored(true, false));
    // Keeps the logical size: an icon 64 pixels wide with a ratio of 2 must still take up 32
    // units.
    mirrored.setDevicePixelRatio(icon.devicePixelRatio());
    box->setIconPixmap(mirrored);
}

int runMessage(QWidget* dialogParent, const MessageArgs& a, const MessageVariant& variant)
{
    auto* dialog = new ExtendDialog(dialogParent, a.flags, WIDGET_MESSAGEBOX);
    // The dialog dies with its parent, or by a caller holding it, while it runs.
    QPointer<ExtendDialog> alive(dialog);
    if (a.dialogOut)
        *a.dialogOut = dialog;

    auto* box = new KwMessageBox(dialog);
    dialog->AddMainWidget(box);
    dialog->setWindowFlags(a.flags);
    if (!a.closable) {
        dialog->EnableCloseButton(false);
        if (!variant.boxKeepsEscape)
            box->setEscapeAllowed(false);
    }
    Qt::WindowFlags boxFlags = Qt::FramelessWindowHint;
    if (a.flags.testFlag(Qt::WindowStaysOnTopHint))
        boxFlags |= Qt::WindowStaysOnTopHint;
    box->setWindowFlags(boxFlags);

    dialog->setWindowTitle(a.title);
    box->setIcon(a.icon);
    if (isRightToLeftLanguage(Change::GetLangName()))
        mirrorIcon(box);
    // A message may quote a device's or a file's name: plain text, so that
    // nothing in it is taken for markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QLatin1Char(' ') + a.text);
    if (a.beep)
        QApplication::beep();

    QPushButton* accept = CommonUtils::addMessageboxButton(a.acceptId, a.focusId, QMessageBox::YesRole, box);
    QPushButton* no = CommonUtils::addMessageboxButton(a.noId, a.focusId, QMessageBox::NoRole, box);
    CommonUtils::addMessageboxButton(a.rejectId, a.focusId, QMessageBox::RejectRole, box);

    QObject::connect(box, &KwMessageBox::changeSize, dialog, &ExtendDialog::changeSize);
    QObject::connect(box, &QMessageBox::buttonClicked, dialog, &QWidget::close);
    dialog->setWindowModality(Qt::WindowModal);
    if (variant.fixedSizePolicy)
        dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dialog->exec();

    if (a.dialogOut)
        *a.dialogOut = nullptr;
    if (!alive)
        return QMessageBox::Cancel;
    const QAbstractButton* clicked = box->clickedButton();
    int code = QMessageBox::Cancel;
    if (clicked && clicked == accept)
        code = QMessageBox::Ok;
    else if (clicked && clicked == no)
        code = QMessageBox::No;
    // The dialog owns the box: deleting it deletes the box first, from the
    // top down. Deleting the box on its own, while one of its buttons still
    // held the keyboard focus inside the living dialog, made Qt 6 send that
    // button a focus-out from within the box's destructor, whose default
    // button search then walked the box's half-deleted children.
    delete dialog;
    return code;
}
}

QPushButton* CommonUtils::addMessageboxButton(QString textId, QString focusId, QMessageBox::ButtonRole role,
                                              QMessageBox* box)
{
    if (!box || textId.isEmpty())
        return nullptr;
    QPushButton* button = box->addButton(Change::tr(textId, QLatin1String(kTextPlugin)), role);
    if (!button)
        return nullptr;
    // The text id stays the same in every language, unlike the caption.
    button->setObjectName(textId);
    if (!focusId.isEmpty() && focusId == textId)
        button->setFocus(Qt::OtherFocusReason);
    return button;
}

int CommonUtils::ShowMessage(QMessageBox::Icon icon, QWidget* parent, QString title, QString text, QString acceptId,
                             QString rejectId, QString noId, bool beep, Qt::WindowFlags flags, QDialog** dialogOut,
                             QString focusId, bool closable)
{
    // The given widget itself is never the sub-frame, only its ancestors.
    QWidget* dialogParent = parent ? subFrameAncestor(parent) : nullptr;
    if (!dialogParent)
        dialogParent = GetMainWindow();
    const MessageArgs args{icon, title, text, acceptId, rejectId, noId, beep, flags, dialogOut, focusId, closable};
    // The two values mean that Escape is turned off in a box that is not closable, and that the
    // dialog gets a fixed size policy.
    return runMessage(dialogParent, args, MessageVariant{false, true});
}

int CommonUtils::ShowMessageCustomize(QMessageBox::Icon icon, QWidget* parent, QString title, QString text,
                                      QString acceptId, QString rejectId, QString noId, bool beep,
                                      Qt::WindowFlags flags, QDialog** dialogOut, QString focusId, bool closable)
{
    QWidget* dialogParent = parent ? parent : GetMainWindow();
    const MessageArgs args{icon, title, text, acceptId, rejectId, noId, beep, flags, dialogOut, focusId, closable};
    return runMessage(dialogParent, args, MessageVariant{true, false});
}
