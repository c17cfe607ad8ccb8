// The demo's main window used with the keyboard alone, through real key
// events on the shown window: every menu opens with its Alt key in every
// language, Tab reaches every button of the window and of its dialogs, the
// close question is answered No and then Yes, About opens from the Help
// menu and Escape closes it (the keyboard back in the main window), and the
// page selector and the View menu move between the pages.
#include "DemoWindow.h"
#include "IPluginContainer.h"
#include "IUIPlugin.h"
#include "InstalledFixture.h"
#include "InstalledTexts.h"
#include "MessageAnswer.h"
#include "RealX.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QtTest>
#include <memory>

using InstalledTexts::langText;

namespace {
const int kWaitMs = 30000;
const char kDemoDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
// More presses than a window of this size has stops for Tab.
const int kTabPresses = 60;

QWidget* focused()
{
    return QApplication::focusWidget();
}

// The key of the character after the text's mnemonic marker, 0 without one.
int mnemonicKey(const QString& text)
{
    const int at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size())
        return 0;
    return int(text.at(at + 1).toUpper().unicode());
}

// Entries of one menu (and of each submenu) whose mnemonics clash: with
// two, a key press picks the first and the other is out of the keyboard's
// reach in one press.
QStringList clashingMnemonics(const QMenu* menu)
{
    QStringList clashes;
    QHash<int, QString> seen;
    for (const QAction* action : menu->actions()) {
        const int key = mnemonicKey(action->text());
        if (key && seen.contains(key))
            clashes << seen.value(key) + QLatin1String(" / ") + action->text();
        else if (key)
            seen.insert(key, action->text());
        if (action->menu())
            clashes << clashingMnemonics(action->menu());
    }
    return clashes;
}

// A key beyond Latin-1 (an Arabic letter) carries its character as text.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (key < 0x100 || key >= Qt::Key_Escape) {
        QTest::keyClick(widget, Qt::Key(key), modifiers);
        return;
    }
    const QString text = QString(QChar(ushort(key)));
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key(key), text, modifiers);
}

// The widgets that Tab stops at, from the one that has the focus round to it
// again (or for as many presses as a window has stops). A text with links
// keeps the focus for a press per link.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    if (!focused() || focused()->window() != window)
        press(window, Qt::Key_Tab);
    QWidget* first = focused();
    for (int i = 0; i < kTabPresses && focused(); ++i) {
        if (!stops.contains(focused()))
            stops << focused();
        press(focused(), Qt::Key_Tab);
        if (focused() == first)
            break;
    }
    return stops;
}

// The shown, enabled buttons of a window that the user acts on (the title
// bar's are reached with the mouse and the system menu).
QList<QAbstractButton*> buttonsOf(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && button->isEnabled() && !button->objectName().startsWith("Core_Button")
            && !button->objectName().startsWith("qt_"))
            buttons << button;
    }
    return buttons;
}

// Tab stops at one button of a group of radio buttons (the arrow keys move
// within the group): a group counts as reached with any of its buttons.
bool reached(QAbstractButton* button, const QList<QWidget*>& stops)
{
    if (stops.contains(button))
        return true;
    if (!button->autoExclusive())
        return false;
    for (QWidget* stop : stops) {
        auto* other = qobject_cast<QAbstractButton*>(stop);
        if (other && other->autoExclusive() && other->parentWidget() == button->parentWidget())
            return true;
    }
    return false;
}

QString unreached(const QList<QAbstractButton*>& buttons, const QList<QWidget*>& stops)
{
    QStringList names;
    for (QAbstractButton* button : buttons) {
        if (!reached(button, stops))
            names << button->metaObject()->className() + QStringLiteral(":") + button->objectName() + ' '
                    + button->text();
    }
    return names.join(QStringLiteral("; "));
}

QWidget* shownDialog(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QLatin1String(name))
            return top;
    }
    return nullptr;
}
}

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menusOpenWithTheirAltKeys_data();
    void menusOpenWithTheirAltKeys();
    void tabReachesEveryButton();
    void closeQuestionAnsweredNoThenYes();
    void aboutOpensAndEscapeClosesIt();
    void pagesChangeWithTheKeyboard();

private:
    void openMenu(const char* name, const QString& lang);
    QMenu* menu(const char* name) const;

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<InstalledFixture> m_fixture;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
};

// Every test function starts with the demo's window shown and active, in
// English, with a second page (the fixture's): the View menu and the page
// selector are there. A failed start skips the function.
void TestKeyboard::init()
{
    m_env.reset(new TestEnv);
    m_fixture.reset(new InstalledFixture);
    QVERIFY(m_fixture->installed());
    m_env->writeFile(QStringLiteral("devices.conf"), kDemoDevices);
    m_window = DemoWindow::start(m_startup, kWaitMs);
    QVERIFY(m_window);
    // The language a test function before switched to stays for the process.
    QAction* english = DemoWindow::entry(m_window, "IDS_MENU_LANG_EN");
    QVERIFY(english);
    english->trigger();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The toolbar is laid out once the device step has rebuilt it.
    QTRY_VERIFY_WITH_TIMEOUT(DemoWindow::button(m_window, "IDS_MENU_SEARCH")
                                 && DemoWindow::button(m_window, "IDS_MENU_SEARCH")->isVisible(),
                             kWaitMs);
}

void TestKeyboard::cleanup()
{
    DemoWindow::stop(m_window, m_startup);
    m_fixture.reset();
    m_env.reset();
}

QMenu* TestKeyboard::menu(const char* name) const
{
    for (QAction* action : m_window->menuBar()->actions()) {
        if (action->menu() && action->menu()->objectName() == QLatin1String(name))
            return action->menu();
    }
    return nullptr;
}

// Alt and the mnemonic of the menu's title in the language file.
void TestKeyboard::openMenu(const char* name, const QString& lang)
{
    // The window manager hands the keyboard back once a dialog has closed.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(m_window), kWaitMs);
    const QString title = langText(QStringLiteral("CanopyPlugin"), lang, QLatin1String(name));
    const int key = mnemonicKey(title);
    QVERIFY2(key, qPrintable(lang + ": no mnemonic in " + title));
    press(m_window, key, Qt::AltModifier);
    QMenu* opened = menu(name);
    QVERIFY(opened);
    QTRY_VERIFY2_WITH_TIMEOUT(opened->isVisible(), qPrintable(lang + ' ' + title), kWaitMs);
    QCOMPARE(QApplication::activePopupWidget(), opened);
}

void TestKeyboard::menusOpenWithTheirAltKeys_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "en-us";
    QTest::newRow("German") << "de-de";
    QTest::newRow("Arabic") << "ar-sa";
}

void TestKeyboard::menusOpenWithTheirAltKeys()
{
    QFETCH(QString, lang);
    const QByteArray command = "IDS_MENU_LANG_" + lang.left(2).toUpper().toLatin1();
    QAction* switchTo = DemoWindow::entry(m_window, command.constData());
    QVERIFY(switchTo);
    switchTo->trigger();
    QSet<int> keys;
    const QList<QAction*> menus = m_window->menuBar()->actions();
    QCOMPARE(menus.size(), 5);
    for (QAction* top : menus) {
        const QByteArray name = top->menu()->objectName().toLatin1();
        keys << mnemonicKey(top->text());
        const QStringList clashes = clashingMnemonics(top->menu());
        QVERIFY2(clashes.isEmpty(), qPrintable(lang + ": " + clashes.join(QLatin1String(", "))));
        openMenu(name.constData(), lang);
        if (QTest::currentTestFailed())
            return;
        // Escape closes the menu, a second one leaves the menu bar.
        press(top->menu(), Qt::Key_Escape);
        QVERIFY(!top->menu()->isVisible());
        if (focused() == m_window->menuBar())
            press(m_window->menuBar(), Qt::Key_Escape);
    }
    QCOMPARE(keys.size(), menus.size());
}

// The toolbar's buttons, the page selector and the subscription panel's.
void TestKeyboard::tabReachesEveryButton()
{
    const QList<QWidget*> stops = tabStops(m_window);
    const QList<QAbstractButton*> buttons = buttonsOf(m_window);
    QVERIFY(buttons.contains(DemoWindow::button(m_window, "IDS_MENU_SEARCH")));
    QVERIFY(buttons.contains(m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"))));
    QVERIFY2(unreached(buttons, stops).isEmpty(), qPrintable(unreached(buttons, stops)));
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"));
    QVERIFY(selector && selector->isVisible());
    QVERIFY(stops.contains(selector));
}

// Quit from the File menu with its mnemonic; the question's buttons are
// reached with Tab and pressed with Enter.
void TestKeyboard::closeQuestionAnsweredNoThenYes()
{
    const QString en = QStringLiteral("en-us");
    const int quitKey = mnemonicKey(langText(QStringLiteral("CanopyPlugin"), en, QStringLiteral("IDS_MENU_QUIT")));
    QVERIFY(quitKey);
    for (const char* answer : {"IDS_CANOPY_NO", "IDS_CANOPY_YES"}) {
        QString reached;
        bool asked = false;
        MessageAnswer::whenShown(QLatin1String(answer), [&](QPushButton* button) {
            asked = true;
            QWidget* dialog = button->window();
            if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, kWaitMs))
                reached = QStringLiteral("(the question never became active) ");
            const QList<QWidget*> stops = tabStops(dialog);
            reached += unreached(buttonsOf(dialog), stops);
            for (int i = 0; i < kTabPresses && focused() && focused() != button; ++i)
                press(focused(), Qt::Key_Tab);
            if (focused() == button) {
                press(button, Qt::Key_Return);
                return;
            }
            // Not to be reached: the mouse ends the question all the same.
            reached += QStringLiteral(" (Tab never reached %1)").arg(button->objectName());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        openMenu("IDS_MENU_FILE", en);
        if (QTest::currentTestFailed())
            return;
        press(menu("IDS_MENU_FILE"), quitKey);
        QVERIFY(asked);
        QVERIFY2(reached.isEmpty(), qPrintable(reached));
        QCOMPARE(m_window->isVisible(), QByteArray(answer) == "IDS_CANOPY_NO");
    }
}

// Twice: a dialog closed with Escape opens again.
void TestKeyboard::aboutOpensAndEscapeClosesIt()
{
    const QString en = QStringLiteral("en-us");
    const int aboutKey =
        mnemonicKey(langText(QStringLiteral("CanopyPlugin"), en, QStringLiteral("IDS_MENU_ABOUT_OPERATOR")));
    QVERIFY(aboutKey);
    for (int round = 0; round < 2; ++round) {
        openMenu("IDS_MENU_HELP", en);
        if (QTest::currentTestFailed())
            return;
        press(menu("IDS_MENU_HELP"), aboutKey);
        QWidget* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownDialog("AboutDialog")) != nullptr, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), dialog, kWaitMs);
        const QList<QWidget*> stops = tabStops(dialog);
        QVERIFY2(unreached(buttonsOf(dialog), stops).isEmpty(), qPrintable(unreached(buttonsOf(dialog), stops)));
        QVERIFY(stops.contains(dialog->findChild<QPushButton*>(QStringLiteral("AboutOK"))));
        const QPointer<QWidget> about(dialog);
        press(focused(), Qt::Key_Escape);
        // Closed, not only hidden: it goes.
        QTRY_VERIFY_WITH_TIMEOUT(about.isNull(), kWaitMs);
        QVERIFY(m_window->isVisible());
        // The keyboard is back in the main window, in the server and for Qt.
        const QByteArray closed = "after About closed in round " + QByteArray::number(round);
        QVERIFY2(RealX::waitFocused(m_window->winId(), kWaitMs), closed.constData());
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activeWindow() == m_window, closed.constData(), kWaitMs);
    }
}

// The selector with Tab and the arrow keys to the fixture's page, the View
// menu's first entry back to the subscription panel.
void TestKeyboard::pagesChangeWithTheKeyboard()
{
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("PageSelector"));
    auto* ok = m_window->findChild<QPushButton*>(QStringLiteral("SelectionUIService_UserOKBtn"));
    QVERIFY(selector && ok);
    QVERIFY(ok->isVisible());
    for (int i = 0; i < kTabPresses && focused() != selector; ++i)
        press(focused() ? focused() : m_window, Qt::Key_Tab);
    QCOMPARE(focused(), selector);
    // Past the installation's messages and balance pages.
    for (int i = 0; i < 3; ++i)
        press(selector, Qt::Key_Down);
    auto* page = m_window->findChild<QWidget*>(QStringLiteral("FixtureWidget_FixUI"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), kWaitMs);
    QVERIFY(!ok->isVisible());
    QCOMPARE(selector->currentIndex(), 3);

    openMenu("IDS_MENU_VIEW", QStringLiteral("en-us"));
    if (QTest::currentTestFailed())
        return;
    press(menu("IDS_MENU_VIEW"), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(ok->isVisible(), kWaitMs);
    QCOMPARE(selector->currentIndex(), 0);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
