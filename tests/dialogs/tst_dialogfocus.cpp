// The keyboard after a dialog goes, on an X server with no window manager,
// which gives nobody the focus back: the dialog that had it hands it to the
// window it belongs to, on both chrome paths; one hidden while another window
// has the keyboard leaves it there.
#include "ExtendDialog.h"
#include "MainFrame.h"
#include "MessageFrame.h"
#include "RealX.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {
// Generous bound: a window that never gets the keyboard fails, never hangs.
const int kWaitMs = 10000;
const Qt::WindowFlags kCloseFlags = Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A top-level window that has the keyboard, in Qt and in the server.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, kWaitMs) && RealX::waitFocused(window->winId(), kWaitMs);
}

std::unique_ptr<QWidget> shownWindow(const QString& title)
{
    std::unique_ptr<QWidget> window(new QWidget);
    window->setWindowTitle(title);
    window->resize(400, 300);
    window->show();
    return window;
}
}

class TestDialogFocus : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_frame.reset(new MessageFrame);
    }

    void cleanup()
    {
        m_frame.reset();
    }

    void escapeHandsTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::newRow("custom chrome") << true;
        QTest::newRow("system chrome") << false;
    }

    // As the About box: window-modal over its owner, closed with Escape.
    void escapeHandsTheKeyboardBack()
    {
        QFETCH(bool, custom);
        MainFrame::setChrome(custom);
        const std::unique_ptr<QWidget> owner = shownWindow(QStringLiteral("owner"));
        QVERIFY(activate(owner.get()));
        auto* dialog = new ExtendDialog(owner.get(), kCloseFlags, WIDGET_MESSAGEBOX);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->resize(200, 100);
        dialog->show();
        QVERIFY(activate(dialog));
        const QPointer<QWidget> shown(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), kWaitMs);
        QVERIFY(RealX::waitFocused(owner->winId(), kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), owner.get(), kWaitMs);
    }

    // The user went on in another window before the dialog was hidden.
    void hidingLeavesAnotherWindowActive()
    {
        MainFrame::setChrome(true);
        const std::unique_ptr<QWidget> owner = shownWindow(QStringLiteral("owner"));
        ExtendDialog dialog(owner.get(), kCloseFlags, WIDGET_MESSAGEBOX);
        dialog.resize(200, 100);
        dialog.show();
        QVERIFY(activate(&dialog));
        const std::unique_ptr<QWidget> other = shownWindow(QStringLiteral("other"));
        QVERIFY(activate(other.get()));
        dialog.hide();
        // With no window manager, an activation of the owner would have set
        // the server's focus before hide() returned (Qt waits for the server).
        QVERIFY(RealX::waitFocused(other->winId(), kWaitMs));
        QCOMPARE(QApplication::activeWindow(), other.get());
    }

private:
    std::unique_ptr<MessageFrame> m_frame;
};

QTEST_MAIN(TestDialogFocus)
#include "tst_dialogfocus.moc"
