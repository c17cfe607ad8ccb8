// The frameless dialog on both chrome paths, chosen by the main frame
// service: frame and title bar, sizes from the service's frame width and
// title height, the stays-on-top rule, closing and the Escape key, modal
// results, centring over its anchor and the rounded top corners.
#include "CommonUtils.h"
#include "ExtendDialog.h"
#include "LogCapture.h"
#include "MainFrame.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

namespace {
// First part of the expected log lines; the method name follows it.
const char kSrc[] = "src/core/ExtendDialog/ExtendDialog";
// Generous bound: a hang fails the test instead of blocking it.
const int kWaitMs = 30000;
// What a custom-chrome dialog ends up with whatever flags were asked for; only
// Qt::WindowStaysOnTopHint can come on top.
const Qt::WindowFlags kCustomFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
// The usual request. It lacks Qt::CustomizeWindowHint, which would hide the title on the custom
// path.
const Qt::WindowFlags kCloseFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Null on the system path, which has no such frame. Only direct children count, so a frame of that
// name deeper in the content cannot match.
QFrame* frameOf(QWidget* dialog)
{
    return dialog->findChild<QFrame*>(QStringLiteral("Core_ExtendDialogFrame"), Qt::FindDirectChildrenOnly);
}

// The flags a window ends up with: Qt adds the title and system-menu hints
// to hints given without Qt::CustomizeWindowHint.
Qt::WindowFlags asWindow(Qt::WindowFlags flags)
{
    // A throwaway widget applies Qt's own adjustment to the expected value, so the comparisons
    // need not spell out the added hints.
    QWidget window;
    window.setWindowFlags(flags);
    return window.windowFlags();
}

// Searches the whole tree, title bar included. It returns null without custom chrome, so callers
// that dereference the result must have set custom chrome first.
QToolButton* titleButton(QWidget* dialog, const char* name)
{
    return dialog->findChild<QToolButton*>(QLatin1String(name));
}

// Closes a dialog still open after kWaitMs, so a hang fails the test.
class Watchdog {
public:
    // The dialog is the connection's context, so the handler cannot run once the dialog is gone. A
    // timeout ends exec() with -1, a code no test row expects, and `fired` tells the timeout from
    // an ordinary wrong result.
    explicit Watchdog(QDialog* dialog)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, dialog, [this, dialog] {
            fired = true;
            dialog->done(-1);
        });
        m_timer.start(kWaitMs);
    }
    bool fired = false;

private:
    QTimer m_timer;
};
}

// Lets window flags be a column type in the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(Qt::WindowFlags)

class TestExtendDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row, so every row gets a new environment and a running service. The
    // tests set the chrome after this, just before they build a dialog, because the service reads
    // the settings when asked.
    void init()
    {
        m_env.reset(new TestEnv);
        m_frame.reset(new MainFrame);
        m_frame->start();
    }

    // The frame runs inside the environment, so it goes first. Resetting it is harmless when a
    // test has already done so.
    void cleanup()
    {
        m_frame.reset();
        m_env.reset();
    }

    // Once the frame is gone nobody answers the "custom" setting written next, so the dialog must
    // fall back to the system path. Qt::CustomizeWindowHint is in the request but not in the
    // expected flags: the fallback drops it.
    void withoutServiceADecoratedDialog()
    {
        m_frame.reset();
        MainFrame::setChrome(true);
        ExtendDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint, WIDGET_MESSAGEBOX);
        QVERIFY(!dialog.IsCusTitle());
        QVERIFY(!dialog.GetTileBar());
        QVERIFY(!frameOf(&dialog));
        QCOMPARE(dialog.windowFlags(), asWindow(Qt::Dialog | Qt::WindowCloseButtonHint));
    }

    // Custom chrome needs both a "true" from the service and a type that permits it. Types 4 and 0
    // permit it, type 32 does not, and an empty answer counts as a no.
    void chromePaths_data()
    {
        QTest::addColumn<QString>("customtitle");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("custom");
        QTest::newRow("service asks for custom chrome") << "true" << 4 << true;
        QTest::newRow("plain type, custom chrome") << "true" << 0 << true;
        QTest::newRow("service asks for system chrome") << "false" << 4 << false;
        QTest::newRow("no answer in the settings") << "" << 4 << false;
        QTest::newRow("type that never gets custom chrome") << "true" << 32 << false;
    }

    void chromePaths()
    {
        QFETCH(QString, customtitle);
        QFETCH(int, type);
        QFETCH(bool, custom);
        // An empty value answers nothing (the installation's default says "true").
        CommonUtils::SetSettings("mainframe", "customtitle", customtitle);
        // The request is frameless and a plain window on purpose. The custom path replaces it with
        // its fixed flags; the system path drops the frameless hint, turns the window into a
        // dialog and keeps the close button.
        const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint;
        ExtendDialog dialog(nullptr, flags, static_cast<enWidgetType>(type));
        QCOMPARE(dialog.IsCusTitle(), custom);
        QCOMPARE(bool(frameOf(&dialog)), custom);
        QCOMPARE(bool(dialog.GetTileBar()), custom);
        if (custom) {
            QCOMPARE(dialog.windowFlags(), kCustomFlags);
            QCOMPARE(dialog.GetTileBar()->parentWidget(), &dialog);
            // The dialog is not shown yet, so isVisible() would be false for both buttons;
            // isVisibleTo() asks whether they would appear with it. The minimize button exists but
            // is hidden, since the flags did not ask for it.
            QVERIFY(titleButton(&dialog, "Core_ButtonClose")->isVisibleTo(&dialog));
            QVERIFY(!titleButton(&dialog, "Core_ButtonMinimize")->isVisibleTo(&dialog));
        } else {
            QCOMPARE(dialog.windowFlags(), asWindow(Qt::Dialog | Qt::WindowCloseButtonHint));
        }
    }

    void parentKeepsTheDialogAWindow()
    {
        // A QWidget with a parent is embedded in it unless its flags make it a window. The owner
        // is declared first so that the dialog is destroyed before it; otherwise the owner would
        // delete a dialog that lives on the stack.
        QWidget owner;
        ExtendDialog dialog(&owner, kCloseFlags, WIDGET_NORMAL);
        QCOMPARE(dialog.parentWidget(), &owner);
        QVERIFY(dialog.isWindow());
    }

    // Sizes for a 300 x 200 main widget.
    void sizesFromTheService_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<QSize>("dialogSize");
        QTest::addColumn<QPoint>("widgetPos");
        QTest::addColumn<QRect>("layoutRect");
        // The frame counts on both sides and at the bottom, the title height at the top: 300 + 2 *
        // 3 = 306 and 200 + 29 + 3 = 232. The rectangle's second point is inclusive, so 3 to 302
        // is 300 wide and 29 to 228 is 200 high.
        QTest::newRow("custom, 3 and 29") << true << 3 << 29 << QSize(306, 232) << QPoint(3, 29)
                                          << QRect(QPoint(3, 29), QPoint(302, 228));
        // Other values show that nothing is fixed at 3 and 29: 300 + 2 * 5 = 310 and 200 + 40 + 5
        // = 245.
        QTest::newRow("custom, 5 and 40") << true << 5 << 40 << QSize(310, 245) << QPoint(5, 40)
                                          << QRect(QPoint(5, 40), QPoint(304, 239));
        // The service still reports 5 and 40 here, but the system path must ignore them.
        QTest::newRow("system chrome") << false << 5 << 40 << QSize(300, 200) << QPoint(0, 0) << QRect();
    }

    void sizesFromTheService()
    {
        QFETCH(bool, custom);
        QFETCH(int, frameWidth);
        QFETCH(int, titleHeight);
        QFETCH(QSize, dialogSize);
        QFETCH(QPoint, widgetPos);
        QFETCH(QRect, layoutRect);
        MainFrame::setChrome(custom, frameWidth, titleHeight);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        // Created without a parent, the content is a window of its own until AddMainWidget() takes
        // it in. From then on the dialog owns it, so the test does not delete it.
        auto* content = new QWidget;
        dialog.AddMainWidget(content);
        QCOMPARE(dialog.GetMainWidget(), content);
        QCOMPARE(content->parentWidget(), &dialog);
        QVERIFY(!content->isWindow());
        QCOMPARE(content->pos(), widgetPos);

        // The size given is that of the content; with custom chrome the dialog adds frame and
        // title bar around it.
        dialog.changeSize(QSize(300, 200));
        QCOMPARE(dialog.size(), dialogSize);
        if (!custom)
            return;
        auto* layout = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("content"));
        // Without margins the single label fills the layout exactly, so both can be compared with
        // the same rectangle.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        dialog.setLayout(layout);
        QCOMPARE(layout->geometry(), layoutRect);
        // Laid out again when shown: the layout stays off the frame and the title bar.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(layout->geometry(), layoutRect);
        QCOMPARE(label->geometry(), layoutRect);
    }

    void resizeFollowsTheChrome_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QSize>("widgetSize");
        // The reverse of changeSize(): the dialog's size is given and the content gets what the
        // chrome leaves, 400 - 2 * 4 = 392 by 300 - 4 - 33 = 263.
        QTest::newRow("custom") << true << QSize(400 - 2 * 4, 300 - 4 - 33);
        QTest::newRow("system chrome") << false << QSize(400, 300);
    }

    void resizeFollowsTheChrome()
    {
        QFETCH(bool, custom);
        QFETCH(QSize, widgetSize);
        MainFrame::setChrome(custom, 4, 33);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        auto* content = new QWidget;
        dialog.AddMainWidget(content);
        // Qt holds back the resize event of a hidden widget until it is shown, so the dialog must
        // be on screen for the content to follow resize() at once.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(400, 300);
        QCOMPARE(content->size(), widgetSize);
        if (!custom)
            return;
        // The frame lies under everything and spans the whole dialog, unlike the content.
        QCOMPARE(frameOf(&dialog)->size(), QSize(400, 300));
        // The title bar is 3 pixels narrower than the dialog although the frame width is 4 here:
        // 400 - 3 = 397, not 400 - 2 * 4 = 392.
        QCOMPARE(dialog.GetTileBar()->width(), 397);
    }

    void staysOnTop_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("onTop");
        // Both paths honour the hint, but only the custom one logs a warning about it. The middle
        // row checks that the warning stays away without the hint.
        const Qt::WindowFlags top = kCloseFlags | Qt::WindowStaysOnTopHint;
        QTest::newRow("custom, on top") << true << top << true << true;
        QTest::newRow("custom, not on top") << true << kCloseFlags << false << false;
        QTest::newRow("system chrome, on top") << false << top << false << true;
    }

    void staysOnTop()
    {
        QFETCH(bool, custom);
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(bool, warned);
        QFETCH(bool, onTop);
        MainFrame::setChrome(custom);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        LogCapture log;
        dialog.setWindowFlags(flags);
        const QString warning = LogCapture::expect("%s, %s : Qt::WindowStaysOnTopHint set", kSrc, "setWindowFlags");
        QCOMPARE(log.has(QtWarningMsg, warning), warned);
        QCOMPARE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        // The frameless window keeps its own flags otherwise.
        if (custom)
            QCOMPARE(dialog.windowFlags() & ~Qt::WindowFlags(Qt::WindowStaysOnTopHint), kCustomFlags);
    }

    // With custom chrome the flags choose the title bar's buttons only.
    void customFlagsChooseTheTitleBarButtons_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<bool>("minimize");
        QTest::addColumn<bool>("close");
        QTest::newRow("close") << Qt::WindowFlags(Qt::WindowCloseButtonHint) << false << true;
        QTest::newRow("minimize") << Qt::WindowFlags(Qt::WindowMinimizeButtonHint) << true << false;
        QTest::newRow("both") << (Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) << true << true;
        QTest::newRow("none") << Qt::WindowFlags() << false << false;
    }

    void customFlagsChooseTheTitleBarButtons()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(bool, minimize);
        QFETCH(bool, close);
        MainFrame::setChrome(true);
        // The constructor asks for both buttons, so each row also shows that new flags hide a
        // button they leave out, not just that they reveal one.
        ExtendDialog dialog(nullptr, kCloseFlags | Qt::WindowMinimizeButtonHint, WIDGET_NORMAL);
        dialog.setWindowFlags(flags);
        QCOMPARE(dialog.windowFlags(), kCustomFlags);
        // Both buttons exist in every row; the flags only switch their visibility, which is why
        // the lookup is never null here.
        QCOMPARE(titleButton(&dialog, "Core_ButtonMinimize")->isVisibleTo(&dialog), minimize);
        QCOMPARE(titleButton(&dialog, "Core_ButtonClose")->isVisibleTo(&dialog), close);
    }

    // With custom chrome the title stays after new flags unless they carry
    // Qt::CustomizeWindowHint, as the flags given to the constructor.
    void customFlagsKeepTheTitle_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<bool>("title");
        QTest::newRow("none") << Qt::WindowFlags() << true;
        QTest::newRow("dialog") << Qt::WindowFlags(Qt::Dialog) << true;
        QTest::newRow("title and close") << kCloseFlags << true;
        QTest::newRow("on top") << (kCloseFlags | Qt::WindowStaysOnTopHint) << true;
        // The frameless hint alone does not hide the title; of the hints tried here only
        // Qt::CustomizeWindowHint does.
        QTest::newRow("frameless") << (Qt::Dialog | Qt::FramelessWindowHint) << true;
        QTest::newRow("customize") << (Qt::Dialog | Qt::CustomizeWindowHint) << false;
        QTest::newRow("customize, title and close") << (kCloseFlags | Qt::CustomizeWindowHint) << false;
        // The custom window's own flags contain Qt::CustomizeWindowHint, so passing windowFlags()
        // back to setWindowFlags() hides the title.
        QTest::newRow("the window's own") << kCustomFlags << false;
    }

    void customFlagsKeepTheTitle()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(bool, title);
        MainFrame::setChrome(true);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        // Set before the flags, so that the test sees whether changing them loses the title.
        dialog.setWindowTitle(QStringLiteral("Hello"));
        dialog.setWindowFlags(flags);
        QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("Core_LabelTitle"));
        QVERIFY(label);
        QCOMPARE(label->isVisibleTo(&dialog), title);
        // The label pads the title with a space on each side, and keeps its text even in the rows
        // where it is hidden.
        QCOMPARE(label->text(), QStringLiteral(" Hello "));
        QCOMPARE(dialog.windowFlags() & ~Qt::WindowFlags(Qt::WindowStaysOnTopHint), kCustomFlags);
    }

    void systemFlags_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<Qt::WindowFlags>("result");
        // The request has the frameless and minimize hints but no close button, so the rows can
        // tell merging from replacing. Type 4 loses the frameless hint, gains minimize and keeps
        // its own close button; type 32 takes the request as it is.
        const Qt::WindowFlags asked = Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint;
        QTest::newRow("merged with the dialog's own") << 4 << asked
                                                      << (kCloseFlags | Qt::WindowMinimizeButtonHint);
        QTest::newRow("type 32 passes them through") << 32 << asked << asked;
    }

    void systemFlags()
    {
        QFETCH(int, type);
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(Qt::WindowFlags, result);
        MainFrame::setChrome(false);
        ExtendDialog dialog(nullptr, kCloseFlags, static_cast<enWidgetType>(type));
        dialog.setWindowFlags(flags);
        // Both sides carry the hints Qt adds by itself, so only the dialog's own handling can make
        // them differ.
        QCOMPARE(dialog.windowFlags(), asWindow(result));
    }

    void titleOnBothPaths()
    {
        MainFrame::setChrome(true);
        ExtendDialog custom(nullptr, kCloseFlags, WIDGET_NORMAL);
        custom.setWindowTitle(QStringLiteral("Verbindung"));
        // windowTitle() gives the plain text; the padding is in the title bar's label alone.
        QCOMPARE(custom.windowTitle(), QStringLiteral("Verbindung"));
        QCOMPARE(custom.findChild<QLabel*>(QStringLiteral("Core_LabelTitle"))->text(), QStringLiteral(" Verbindung "));

        MainFrame::setChrome(false);
        ExtendDialog system(nullptr, kCloseFlags, WIDGET_NORMAL);
        system.setWindowTitle(QStringLiteral("Verbindung"));
        QCOMPARE(system.windowTitle(), QStringLiteral("Verbindung"));
    }

    // exec() ends with the code of the content's button, or with 0 when the
    // dialog is closed; closing is reported by dlgCloseEvent.
    void modalResult_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("closeSignal");
        // Both paths must agree on results and signals. The title bar row stands outside the loop
        // because the system path has no such button to click.
        for (bool custom : {true, false}) {
            const char* chrome = custom ? "custom" : "system";
            QTest::addRow("%s, accept button", chrome) << custom << "accept" << int(QDialog::Accepted) << false;
            QTest::addRow("%s, close()", chrome) << custom << "close" << 0 << true;
        }
        QTest::newRow("custom, title bar's close button") << true << "titlebar" << 0 << true;
    }

    void modalResult()
    {
        QFETCH(bool, custom);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(bool, closeSignal);
        MainFrame::setChrome(custom);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_MESSAGEBOX);
        auto* content = new QWidget;
        auto* accept = new QPushButton(QStringLiteral("OK"), content);
        accept->setObjectName(QStringLiteral("accept"));
        // accept() ends the loop without a close event, which is why the accept rows expect result
        // 1 and no dlgCloseEvent.
        QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
        content->resize(200, 100);
        dialog.AddMainWidget(content);
        dialog.setWindowModality(Qt::WindowModal);
        QSignalSpy closed(&dialog, &ExtendDialog::dlgCloseEvent);
        Watchdog watchdog(&dialog);
        bool ranModal = false;
        // Queued before exec(), so it runs inside the modal loop, once the dialog is up. Capturing
        // by reference works because exec() does not return before the locals have been used.
        QTimer::singleShot(0, &dialog, [&] {
            // exec() makes a dialog application-modal only if no modality was chosen before; the
            // check shows that the window modality set above survives.
            ranModal = dialog.isVisible() && dialog.isModal() && dialog.windowModality() == Qt::WindowModal;
            if (how == QLatin1String("accept"))
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("accept")), Qt::LeftButton);
            else if (how == QLatin1String("close"))
                dialog.close();
            else
                QTest::mouseClick(titleButton(&dialog, "Core_ButtonClose"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(!watchdog.fired);
        QVERIFY(ranModal);
        QVERIFY(!dialog.isVisible());
        // Exactly one signal for a close, so a path that reports it twice fails as well.
        QCOMPARE(closed.count(), closeSignal ? 1 : 0);
    }

    void closeDisabledWithCustomChrome()
    {
        MainFrame::setChrome(true);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        LogCapture log;
        dialog.EnableCloseButton(false);
        QVERIFY(log.has(LogCapture::expect("%s, %s : grabKeyboard() call", kSrc, "EnableCloseButton")));
        QToolButton* close = titleButton(&dialog, "Core_ButtonClose");
        // A disabled close button stays in the title bar, greyed rather than hidden.
        QVERIFY(close->isVisibleTo(&dialog));
        QVERIFY(!close->isEnabled());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // 16777216 is the decimal value of Qt::Key_Escape (0x01000000). The log line proves that
        // the key reached the dialog, so its staying open is a decision and not a lost event.
        QVERIFY(log.has(QStringLiteral("key press 16777216")));
        QVERIFY(log.has(LogCapture::expect("%s, %s : Escape key pressed", kSrc, "keyPressEvent")));

        // The window manager's close request with no modifier known to Qt,
        // as Alt+F4 arrives on X11 (the F4 goes to the window manager).
        QCloseEvent request;
        // The spontaneous mark is what makes the event look like one from the window system. A
        // plain close event would stand for a call from code, which is allowed to close the
        // dialog.
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(&dialog, &request);  // sendEvent would clear the spontaneous mark
        QVERIFY(!request.isAccepted());
        QVERIFY(dialog.isVisible());

        // The window system's close request while Alt is held.
        QTest::keyPress(&dialog, Qt::Key_Alt, Qt::AltModifier);
        QCloseEvent altF4;
        QSpontaneKeyEvent::setSpontaneous(&altF4);
        qApp->notify(&dialog, &altF4);  // sendEvent would clear the spontaneous mark
        QVERIFY(!altF4.isAccepted());
        QVERIFY(dialog.isVisible());
        QVERIFY(log.has(LogCapture::expect("%s, %s : close event ignored", kSrc, "closeEvent")));

        // Code can still close it, also while Alt is held.
        QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::AltModifier);
        // close() sends a close event that is not spontaneous, so it gets through while the button
        // is still disabled. The comparison before it makes sure that Alt really counts as held at
        // this moment.
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        // The modifier state belongs to the application, not the dialog, so Alt is not left held
        // for the tests that follow.
        QTest::keyRelease(&dialog, Qt::Key_Alt, Qt::NoModifier);
    }

    void closeEnabledAgainTakesEscape()
    {
        MainFrame::setChrome(true);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        // The close button has to be disabled first, since the test is about undoing that: the
        // keyboard is released, the button works again and Escape closes the dialog.
        dialog.EnableCloseButton(false);
        LogCapture log;
        dialog.EnableCloseButton(true);
        QVERIFY(log.has(LogCapture::expect("%s, %s : releaseKeyboard() called", kSrc, "EnableCloseButton")));
        QVERIFY(titleButton(&dialog, "Core_ButtonClose")->isEnabled());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // Without a title bar there is no close button to disable: Escape rejects.
    void closeCannotBeDisabledWithSystemChrome()
    {
        MainFrame::setChrome(false);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        // The call has no effect on this path, in contrast to closeDisabledWithCustomChrome(),
        // where the same Escape leaves the dialog open.
        dialog.EnableCloseButton(false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // A dialog parked in the mini-mode grid gives its cell back when it
    // closes (it still exists), so the next dialog parked takes that cell.
    void closingAMiniDialogReleasesItsCell()
    {
        MainFrame::setChrome(true);
        // Both dialogs outlive the loop, so a cell can only come free through close(), not through
        // a destructor. The minimize hint gives them the button that parks them.
        ExtendDialog first(nullptr, kCloseFlags | Qt::WindowMinimizeButtonHint, WIDGET_NORMAL);
        ExtendDialog second(nullptr, kCloseFlags | Qt::WindowMinimizeButtonHint, WIDGET_NORMAL);
        QRect cells[2];
        ExtendDialog* dialogs[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            ExtendDialog& dialog = *dialogs[i];
            dialog.resize(300, 200);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(titleButton(&dialog, "Core_ButtonMinimize"), Qt::LeftButton);
            // Read before closing, while the dialog still sits in its cell. The size check shows
            // that it was really parked: it has shrunk from 300 x 200 to 160 x 30.
            cells[i] = dialog.geometry();
            QCOMPARE(cells[i].size(), QSize(160, 30));
            QVERIFY(dialog.close());
        }
        // Had the first dialog kept its cell, the second would have been put elsewhere.
        QCOMPARE(cells[1], cells[0]);
    }

    // A message-box style dialog is centred over its "miniplugin_subframedlg"
    // ancestor, not over its top-level window as Qt would place it.
    void messageBoxCentredOverItsAnchor_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::newRow("custom") << true;
        QTest::newRow("system chrome") << false;
    }

    void messageBoxCentredOverItsAnchor()
    {
        QFETCH(bool, custom);
        MainFrame::setChrome(custom);
        QWidget window;
        // The anchor's centre is at (300, 250) in the window and the window's own at (350, 250),
        // so the horizontal position tells which of them the dialog was centred over.
        window.setGeometry(0, 0, 700, 500);
        auto* anchor = new QWidget(&window);
        anchor->setObjectName(QStringLiteral("miniplugin_subframedlg"));
        anchor->setGeometry(100, 100, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ExtendDialog dialog(anchor, kCloseFlags, WIDGET_MESSAGEBOX);
        auto* content = new QWidget;
        // Custom chrome adds 2 * 3 = 6 to the width and 29 + 3 = 32 to the height with
        // setChrome()'s defaults, so 294 x 168 of content gives the same 300 x 200 dialog as the
        // system path.
        content->setFixedSize(custom ? QSize(300 - 6, 200 - 32) : QSize(300, 200));
        dialog.AddMainWidget(content);
        dialog.changeSize(content->size());
        QCOMPARE(dialog.size(), QSize(300, 200));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // 50 pixels in from the anchor's corner on the screen; Qt would have
        // centred it over the window, 100 pixels further right.
        QCOMPARE(dialog.geometry(), QRect(anchor->mapToGlobal(QPoint(50, 50)), QSize(300, 200)));
        // On the system path the fixed-size content also fixes the dialog, so the user cannot
        // resize it.
        if (!custom)
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // Only the two top corners are cut to a radius of 9.
    void roundedTopCorners_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left") << QPoint(0, 0) << false;
        // The curve's centre is about (9, 9). Point (1, 1) is 8 * 1.41 = 11.3 away from it, beyond
        // the radius and cut off; (5, 5) is 5.7 away and stays.
        QTest::newRow("top left, on the curve") << QPoint(1, 1) << false;
        QTest::newRow("top left, inside the curve") << QPoint(5, 5) << true;
        // The dialog is 300 x 200, so 299 and 199 are its last column and row. The bottom points
        // lie in the very corners and must still be inside.
        QTest::newRow("top right") << QPoint(299, 0) << false;
        QTest::newRow("top right, inside the curve") << QPoint(294, 5) << true;
        QTest::newRow("below the corner") << QPoint(0, 10) << true;
        QTest::newRow("bottom left") << QPoint(0, 199) << true;
        QTest::newRow("bottom right") << QPoint(299, 199) << true;
    }

    void roundedTopCorners()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        MainFrame::setChrome(true);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Renders the dialog, so that painting has happened before the mask is read.
        dialog.grab();
        // An empty mask contains no point, so without this check the rows that expect "outside"
        // would pass on a dialog that was never cut.
        QVERIFY(!dialog.mask().isEmpty());
        QCOMPARE(dialog.mask().contains(point), inside);
    }

    void systemChromeHasNoMask()
    {
        MainFrame::setChrome(false);
        ExtendDialog dialog(nullptr, kCloseFlags, WIDGET_NORMAL);
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Painted as in roundedTopCorners(), so the empty mask cannot be put down to a missing
        // paint.
        dialog.grab();
        QVERIFY(dialog.mask().isEmpty());
    }

private:
    // Declared before the frame, so it is also destroyed after it should cleanup() not have run.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<MainFrame> m_frame;
};

QTEST_MAIN(TestExtendDialog)
#include "tst_extenddialog.moc"
