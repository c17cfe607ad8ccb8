// The demo's main window, its close question and its About dialog as a
// screen reader reads them: the widget trees walked through Qt's
// accessibility interface hold no control and no status field without a
// name, and the names follow a language switch from English to German to
// Arabic, in the texts of the language files.
#include "DemoWindow.h"
#include "InstalledFixture.h"
#include "InstalledTexts.h"
#include "MessageAnswer.h"
#include "CommonUtils.h"
#include "Startup.h"
#include "TestEnv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

using InstalledTexts::langText;

namespace {
const int kWaitMs = 30000;
const char kDemoDevices[] = "device=E3372\ncustomize=canopy-demo\noperator=26201\n";
// Too long for its field: the field shows it elided.
const char kLongProfile[] = "Prepaid Internet with the weekend flat rate, the roaming option and the data pass";

// The roles a user acts on.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// A node's key: class and object name; a menu bar's entry by its menu's name.
QString keyOf(QObject* object)
{
    if (!object)
        return QString();
    auto* action = qobject_cast<QAction*>(object);
    if (action && action->objectName().isEmpty() && action->menu())
        return QStringLiteral("menu:") + action->menu()->objectName();
    if (object->objectName().isEmpty())
        return QString();
    return QLatin1String(object->metaObject()->className()) + QLatin1Char(':') + object->objectName();
}

// What a walk found: the controls and status fields without a name, and
// every named node's name by its key.
struct Walk {
    QStringList unnamed;
    QHash<QString, QString> names;
};

// Shown nodes only (a screen reader does not present hidden ones), and the
// menus, which are hidden until opened.
void walk(QAccessibleInterface* node, bool inStatusBar, Walk& out)
{
    if (!node || !node->isValid())
        return;
    const QAccessible::Role role = node->role();
    if (node->state().invisible && role != QAccessible::PopupMenu)
        return;
    const QString name = node->text(QAccessible::Name);
    const QString key = keyOf(node->object());
    const bool needsName = interactive(role) || (inStatusBar && role == QAccessible::StaticText);
    if (needsName && name.trimmed().isEmpty()) {
        const char* type = node->object() ? node->object()->metaObject()->className() : "?";
        out.unnamed << QStringLiteral("role 0x%1 %2 %3").arg(int(role), 0, 16).arg(QLatin1String(type), key);
    }
    if (!key.isEmpty() && !out.names.contains(key))
        out.names.insert(key, name);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), inStatusBar || role == QAccessible::StatusBar, out);
}

Walk walkWidget(QWidget* widget)
{
    Walk out;
    walk(QAccessible::queryAccessibleInterface(widget), false, out);
    return out;
}

// A text of the main frame's language files without its mnemonic marker
// and, for a menu text, without its shortcut.
QString caption(const QString& lang, const char* id, const char* plugin = "CanopyPlugin")
{
    QString text = langText(QLatin1String(plugin), lang, QLatin1String(id));
    const int shortcut = text.indexOf(QLatin1Char('('));
    if (shortcut > 0)
        text.truncate(shortcut);
    return text.remove(QLatin1Char('&'));
}

}

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyControlIsNamedInTheCurrentLanguage();

private:
    void checkWindow(const QString& lang);
    void checkCloseQuestion(const QString& lang);
    void checkAbout(const QString& lang);

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_startup;
    QMainWindow* m_window = nullptr;
};

void TestAccessible::init()
{
    m_env.reset(new TestEnv);
}

void TestAccessible::cleanup()
{
    DemoWindow::stop(m_window, m_startup);
    m_env.reset();
}

// The window with everything it can show at once: a second page (the
// fixture's) and so the page selector, the subscription panel chosen
// again, the search box, and a profile too long for its field.
void TestAccessible::everyControlIsNamedInTheCurrentLanguage()
{
    InstalledFixture fixture;
    QVERIFY(fixture.installed());
    CommonUtils::SetSettings(QStringLiteral("prepaid"), QStringLiteral("enable"), QStringLiteral("1"));
    CommonUtils::SetSettings(QStringLiteral("NetConnect"), QStringLiteral("ActiveProfile"), QLatin1String(kLongProfile));
    m_env->writeFile(QStringLiteral("devices.conf"), kDemoDevices);
    m_window = DemoWindow::start(m_startup, kWaitMs);
    QVERIFY(m_window);
    // The toolbar is laid out once the device step has rebuilt it.
    QTRY_VERIFY_WITH_TIMEOUT(DemoWindow::button(m_window, "IDS_MENU_SEARCH")
                                 && DemoWindow::button(m_window, "IDS_MENU_SEARCH")->isVisible(),
                             kWaitMs);
    QAction* subscription = DemoWindow::entry(m_window, "IDS_MENU_SUBSCRIPTION");
    QAction* search = DemoWindow::entry(m_window, "IDS_MENU_SEARCH");
    QVERIFY(subscription && search);
    subscription->trigger();
    search->trigger();

    for (const char* lang : {"en-us", "de-de", "ar-sa"}) {
        const QString language = QLatin1String(lang);
        const QByteArray command = "IDS_MENU_LANG_" + language.left(2).toUpper().toLatin1();
        QAction* switchTo = DemoWindow::entry(m_window, command.constData());
        QVERIFY2(switchTo, command.constData());
        switchTo->trigger();
        checkWindow(language);
        if (QTest::currentTestFailed())
            return;
        checkCloseQuestion(language);
        if (QTest::currentTestFailed())
            return;
        checkAbout(language);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestAccessible::checkWindow(const QString& lang)
{
    QTRY_VERIFY_WITH_TIMEOUT(DemoWindow::status(m_window, "StatusProfile").endsWith(QChar(0x2026)), kWaitMs);
    const Walk found = walkWidget(m_window);
    const QByteArray where = lang.toUtf8() + ": " + found.unnamed.join(QStringLiteral("; ")).toUtf8();
    QVERIFY2(found.unnamed.isEmpty(), where.constData());

    const QList<QPair<const char*, QString>> expected = {
        {"QToolButton:Core_ButtonClose", caption(lang, "IDS_SYSMENU_CLOSE")},
        {"QToolButton:Core_ButtonMinimize", caption(lang, "IDS_SYSMENU_MINIMIZE")},
        {"QToolButton:IDS_TOOL_SMS", caption(lang, "IDS_TOOL_SMS", "Messages")},
        {"QToolButton:IDS_MENU_CONNECT", caption(lang, "IDS_MENU_CONNECT")},
        {"menu:IDS_MENU_FILE", caption(lang, "IDS_MENU_FILE")},
        {"menu:IDS_MENU_VIEW", caption(lang, "IDS_MENU_VIEW")},
        // On Linux a selector is named by what it shows: the page.
        {"QComboBox:PageSelector", caption(lang, "IDS_CANOPY_PAGE_SUBSCRIPTION")},
        {"FittedLabel:StatusConnection", caption(lang, "IDS_CANOPY_DISCONNECTED")},
        // The whole text, also while the field shows it elided.
        {"FittedLabel:StatusProfile", caption(lang, "IDS_CANOPY_PROFILE") + QLatin1Char(' ') + QLatin1String(kLongProfile)},
        {"SearchLineEdit:SearchBox", caption(lang, "IDS_MENU_SEARCH")},
        {"QPushButton:SelectionUIService_UserOKBtn", caption(lang, "IDS_OK", "Tierpick")},
    };
    for (const auto& name : expected) {
        const QByteArray at = lang.toUtf8() + ' ' + name.first;
        QVERIFY2(found.names.contains(QLatin1String(name.first)), at.constData());
        // A tooltip-named button adds its shortcut to the caption.
        QVERIFY2(found.names.value(QLatin1String(name.first)).startsWith(name.second),
                 qPrintable(at + ": " + found.names.value(QLatin1String(name.first)) + " / " + name.second));
    }
}

// The box is read while it asks; its No keeps the window.
void TestAccessible::checkCloseQuestion(const QString& lang)
{
    Walk found;
    bool asked = false;
    MessageAnswer::whenShown(QStringLiteral("IDS_CANOPY_NO"), [&](QPushButton* no) {
        asked = true;
        found = walkWidget(no->window());
        QTest::mouseClick(no, Qt::LeftButton);
    });
    QAction* quit = DemoWindow::entry(m_window, "IDS_MENU_QUIT");
    QVERIFY(quit);
    quit->trigger();
    QVERIFY(asked);
    QVERIFY(m_window->isVisible());
    const QByteArray where = lang.toUtf8() + ": " + found.unnamed.join(QStringLiteral("; ")).toUtf8();
    QVERIFY2(found.unnamed.isEmpty(), where.constData());
    QCOMPARE(found.names.value(QStringLiteral("QPushButton:IDS_CANOPY_YES")), caption(lang, "IDS_CANOPY_YES"));
    QCOMPARE(found.names.value(QStringLiteral("QPushButton:IDS_CANOPY_NO")), caption(lang, "IDS_CANOPY_NO"));
    QCOMPARE(found.names.value(QStringLiteral("QToolButton:Core_ButtonClose")), caption(lang, "IDS_SYSMENU_CLOSE"));
    QCOMPARE(found.names.value(QStringLiteral("QLabel:qt_msgbox_label")).trimmed(),
             caption(lang, "IDS_CANOPY_CLOSE_QUESTION"));
}

void TestAccessible::checkAbout(const QString& lang)
{
    QAction* about = DemoWindow::entry(m_window, "IDS_MENU_ABOUT_OPERATOR");
    QVERIFY(about);
    about->trigger();
    QWidget* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == QLatin1String("AboutDialog"))
            dialog = top;
    }
    QVERIFY(dialog);
    const Walk found = walkWidget(dialog);
    dialog->close();
    const QByteArray where = lang.toUtf8() + ": " + found.unnamed.join(QStringLiteral("; ")).toUtf8();
    QVERIFY2(found.unnamed.isEmpty(), where.constData());
    QCOMPARE(found.names.value(QStringLiteral("QPushButton:AboutOK")), caption(lang, "IDS_CANOPY_OK"));
    QCOMPARE(found.names.value(QStringLiteral("QToolButton:Core_ButtonClose")), caption(lang, "IDS_SYSMENU_CLOSE"));
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
