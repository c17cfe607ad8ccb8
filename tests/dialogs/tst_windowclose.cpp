// Message boxes under a real window manager (openbox, see canopy_test's WM):
// Alt+F4 typed as real X key events goes to the window manager, which asks
// the focused box to close. A box that may not be closed stays open; one
// that may be closed ends with the code of no button clicked.
#include "MainFrame.h"
#include "MessageCall.h"
#include "MessageDriver.h"
#include "MessageFrame.h"
#include "RealX.h"

#include <QEvent>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
using MessageCall::kAccept;

// Counts the close requests that come from the window system.
class CloseRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close && e->spontaneous())
            ++count;
        return false;
    }
};
}

class TestWindowClose : public QObject {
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

    // A box left open is then ended by its accept button.
    void altF4_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("customize");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<int>("code");
        QTest::newRow("ShowMessage, custom chrome, closable") << true << false << true << false << 0x400000;
        QTest::newRow("ShowMessage, custom chrome, not closable") << true << false << false << true << 0x400;
        QTest::newRow("ShowMessageCustomize, custom chrome, not closable") << true << true << false << true << 0x400;
        // Without custom chrome there is no close button to disable.
        QTest::newRow("ShowMessage, system chrome, not closable") << false << false << false << false << 0x400000;
    }

    void altF4()
    {
        QFETCH(bool, custom);
        QFETCH(bool, customize);
        QFETCH(bool, closable);
        QFETCH(bool, staysOpen);
        QFETCH(int, code);
        MainFrame::setChrome(custom);
        CloseRequests requests;
        bool focused = false;
        bool stillOpen = false;
        MessageDriver driver([&](QDialog* dialog) {
            dialog->installEventFilter(&requests);
            const WId window = dialog->winId();
            focused = RealX::waitViewable(window) && RealX::waitFocused(window);
            if (!focused || !RealX::key(QStringLiteral("alt+F4")))
                return;
            // The window manager's request has arrived and was answered.
            if (!QTest::qWaitFor([&] { return requests.count > 0; }, 10000))
                return;
            stillOpen = dialog->isVisible() && RealX::isViewable(window);
            // Ended through its accept button: what is tested is the close
            // request, and a click faked in the server can be taken by the
            // window manager while it still handles the Alt+F4.
            if (stillOpen)
                QMetaObject::invokeMethod(MessageCall::button(dialog, kAccept), "click", Qt::QueuedConnection);
        });
        const int result = driver.run(
            [&](QDialog** out) { return MessageCall::showMessage(out, customize, nullptr, closable); });
        QVERIFY(focused);
        QVERIFY(!driver.timedOut);
        QCOMPARE(requests.count, 1);
        QCOMPARE(stillOpen, staysOpen);
        QCOMPARE(result, code);
    }

private:
    std::unique_ptr<MessageFrame> m_frame;
};

QTEST_MAIN(TestWindowClose)
#include "tst_windowclose.moc"
