// Message boxes through CommonUtils::ShowMessage and ShowMessageCustomize:
// each button's result code through a real click, the out-pointer that
// closes an open box, Escape refused and allowed, translated button texts,
// the icon mirrored for right-to-left languages, the dialog's parent, and
// the box itself (KwMessageBox).
#include "Change.h"
#include "CommonUtils.h"
#include "ExtendDialog.h"
#include "KwMessageBox.h"
#include "ShownText.h"
#include "LogCapture.h"
#include "MainFrame.h"
#include "MessageCall.h"
#include "MessageDriver.h"
#include "MessageFrame.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using MessageCall::button;
using MessageCall::kAccept;
using MessageCall::kFlags;
using MessageCall::kNo;
using MessageCall::kReject;
using MessageCall::showMessage;

// Button ids paired with their German texts. init() hands the table to the MessageFrame under
// "de-de", and germanButtonTexts expects the same three words, so a change here must be made there
// too.
const QList<QPair<QString, QString>> kGerman = {
    {kAccept, "Ja"}, {kNo, "Nein"}, {kReject, "Abbrechen"}};

// Brings both sides of a comparison to one pixel format, because QImage's == can report a
// difference for equal pictures stored in different formats.
QImage plain(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Searches all levels below the dialog and gives null if there is no box. The callers use the
// result at once, so the dialog must already hold its box.
KwMessageBox* boxOf(QDialog* dialog)
{
    return dialog->findChild<KwMessageBox*>();
}

// Sends a real press and release, so the button's clicked handlers have run when this returns.
// QVERIFY leaves only this helper when the id has no button: the failure is recorded, nothing is
// clicked, and the caller's callback goes on.
void click(QDialog* dialog, const char* id)
{
    QPushButton* b = button(dialog, id);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}
}

// The tests that open a dialog share one shape. The callback given to MessageDriver runs while the
// message call is still blocking, copies what it needs out of the live dialog and then ends it.
// The result is checked after run(), when the box is gone; a QVERIFY inside the callback would
// leave only the callback, not the test.
class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every data row, not once per test function, so each row starts with
    // a fresh frame.
    void init()
    {
        m_frame.reset(new MessageFrame({{QStringLiteral("de-de"), kGerman}}));
    }

    // Runs after a failed row as well. Resetting here matters because reset(new ...) in init()
    // builds the new frame before it deletes the old one; without this the two would overlap.
    void cleanup()
    {
        m_frame.reset();
    }

    // Two chromes by two functions by three buttons give 12 rows. The code must depend on the
    // button alone, not on the chrome or the function.
    void buttonResultCodes_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("customize");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("code");
        for (bool custom : {true, false}) {
            for (bool customize : {false, true}) {
                const char* chrome = custom ? "custom chrome" : "system chrome";
                const char* fn = customize ? "ShowMessageCustomize" : "ShowMessage";
                // addRow formats its name as printf does, giving for example "ShowMessage, custom
                // chrome, accept". In the three rows the id and its code belong together: the
                // reject code 0x400000 is also what a box ended without a click returns, so only
                // the other two prove that a click was seen.
                QTest::addRow("%s, %s, accept", fn, chrome) << custom << customize << kAccept << 0x400;
                QTest::addRow("%s, %s, no", fn, chrome) << custom << customize << kNo << 0x10000;
                QTest::addRow("%s, %s, reject", fn, chrome) << custom << customize << kReject << 0x400000;
            }
        }
    }

    void buttonResultCodes()
    {
        QFETCH(bool, custom);
        QFETCH(bool, customize);
        QFETCH(QString, id);
        QFETCH(int, code);
        MainFrame::setChrome(custom);
        // Starts as the opposite of the expected value, so the comparison below fails if the
        // callback never sets it.
        bool customChrome = !custom;
        QString text;
        MessageDriver driver([&](QDialog* dialog) {
            // The cast is unchecked and relies on the message functions creating an ExtendDialog;
            // outPointerClosesTheOpenBox verifies that with qobject_cast.
            customChrome = static_cast<ExtendDialog*>(dialog)->IsCusTitle();
            // Must be read before the click, since the box does not outlive the call that the
            // click ends.
            text = boxOf(dialog)->text();
            click(dialog, id.toLatin1().constData());
        });
        QCOMPARE(driver.run([&](QDialog** out) { return showMessage(out, customize); }), code);
        QVERIFY(!driver.timedOut);
        QVERIFY(driver.seen);
        QVERIFY(driver.shownModal);
        // Once the call has returned, the driver must not be left with a pointer to the deleted
        // dialog.
        QVERIFY(!driver.dialog);
        QCOMPARE(customChrome, custom);
        // The box shows the message with one space in front. textIsShownAsWritten expects the same
        // space before a text of its own.
        QCOMPARE(text, QStringLiteral(" Disconnect now?"));
    }

    // A message that quotes a name from outside shows it as written, in
    // the box and in the title bar.
    void textIsShownAsWritten_data()
    {
        QTest::addColumn<bool>("customize");
        QTest::newRow("ShowMessage") << false;
        QTest::newRow("ShowMessageCustomize") << true;
    }

    // The text holds bold, font and image tags. Taken as rich text the tags would vanish and
    // "PWNED" would stand there in red; taken as plain text every character stays. The text format
    // is therefore read together with the text, for the box and for the title label.
    void textIsShownAsWritten()
    {
        QFETCH(bool, customize);
        MainFrame::setChrome(true);
        const QString text = QStringLiteral("Remove <b><font color=red>PWNED</font></b><img src=missing.png>?");
        QString shown;
        QString title;
        MessageDriver driver([&](QDialog* dialog) {
            KwMessageBox* box = boxOf(dialog);
            shown = ShownText::read(box->text(), box->textFormat());
            // Without a title label the title stays empty and the last comparison fails. Only the
            // title is trimmed, so padding around it does not matter, while the box's leading
            // space is checked exactly.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Core_LabelTitle")))
                title = ShownText::read(label->text(), label->textFormat()).trimmed();
            click(dialog, kAccept);
        });
        // Both functions need the same signature for this choice to compile, so a parameter added
        // to one must be added to the other.
        auto fn = customize ? &CommonUtils::ShowMessageCustomize : &CommonUtils::ShowMessage;
        QCOMPARE(driver.run([&](QDialog** out) {
            return fn(QMessageBox::Question, nullptr, text, text, kAccept, kReject, kNo, false, kFlags, out,
                      QString(), true);
        }),
                 0x400);
        QCOMPARE(shown, QLatin1Char(' ') + text);
        QCOMPARE(title, text);
    }

    // No button from the ids: neither QMessageBox's own OK button nor an
    // end without any click counts as a button that was never created.
    void boxWithoutButtonsReturnsCancel_data()
    {
        QTest::addColumn<bool>("clickOwnButton");
        QTest::newRow("QMessageBox's own button") << true;
        QTest::newRow("closed without a click") << false;
    }

    void boxWithoutButtonsReturnsCancel()
    {
        QFETCH(bool, clickOwnButton);
        int buttons = 0;
        MessageDriver driver([&](QDialog* dialog) {
            // QMessageBox adds its own OK button when it is shown with none, which is why one
            // button is found although all three ids are empty.
            const QList<QPushButton*> own = boxOf(dialog)->findChildren<QPushButton*>();
            buttons = own.size();
            // If no button were there, the dialog would still be closed. The call then ends and
            // the count below reports the problem, instead of the box waiting for a click.
            if (clickOwnButton && !own.isEmpty())
                QTest::mouseClick(own.first(), Qt::LeftButton);
            else
                dialog->close();
        });
        const int code = driver.run([](QDialog** out) {
            return CommonUtils::ShowMessage(QMessageBox::Information, nullptr, "Title", "Text", "", "", "", false,
                                            kFlags, out, "", true);
        });
        QVERIFY(!driver.timedOut);
        QCOMPARE(buttons, 1);
        // Clicking the built-in OK also gives 0x400000: the result comes from the buttons made
        // from ids, and none of them was clicked.
        QCOMPARE(code, 0x400000);
    }

    // Only an accept button: the title bar's close button ends with 0x400000.
    void closedByTheTitleBarReturnsCancel()
    {
        MainFrame::setChrome(true);
        MessageDriver driver([](QDialog* dialog) {
            QToolButton* close = dialog->findChild<QToolButton*>(QStringLiteral("Core_ButtonClose"));
            QVERIFY(close);
            // A disabled button ignores mouse clicks, so this tells a greyed close button apart
            // from a click that had no effect.
            QVERIFY(close->isEnabled());
            QTest::mouseClick(close, Qt::LeftButton);
        });
        const int code = driver.run([](QDialog** out) {
            return CommonUtils::ShowMessage(QMessageBox::Information, nullptr, "Title", "Text", kAccept, "", "",
                                            false, kFlags, out, "", true);
        });
        QVERIFY(!driver.timedOut);
        QCOMPARE(code, 0x400000);
    }

    void outPointerClosesTheOpenBox_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("customize");
        QTest::addColumn<bool>("closable");
        QTest::newRow("ShowMessage, custom chrome") << true << false << true;
        // Not closable does not stop close() called from code: the holder of the out-pointer can
        // still end the box. The escape and Alt+F4 tests cover what the setting does refuse.
        QTest::newRow("ShowMessage, custom chrome, not closable") << true << false << false;
        QTest::newRow("ShowMessage, system chrome") << false << false << true;
        QTest::newRow("ShowMessageCustomize, custom chrome") << true << true << true;
    }

    // Closes the dialog from outside, with no button clicked, so each row must end with 0x400000.
    // Visibility is noted before close(), because closing hides the dialog.
    void outPointerClosesTheOpenBox()
    {
        QFETCH(bool, custom);
        QFETCH(bool, customize);
        QFETCH(bool, closable);
        MainFrame::setChrome(custom);
        bool wasShown = false;
        bool isExtendDialog = false;
        MessageDriver driver([&](QDialog* dialog) {
            wasShown = dialog->isVisible();
            isExtendDialog = qobject_cast<ExtendDialog*>(dialog);
            dialog->close();
        });
        const int code = driver.run([&](QDialog** out) { return showMessage(out, customize, nullptr, closable); });
        QVERIFY(!driver.timedOut);
        QVERIFY(wasShown);
        QVERIFY(isExtendDialog);
        QCOMPARE(driver.dialog, nullptr);
        QCOMPARE(code, 0x400000);
    }

    // The dialog goes with its parent while it runs: the call ends cleanly.
    void parentDestroyedWhileTheBoxRuns()
    {
        // On the heap because the callback deletes it. The delete takes the child dialog with it
        // while the message call is still on the stack below, so that call must not touch the
        // dialog afterwards.
        auto* parent = new QWidget;
        parent->show();
        MessageDriver driver([&](QDialog*) { delete parent; });
        // Uses ShowMessageCustomize, which takes the given widget as parent. ShowMessage gives the
        // dialog no parent for a plain window, as dialogParent shows, so there the dialog would
        // not go with it.
        const int code = driver.run([&](QDialog** out) { return showMessage(out, true, parent); });
        QVERIFY(!driver.timedOut);
        QVERIFY(driver.seen);
        QCOMPARE(driver.dialog, nullptr);
        QCOMPARE(code, 0x400000);
    }

    // Escape goes to the focused button and on up to the box and the dialog.
    void escape_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("customize");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("rejectClicked");
        QTest::addColumn<int>("code");
        // Refused: the dialog stays open, and the accept button then ends it.
        QTest::newRow("ShowMessage, custom chrome, closable") << true << false << true << true << true << 0x400000;
        QTest::newRow("ShowMessage, custom chrome, not closable") << true << false << false << false << false << 0x400;
        QTest::newRow("ShowMessage, system chrome, closable") << false << false << true << true << true << 0x400000;
        // A decorated dialog still rejects on Escape, without a button clicked.
        QTest::newRow("ShowMessage, system chrome, not closable")
            << false << false << false << true << false << 0x400000;
        // ShowMessageCustomize lets Escape through even when the box is not closable, and the
        // reject button is clicked. The title bar's close button is greyed all the same.
        QTest::newRow("ShowMessageCustomize, custom chrome, not closable")
            << true << true << false << true << true << 0x400000;
    }

    void escape()
    {
        QFETCH(bool, custom);
        QFETCH(bool, customize);
        QFETCH(bool, closable);
        QFETCH(bool, closes);
        QFETCH(bool, rejectClicked);
        QFETCH(int, code);
        MainFrame::setChrome(custom);
        bool stillOpen = false;
        bool closeGreyed = false;
        bool rejected = false;
        MessageDriver driver([&](QDialog* dialog) {
            QPushButton* reject = button(dialog, kReject);
            QVERIFY(reject);
            // The connection ends with the button, and the captured flag outlives it because the
            // test function waits for the call to return. The flag separates a clicked reject
            // button from a dialog that merely closed, as both return 0x400000.
            QObject::connect(reject, &QPushButton::clicked, [&] { rejected = true; });
            if (QToolButton* close = dialog->findChild<QToolButton*>(QStringLiteral("Core_ButtonClose")))
                closeGreyed = !close->isEnabled();
            // The no button holds the focus, since kNo is passed as the focus id below. A push
            // button does not use Escape, so the key travels up through its parents.
            QTest::keyClick(button(dialog, kNo), Qt::Key_Escape);
            // Reading the dialog after Escape works because the message call cannot return, and
            // delete it, before this callback does.
            stillOpen = dialog->isVisible();
            if (stillOpen)
                click(dialog, kAccept);
        });
        const int result = driver.run([&](QDialog** out) { return showMessage(out, customize, nullptr, closable, kNo); });
        QVERIFY(!driver.timedOut);
        QCOMPARE(stillOpen, !closes);
        QCOMPARE(rejected, rejectClicked);
        QCOMPARE(result, code);
        // System chrome has no such close button, so the flag stays false there. With custom
        // chrome it follows closable alone.
        QCOMPARE(closeGreyed, custom && !closable);
    }

    // A button clicked through its Alt shortcut ends a box that may not be
    // closed: only the window system's Alt+F4 is refused.
    void buttonThroughItsAltShortcut()
    {
        MainFrame::setChrome(true);
        MessageDriver driver([](QDialog* dialog) {
            // The ampersand makes Alt+Y the button's shortcut. Without it in the text the key
            // press below would do nothing.
            QCOMPARE(button(dialog, kAccept)->text(), QStringLiteral("&Yes"));
            // Shortcuts work in the active window.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Sent to the no button on purpose: accept can then be reached only through the
            // shortcut, not because it received the key itself.
            QTest::keyClick(button(dialog, kNo), Qt::Key_Y, Qt::AltModifier);
        });
        const int code = driver.run([](QDialog** out) { return showMessage(out, false, nullptr, false, kNo); });
        QVERIFY(!driver.timedOut);
        QCOMPARE(code, 0x400);
    }

    void germanButtonTexts()
    {
        // The language is global state and must be set before the call, which creates the buttons
        // with their texts.
        Change::SetLangName(QStringLiteral("de-de"));
        QStringList texts;
        MessageDriver driver([&](QDialog* dialog) {
            for (const char* id : {kAccept, kNo, kReject})
                texts << button(dialog, id)->text();
            dialog->close();
        });
        driver.run([](QDialog** out) { return showMessage(out); });
        // Put back before the first check, because a failing QVERIFY or QCOMPARE returns at once
        // and would leave the later tests in German.
        Change::SetLangName(QStringLiteral("en-us"));
        QVERIFY(!driver.timedOut);
        QCOMPARE(texts, QStringList({"Ja", "Nein", "Abbrechen"}));
    }

    void focusOnTheNamedButton_data()
    {
        QTest::addColumn<QString>("focusId");
        QTest::newRow("accept") << kAccept;
        QTest::newRow("no") << kNo;
        QTest::newRow("reject") << kReject;
    }

    void focusOnTheNamedButton()
    {
        QFETCH(QString, focusId);
        QWidget* focused = nullptr;
        QWidget* wanted = nullptr;
        MessageDriver driver([&](QDialog* dialog) {
            focused = dialog->focusWidget();
            // A button's object name is its id, so the wanted button is found by the same string
            // that asked for the focus.
            wanted = dialog->findChild<QPushButton*>(focusId);
            dialog->close();
        });
        driver.run([&](QDialog** out) { return showMessage(out, false, nullptr, true, focusId); });
        // Without this, a missing button and a missing focus would compare equal as two null
        // pointers. Both widgets are gone by now, so only their addresses are compared.
        QVERIFY(wanted);
        QCOMPARE(focused, wanted);
    }

    // The box and its dialog are deleted before the call returns, also when
    // one of the box's buttons holds the keyboard focus as it closes.
    void boxAndDialogDieWithTheCall_data()
    {
        // An empty clickId closes the dialog without a click, and an empty focusId asks for no
        // particular focus.
        QTest::addColumn<QString>("focusId");
        QTest::addColumn<QString>("clickId");
        QTest::newRow("focused button clicked") << QString(kAccept) << QString(kAccept);
        QTest::newRow("other button clicked") << QString(kNo) << QString(kReject);
        QTest::newRow("focused, closed without a click") << QString(kReject) << QString();
        QTest::newRow("no focus asked, closed") << QString() << QString();
    }

    void boxAndDialogDieWithTheCall()
    {
        QFETCH(QString, focusId);
        QFETCH(QString, clickId);
        // A QPointer turns null when its object is deleted, so it can be checked after the call,
        // where a plain pointer would dangle.
        QPointer<QDialog> dialogSeen;
        QPointer<KwMessageBox> boxSeen;
        QList<QPointer<QPushButton>> buttons;
        MessageDriver driver([&](QDialog* dialog) {
            dialogSeen = dialog;
            boxSeen = boxOf(dialog);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                buttons << b;
            if (clickId.isEmpty())
                dialog->close();
            else
                click(dialog, clickId.toLatin1().constData());
        });
        driver.run([&](QDialog** out) { return showMessage(out, false, nullptr, true, focusId); });
        QVERIFY(!driver.timedOut);
        QVERIFY(driver.seen);
        // With an empty list the loop at the end would pass without having checked anything.
        QVERIFY(!buttons.isEmpty());
        QVERIFY(!dialogSeen);
        QVERIFY(!boxSeen);
        for (const QPointer<QPushButton>& b : buttons)
            QVERIFY(!b);
    }

    // Arabic and Hebrew mirror the icon, with or without a region.
    void iconMirroredForRightToLeft_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("he") << "he" << true;
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("ar-sa") << "ar-sa" << true;
        QTest::newRow("he-il") << "he-il" << true;
        QTest::newRow("de-de") << "de-de" << false;
        QTest::newRow("en-us") << "en-us" << false;
        // "arn" also begins with "ar", so a test on the first two letters would mirror it wrongly.
        // The part before the hyphen has to match as a whole.
        QTest::newRow("arn-cl, not Arabic") << "arn-cl" << false;
    }

    void iconMirroredForRightToLeft()
    {
        QFETCH(QString, lang);
        QFETCH(bool, mirrored);
        // A plain QMessageBox supplies the upright icon in the running style, so no picture has to
        // be stored with the test.
        QMessageBox reference;
        reference.setIcon(QMessageBox::Question);
        const QImage upright = plain(reference.iconPixmap());
        QVERIFY(!upright.isNull());
        // Mirrors left to right only, not top to bottom.
        const QImage flipped = upright.mirrored(true, false);
        QVERIFY(flipped != upright);  // the comparison can tell them apart

        Change::SetLangName(lang);
        QImage shown;
        MessageDriver driver([&](QDialog* dialog) {
            shown = plain(boxOf(dialog)->iconPixmap());
            dialog->close();
        });
        driver.run([](QDialog** out) { return showMessage(out); });
        // Restored before the checks, for the same reason as in germanButtonTexts.
        Change::SetLangName(QStringLiteral("en-us"));
        QVERIFY(!driver.timedOut);
        QCOMPARE(shown, mirrored ? flipped : upright);
    }

    void dialogParent_data()
    {
        QTest::addColumn<bool>("customize");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("parent");
        // A window with a "miniplugin_subframedlg" child that holds a page.
        QTest::newRow("ShowMessage, page in the sub-frame") << false << "page" << "miniplugin_subframedlg";
        // ShowMessage uses the sub-frame only when it lies above the given widget. Given the
        // sub-frame itself it finds none, whereas ShowMessageCustomize keeps whatever widget it is
        // given.
        QTest::newRow("ShowMessage, the sub-frame itself") << false << "miniplugin_subframedlg" << "";
        QTest::newRow("ShowMessage, the window") << false << "window" << "";
        QTest::newRow("ShowMessageCustomize, the sub-frame itself")
            << true << "miniplugin_subframedlg" << "miniplugin_subframedlg";
        QTest::newRow("ShowMessageCustomize, page") << true << "page" << "page";
    }

    void dialogParent()
    {
        QFETCH(bool, customize);
        QFETCH(QString, given);
        QFETCH(QString, parent);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto* subFrame = new QWidget(&window);
        subFrame->setObjectName(QStringLiteral("miniplugin_subframedlg"));
        auto* page = new QWidget(subFrame);
        page->setObjectName(QStringLiteral("page"));
        // findChild looks only below the window and never returns the window itself, so that case
        // is chosen by hand.
        QWidget* start = given == QLatin1String("window") ? &window : window.findChild<QWidget*>(given);
        QVERIFY(start);
        // An empty name means no parent, so the start value must be something else to reveal a
        // callback that never ran.
        QString parentName = QStringLiteral("unseen");
        MessageDriver driver([&](QDialog* dialog) {
            parentName = dialog->parentWidget() ? dialog->parentWidget()->objectName() : QString();
            dialog->close();
        });
        driver.run([&](QDialog** out) { return showMessage(out, customize, start); });
        // Without a main window (the fixture has none) there is no parent.
        QCOMPARE(parentName, parent);
    }

    void modalAndSized_data()
    {
        QTest::addColumn<bool>("customize");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("ShowMessage") << false << true;
        QTest::newRow("ShowMessageCustomize") << true << false;
    }

    // Window-modal; ShowMessage fixes the size policy; the dialog follows the box's size.
    void modalAndSized()
    {
        QFETCH(bool, customize);
        QFETCH(bool, fixed);
        // The two sizes given here decide the expected difference between dialog and box at the
        // end of the test.
        MainFrame::setChrome(true, 3, 29);
        Qt::WindowModality modality = Qt::NonModal;
        QSizePolicy policy;
        QSize boxSize;
        QSize dialogSize;
        MessageDriver driver([&](QDialog* dialog) {
            modality = dialog->windowModality();
            policy = dialog->sizePolicy();
            boxSize = boxOf(dialog)->size();
            dialogSize = dialog->size();
            dialog->close();
        });
        driver.run([&](QDialog** out) { return showMessage(out, customize); });
        QVERIFY(driver.shownModal);
        QCOMPARE(modality, Qt::WindowModal);
        // A widget's own policy is Preferred.
        const QSizePolicy::Policy expected = fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred;
        QCOMPARE(policy.horizontalPolicy(), expected);
        QCOMPARE(policy.verticalPolicy(), expected);
        // The width grows by 3 on both sides, 6 in all, and the height by 29 plus 3, which is 32.
        // A box of 300 by 100 thus needs a dialog of 306 by 132.
        QCOMPARE(dialogSize, boxSize + QSize(6, 32));
    }

    void staysOnTop()
    {
        MainFrame::setChrome(true);
        // Must exist before the call, as the expected warning is logged while the dialog is being
        // set up.
        LogCapture log;
        Qt::WindowFlags boxFlags;
        Qt::WindowFlags dialogFlags;
        MessageDriver driver([&](QDialog* dialog) {
            boxFlags = boxOf(dialog)->windowFlags();
            dialogFlags = dialog->windowFlags();
            dialog->close();
        });
        driver.run([](QDialog** out) {
            return showMessage(out, false, nullptr, true, QString(), kFlags | Qt::WindowStaysOnTopHint);
        });
        // The box's flags are compared as a whole, so any additional window flag on it fails the
        // test. For the dialog only the stay-on-top bit is checked.
        QCOMPARE(boxFlags, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QVERIFY(dialogFlags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(log.has(QtWarningMsg, LogCapture::expect("%s, %s : Qt::WindowStaysOnTopHint set",
                                                         "src/core/ExtendDialog/ExtendDialog", "setWindowFlags")));
    }

    void addButtonWithoutBoxOrId()
    {
        QMessageBox box;
        // A null box or an empty id gives a null result. The second call has a box but no id, so
        // the check that follows proves that nothing was added to it.
        QVERIFY(!CommonUtils::addMessageboxButton(kAccept, "", QMessageBox::YesRole, nullptr));
        QVERIFY(!CommonUtils::addMessageboxButton("", "", QMessageBox::YesRole, &box));
        QVERIFY(box.buttons().isEmpty());
        QPushButton* b = CommonUtils::addMessageboxButton(kNo, "", QMessageBox::NoRole, &box);
        QVERIFY(b);
        QCOMPARE(box.buttonRole(b), QMessageBox::NoRole);
        // The text argument was empty, so the label comes from the id, in the current language.
        QCOMPARE(b->text(), QStringLiteral("No"));
    }

    // The box on its own: Escape clicks its escape button only when allowed.
    void boxEscape_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }

    void boxEscape()
    {
        QFETCH(bool, allowed);
        KwMessageBox box;
        QVERIFY(box.isEscapeAllowed());
        // As the only button with the reject role, this one becomes QMessageBox's escape button.
        // The YesRole button beside it does not compete.
        QPushButton* reject = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.addButton(QStringLiteral("OK"), QMessageBox::YesRole);
        box.setEscapeAllowed(allowed);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy clicked(reject, &QPushButton::clicked);
        // Built by hand and sent directly so that its accepted state can be read afterwards. A
        // refused Escape must come back ignored, which would let it travel on to a parent such as
        // the dialog.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
        QCOMPARE(clicked.count(), allowed ? 1 : 0);
        QCOMPARE(escape.isAccepted(), allowed);
        // Other keys still reach QMessageBox: Enter clicks the focused button.
        box.setEscapeAllowed(false);
        reject->setFocus();
        QTest::keyClick(reject, Qt::Key_Space);
        // The spy keeps counting from before: the new click makes 1 into 2 when Escape was
        // allowed, and 0 into 1 when it was refused.
        QCOMPARE(clicked.count(), allowed ? 2 : 1);
    }

    void boxReportsItsSize()
    {
        KwMessageBox box;
        box.setText(QStringLiteral("Text"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Created after the box is shown, so sizes reported during showing are not counted.
        QSignalSpy sized(&box, &KwMessageBox::changeSize);
        box.setFixedSize(321, 123);
        QVERIFY(!sized.isEmpty());
        // A resize may be reported more than once, so only the last size counts. The check above
        // makes sure there is a last one.
        QCOMPARE(sized.last().at(0).toSize(), QSize(321, 123));
    }

private:
    // Holds a frame only between init() and cleanup().
    std::unique_ptr<MessageFrame> m_frame;
};

// Creates the QApplication that the widgets need and runs the private slots. Because the class is
// declared in a source file, its moc output has to be included after it.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
