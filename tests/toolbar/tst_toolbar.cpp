// Toolbars from definition files: the items read (with the plug-in and
// call-setting filters), the buttons and the search box built, icons switched
// between enabled, disabled and mirrored images, the buttons destroyed, and
// the keys of the search edit.
#include "AppFolder.h"
#include "CommonUtils.h"
#include "ContainerFiles.h"
#include "LogCapture.h"
#include "SearchLineEdit.h"
#include "Startup.h"
#include "TestEnv.h"
#include "TestImages.h"
#include "TextCodec.h"
#include "ToolBarLogic.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
using Files = ContainerFiles;
using TestImages::png;
// Source path that line() and the directly built expectations put into the log text, so it has to
// match what the toolbar code writes in front of its function names.
const char kSrc[] = "src/core/ToolBar/ToolBarLogic";
// Folder below plugins/ that init() fills with the images; the same name goes to CreateToolBar,
// which finds the icon files by it.
const char kFolder[] = "ToolBarTest";
// start() uses this id twice, in the plug-in's registry entry and in the rule that lists it; the
// two must agree.
const char kDevMgr[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";

// Three buttons; the second opens the search box.
const QByteArray kStandard = "<?xml version=\"1.0\"?>\n<ToolBar count=\"3\">\n"
                             " <item id=\"1\" resource=\"BTN_CONNECT\" enabled=\"a_on.png\" disabled=\"a_off.png\"/>\n"
                             " <item id=\"2\" resource=\"BTN_SEARCH\" enabled=\"s_on.png\" disabled=\"s_off.png\"/>\n"
                             " <item id=\"3\" resource=\"BTN_SMS\" enabled=\"b_on.png\" disabled=\"b_off.png\"/>\n"
                             "</ToolBar>\n";

// An opaque image that is not symmetric left to right; each seed differs.
QImage pattern(int seed)
{
    // Red rises by 30 and blue falls by 25 from column to column, which is what makes a mirrored
    // copy differ. With seed 50 the last pixel (6, 4) is 230, 210, 50, still in range; with seed
    // 99 its red is 279, which qRgb cuts to 23, so that picture stays distinct too.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(30 * x + seed, 40 * y + seed, 200 - 25 * x));
    }
    return image;
}

// File name and pattern seed. init() writes these images to disk and icon() draws them again from
// the seed, so a test compares what was loaded with a picture that did not come from the file.
const QList<QPair<QString, int>> kIcons = {{"a_on.png", 0},  {"a_off.png", 10}, {"s_on.png", 20},
                                           {"s_off.png", 30}, {"b_on.png", 40},  {"b_off.png", 50}};

// The picture as it was written for this file name. A name that is not in kIcons gives a null
// image, so add a new icon to the list before comparing with it.
QImage icon(const QString& name)
{
    for (const auto& entry : kIcons) {
        if (entry.first == name)
            return pattern(entry.second);
    }
    return QImage();
}

// Flips left to right only: the column at x = 0 goes to x = 6, and the rows stay in place.
QImage mirrored(const QString& name)
{
    return icon(name).mirrored(true, false);
}

// QImage's comparison also looks at the pixel format, and an opaque PNG may be loaded in another
// one than pattern() uses. Bringing both sides to ARGB32 leaves just the pixels to differ.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What the icon shows in a mode, at the size of the test images.
QImage shown(const QIcon& icon, QIcon::Mode mode)
{
    // Asking for 7 x 5, the size of the files, keeps scaling out of the comparison. QIcon may
    // answer from another mode when the requested one holds no image, so tests that care about the
    // mode also look at availableSizes().
    return argb(icon.pixmap(QSize(7, 5), mode, QIcon::Off).toImage());
}

// Fills the format with source, function and message, in that order, though the arguments here
// come message first. Log lines with further fields are built by the tests themselves.
QString line(const char* message, const char* function)
{
    return LogCapture::expect("%s: %s: %s", kSrc, function, message);
}

// A toolbar widget with its items and search box; frees what the toolbar
// does not own.
struct Bar {
    // Declared first and therefore destroyed last: the destructor body can still look at parents,
    // and the widget then deletes its remaining children.
    QWidget widget;
    QList<ToolItem> items;
    // This and the three pointers below start as null, so the destructor and the refusal tests can
    // tell what was really built.
    QButtonGroup* group = nullptr;
    QHBoxLayout* searchLayout = nullptr;
    SearchLineEdit* edit = nullptr;
    QLabel* label = nullptr;

    // Fill items before calling this. The buttons come back in the items, the group and the search
    // box parts through the four pointers.
    bool create()
    {
        return ToolBarLogic::CreateToolBar(kFolder, &widget, items, &group, &searchLayout, &edit, &label);
    }
    // First item with the id, as a reference into the list, so it must not be kept while items are
    // added or removed.
    ToolItem& item(int id)
    {
        for (ToolItem& i : items) {
            if (i.m_nId == id)
                return i;
        }
        // Stands in for an id that is not found, so that the reference stays valid. It is one
        // object shared by all such calls, and a write to it would be seen by the next.
        static ToolItem none;
        return none;
    }
    // Null if the widget has no layout or one of another type, so callers check it before they use
    // it.
    QVBoxLayout* layout() const { return qobject_cast<QVBoxLayout*>(widget.layout()); }

    // The buttons and their group go first, while the widget still lives; a null group is
    // accepted, which covers bars that were never built. The search box parts are then judged one
    // by one, because showing the box gives them parents and hiding it takes the layout out again.
    ~Bar()
    {
        ToolBarLogic::DestroyToolButtonGroup(items, &group);
        // Deleting a layout does not delete the widgets it arranges, so the edit and the label
        // need their own checks below. A part with a parent is left to that parent; deleting it
        // here as well as there would free it twice.
        if (searchLayout && !searchLayout->parent())
            delete searchLayout;
        if (edit && !edit->parent())
            delete edit;
        if (label && !label->parent())
            delete label;
    }
};
}

// Qt Test runs init() and cleanup() around each test function, and around each data row of a
// function with a _data partner. The environment, folder and container are thus new for each row,
// while m_dir and m_nFiles last for the whole run.
class TestToolBar : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The environment is set up before the application folder, and cleanup() takes them down
        // in the opposite order.
        m_env.reset(new TestEnv);
        m_app.reset(new AppFolder);
        // Puts the six images at plugins/ToolBarTest/, for example plugins/ToolBarTest/a_on.png,
        // where the toolbar looks for them.
        for (const auto& entry : kIcons)
            m_app->write(QStringLiteral("plugins/%1/%2").arg(kFolder, entry.first), png(pattern(entry.second)));
        // Icons are mirrored by the application's direction, so a fixed starting point keeps the
        // results independent of the locale the tests run under.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Also runs after a failed check has left the test function early, so what start() made is
    // released here and not at the end of the tests.
    void cleanup()
    {
        // Null, and so without effect, for tests that did not call start(). The container goes
        // before the folder and environment it was started in.
        delete m_startup;
        m_startup = nullptr;
        // start() sets this for the whole process; left in place, it would reach the tests that
        // follow.
        qunsetenv("CANOPY_FIXTURE_EVENTS");
        // The direction belongs to the application and not to a widget, so a right-to-left test
        // would otherwise pass it on.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        m_app.reset();
        m_env.reset();
    }

    // --- reading the file -------------------------------------------------

    void readsTheFile_data()
    {
        // The columns give the file, the group flag handed in, the ids and flag expected back, and
        // log lines that must appear. A flag that goes in as true shows whether the reader wrote
        // it or left it alone.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("groupBefore");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("groupAfter");
        QTest::addColumn<QStringList>("logged");

        // Function names are compared letter for letter with the log, so the spelling
        // getToolBarCoount below must stay as the toolbar code writes it.
        const QString exit = line("Exit", "GetXmlData");
        const QString zero = line("Exit: Item Count is ZERO!", "GetXmlData");
        const QString wrong = line("Exit: XML File Content is Wrong!", "getToolBarCoount");

        // The second item's plug-in cannot be had: left out, but counted.
        QTest::newRow("count smaller than the items")
            << QByteArray("<ToolBar count=\"3\"><item id=\"1\"/><item id=\"2\" pluginname=\"Absent\"/>"
                          "<item id=\"3\"/><item id=\"4\"/><item id=\"5\"/></ToolBar>")
            << false << QList<int>{1, 3} << false << QStringList{exit};
        // Item 9 stands before the ToolBar element and is skipped. Items 1 and 2 are found inside
        // other elements, item 3 completes the count of 3, and item 4 is no longer read.
        QTest::newRow("items at any depth, none before the ToolBar")
            << QByteArray("<doc><item id=\"9\"/><ToolBar count=\"3\"><g><item id=\"1\"/></g>"
                          "<x><y><item id=\"2\"/></y></x><item id=\"3\"/><item id=\"4\"/></ToolBar></doc>")
            << false << QList<int>{1, 2, 3} << false << QStringList{exit};
        // Both "x7" and a missing attribute give id 0. Such items are still kept and counted, so
        // the three together satisfy the count.
        QTest::newRow("an id that is not a number is 0")
            << QByteArray("<ToolBar count=\"3\"><item id=\"x7\"/><item/><item id=\"12\"/></ToolBar>") << false
            << QList<int>{0, 0, 12} << false << QStringList{exit};
        // The count asks for 4 but just 2 items exist, so the reader is still looking for items
        // when it passes GroupInGroup. Its enable="0" is not applied and the flag stays true.
        QTest::newRow("document ends before the count: group flag kept")
            << QByteArray("<ToolBar count=\"4\"><item id=\"1\"/><GroupInGroup enable=\"0\"/><item id=\"2\"/></ToolBar>")
            << true << QList<int>{1, 2} << true << QStringList{exit};
        // The start tag of item 2 is complete before the wrong end tag is met, so items 1 and 2
        // are kept; item 3 lies behind the error. The normal Exit line is logged all the same.
        QTest::newRow("an XML error ends the reading")
            << QByteArray("<ToolBar count=\"3\"><item id=\"1\"/><item id=\"2\"></oops><item id=\"3\"/></ToolBar>")
            << false << QList<int>{1, 2} << false << QStringList{exit};
        // GroupInGroup is looked for in the rest of the document, not just inside ToolBar: here it
        // is a sibling that follows it.
        QTest::newRow("group in group on")
            << QByteArray("<doc><ToolBar count=\"1\"><item id=\"1\"/></ToolBar><GroupInGroup enable=\"1\"/></doc>") << false
            << QList<int>{1} << true << QStringList{exit};
        // The flag goes in as true, so the false that comes out must have been written by the
        // reader.
        QTest::newRow("group in group 0 switches it off")
            << QByteArray("<ToolBar count=\"1\"><item id=\"1\"/><GroupInGroup enable=\"0\"/></ToolBar>") << true
            << QList<int>{1} << false << QStringList{exit};
        QTest::newRow("group in group not a number is off")
            << QByteArray("<ToolBar count=\"1\"><item id=\"1\"/><GroupInGroup enable=\"yes\"/></ToolBar>") << true
            << QList<int>{1} << false << QStringList{exit};
        // One item satisfies the count. The GroupInGroup in front of it comes too early, the next
        // one switches the flag off, and the last one, which would switch it on again, is not
        // looked at.
        QTest::newRow("the first GroupInGroup after the items counts")
            << QByteArray("<ToolBar count=\"1\"><GroupInGroup enable=\"1\"/><item id=\"1\"/>"
                          "<GroupInGroup enable=\"0\"/><GroupInGroup enable=\"1\"/></ToolBar>")
            << true << QList<int>{1} << false << QStringList{exit};
        // A count that cannot be read gives two log lines: the counting function reports wrong
        // content, then GetXmlData reports a count of zero.
        QTest::newRow("count not a number")
            << QByteArray("<ToolBar count=\"three\"><item id=\"1\"/></ToolBar>") << false << QList<int>{} << false
            << QStringList{wrong, zero};
        QTest::newRow("count absent") << QByteArray("<ToolBar><item id=\"1\"/></ToolBar>") << false << QList<int>{}
                                      << false << QStringList{wrong, zero};
        // Here 0 is a readable number, so the line about zero is expected without the one about
        // wrong content.
        QTest::newRow("count 0") << QByteArray("<ToolBar count=\"0\"><item id=\"1\"/></ToolBar>") << false
                                 << QList<int>{} << false << QStringList{zero};
        // With no ToolBar element there is no count attribute to complain about, so this too ends
        // with the line about zero alone.
        QTest::newRow("no ToolBar element") << QByteArray("<Bar count=\"2\"><item id=\"1\"/></Bar>") << false
                                            << QList<int>{} << false << QStringList{zero};
    }

    void readsTheFile()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, groupBefore);
        QFETCH(QList<int>, ids);
        QFETCH(bool, groupAfter);
        QFETCH(QStringList, logged);

        // An item left from earlier use. The expected ids never contain 77, so each row also
        // proves that the list is replaced and not added to.
        QList<ToolItem> items{ToolItem(77, "OLD", "", "")};
        bool group = groupBefore;
        // The capture has to exist before the call whose lines are checked.
        LogCapture log;
        ToolBarLogic::GetXmlData(writeFile(xml), items, group, QString());

        QList<int> got;
        for (const ToolItem& item : items)
            got << item.m_nId;
        QCOMPARE(got, ids);
        QCOMPARE(group, groupAfter);
        // Exactly one entry, so the file is read in a single pass through GetXmlData.
        QCOMPARE(log.count(line("Enter", "GetXmlData")), 1);
        for (const QString& expected : logged)
            QVERIFY2(log.has(expected), qPrintable(expected));
        // The loop above proves that expected lines are present; this also proves that the line
        // about wrong content is absent from rows that do not list it.
        const QString wrong = line("Exit: XML File Content is Wrong!", "getToolBarCoount");
        QCOMPARE(log.count(wrong), logged.contains(wrong) ? 1 : 0);
    }

    void missingFileGivesNoItems()
    {
        // One old item and a flag of true: the failed read must empty the list but leave the flag
        // as it was.
        QList<ToolItem> items{ToolItem(1, "X", "", "")};
        bool group = true;
        LogCapture log;
        // writeFile() names its files toolbar1.xml, toolbar2.xml and so on, so none.xml does not
        // exist in this directory.
        ToolBarLogic::GetXmlData(m_dir.path() + "/none.xml", items, group, QString());
        QVERIFY(items.isEmpty());
        QVERIFY(group);
        QVERIFY(log.has(line("Exit: XML File is not opened", "GetXmlData")));
    }

    void itemFieldsFromTheAttributes()
    {
        QList<ToolItem> items;
        bool group = false;
        ToolBarLogic::GetXmlData(writeFile(kStandard), items, group, QString());
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1].m_nId, 2);
        QCOMPARE(items[1].m_strResource, QStringLiteral("BTN_SEARCH"));
        QCOMPARE(items[1].m_strEnabledIcon, QStringLiteral("s_on.png"));
        QCOMPARE(items[1].m_strDisabledIcon, QStringLiteral("s_off.png"));
        // The search marker comes from the resource name, not from an attribute of its own:
        // BTN_CONNECT does not set it, BTN_SEARCH does.
        QCOMPARE(items[0].m_bSearch, false);
        QCOMPARE(items[1].m_bSearch, true);
        // Reading creates no widgets; the button pointers stay null until CreateToolBar fills
        // them.
        for (const ToolItem& item : items)
            QVERIFY(!item.m_pButton);
    }

    // The button an item follows when it joins another toolbar.
    void afterAttributeIsKept()
    {
        // One item with the attribute and one without, so that the value is seen to be read for
        // each item and not carried over to the next.
        QList<ToolItem> items;
        bool group = false;
        ToolBarLogic::GetXmlData(writeFile(R"(<ToolBar count="2">
  <item id="1" resource="BTN_A" enabled="a.png" disabled="b.png" after="BTN_OTHER"/>
  <item id="2" resource="BTN_B" enabled="a.png" disabled="b.png"/>
</ToolBar>)"), items, group, QString());
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].m_strAfter, QStringLiteral("BTN_OTHER"));
        QCOMPARE(items[1].m_strAfter, QString());
    }

    void readsWindowsFile_data()
    {
        // The codec name is both what the file is written with and what the reader has to
        // recognise from the bytes, as it is told nothing about the encoding.
        QTest::addColumn<QByteArray>("codec");
        QTest::newRow("UTF-16LE with BOM and CRLF") << QByteArray("UTF-16LE");
        QTest::newRow("UTF-16BE with BOM and CRLF") << QByteArray("UTF-16BE");
        QTest::newRow("UTF-8 with CRLF") << QByteArray("UTF-8");
    }

    // A file as a Windows editor saves it: CRLF line ends and, in UTF-16, a
    // byte-order mark (the codec writes it). č (U+010D) and 不 (U+4E0D) each
    // hold a carriage-return byte in UTF-16.
    void readsWindowsFile()
    {
        QFETCH(QByteArray, codec);
        // In UTF-16LE the letter č is the bytes 0D 01. If carriage returns were dropped as bytes
        // before decoding, the 0D would go too and the text behind it would be shifted by one
        // byte. Line ends may therefore be treated only after decoding.
        const QString xml = QString::fromUtf8("<?xml version=\"1.0\"?>\r\n<ToolBars>\r\n<ToolBar count=\"2\">\r\n"
                                              " <item id=\"1\" resource=\"IDS_POČET_不\" enabled=\"a_on.png\"/>\r\n"
                                              " <item id=\"2\" resource=\"BTN_SEARCH_č\" disabled=\"不.png\"/>\r\n"
                                              "</ToolBar>\r\n<GroupInGroup enable=\"1\"/>\r\n</ToolBars>\r\n");
        QList<ToolItem> items;
        bool group = false;
        ToolBarLogic::GetXmlData(writeFile(TextCodec::encode(xml, codec)), items, group, QString());
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].m_nId, 1);
        QCOMPARE(items[0].m_strResource, QString::fromUtf8("IDS_POČET_不"));
        QCOMPARE(items[0].m_strEnabledIcon, QStringLiteral("a_on.png"));
        QCOMPARE(items[1].m_nId, 2);
        QCOMPARE(items[1].m_strResource, QString::fromUtf8("BTN_SEARCH_č"));
        QCOMPARE(items[1].m_strDisabledIcon, QString::fromUtf8("不.png"));
        // The resource BTN_SEARCH_č still contains SEARCH, so the marker is set although the name
        // goes on after it.
        QVERIFY(items[1].m_bSearch);
        // GroupInGroup is the last element, so finding it shows that the text was decoded
        // correctly to its end.
        QVERIFY(group);
    }

    void searchMarker_data()
    {
        // The marker depends on the resource containing SEARCH in capitals, at whatever place. The
        // rows vary the position and the case.
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("search");
        QTest::newRow("BTN_SEARCH") << "BTN_SEARCH" << true;
        QTest::newRow("inside a longer name") << "IDS_SEARCHBAR" << true;
        QTest::newRow("lower case") << "btn_search" << false;
        QTest::newRow("mixed case") << "BTN_Search" << false;
        QTest::newRow("absent") << "" << false;
    }

    void searchMarker()
    {
        QFETCH(QString, resource);
        QFETCH(bool, search);
        QList<ToolItem> items;
        bool group = false;
        ToolBarLogic::GetXmlData(
            writeFile(QStringLiteral("<ToolBar count=\"1\"><item id=\"4\" resource=\"%1\"/></ToolBar>").arg(resource).toUtf8()),
            items, group, QString());
        // The size is checked first because a failed check leaves the function, which keeps
        // items[0] from being read in an empty list.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].m_bSearch, search);
    }

    // --- the plug-in and call-setting filters -----------------------------

    void callSettingFilter_data()
    {
        // The last column names the library whose Init event is expected once the plug-in's button
        // has been taken.
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("callvoice");
        QTest::addColumn<QString>("callvideo");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("fixture");
        // The setting that does not matter has the opposite value in this row and the next, so a
        // filter that looked at the wrong one would give the opposite result.
        QTest::newRow("voice 1") << "CallUIPlugin" << "1" << "0" << true << "FixB";
        QTest::newRow("voice 0") << "CallUIPlugin" << "0" << "1" << false << "FixB";
        QTest::newRow("voice empty") << "CallUIPlugin" << "" << "1" << false << "FixB";
        // The value is judged by its first character: "10" starts with 1 and counts as on, while
        // an empty value counts as off.
        QTest::newRow("voice 10: first character only") << "CallUIPlugin" << "10" << "0" << true << "FixB";
        QTest::newRow("video 1") << "VideoCallUIPlugin" << "0" << "1" << true << "FixC";
        QTest::newRow("video 0") << "VideoCallUIPlugin" << "1" << "0" << false << "FixC";
        QTest::newRow("video empty") << "VideoCallUIPlugin" << "1" << "" << false << "FixC";
        QTest::newRow("video 10") << "VideoCallUIPlugin" << "0" << "10" << true << "FixC";
        // Both settings are off and the button is still taken, so they concern just the two call
        // plug-ins named above.
        QTest::newRow("another plug-in ignores the settings") << "Other" << "0" << "0" << true << "FixA";
    }

    void callSettingFilter()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, callvoice);
        QFETCH(QString, callvideo);
        QFETCH(bool, taken);
        QFETCH(QString, fixture);

        // The settings are written after the container is up and still take effect, so the filter
        // has to ask for them when the file is read and not remember them from the start.
        start();
        CommonUtils::SetSettings("callui", "callvoice", callvoice);
        CommonUtils::SetSettings("callui", "callvideo", callvideo);
        // Item 2 is the one that belongs to the plug-in. Items 1 and 3 name none and must come
        // through in either case.
        QCOMPARE(readIds(plugin), taken ? QList<int>({1, 2, 3}) : QList<int>({1, 3}));
        // A button that is shown has its plug-in loaded and initialised.
        if (taken)
            QVERIFY(Files::calls(m_env->userData()).contains(fixture + ":Init"));
    }

    void pluginNotGiven_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("no such plug-in") << "Absent";
        // This plug-in is in the registry that start() writes, but its id C-OFF is missing from
        // the rules there.
        QTest::newRow("registered but not enabled") << "Disabled";
        // Registered and listed in the rules, so the lookup gets further than in the row above and
        // ends at the library.
        QTest::newRow("no library") << "NoLibrary";
        // start() registers "Other" with a capital letter.
        QTest::newRow("names are case-sensitive") << "other";
    }

    void pluginNotGiven()
    {
        QFETCH(QString, plugin);
        start();
        // Begun after start(), so plug-in lookups made while the container comes up do not enter
        // the counts below.
        LogCapture log;
        QCOMPARE(readIds(plugin), QList<int>({1, 3}));
        QCOMPARE(log.count(line("Enter", "getPlugin")), 1);
        // The blank at the end is part of the logged message and has to stay for the lines to
        // match.
        QCOMPARE(log.count(line("plugin is not loaded ", "getPlugin")), 1);
    }

    void withoutContainerPluginButtonsAreLeftOut()
    {
        // No start() here, so there is no container at all. The log message differs from the one
        // for a container that does not have the plug-in.
        LogCapture log;
        QCOMPARE(readIds("Other"), QList<int>({1, 3}));
        QCOMPARE(log.count(line("Plugin container is null ", "getPlugin")), 1);
    }

    // A container that Startup has destroyed is not used again.
    void destroyedContainerIsNotUsed()
    {
        start();
        // First proves that the plug-in is available, so that the shorter list after the deletion
        // can only come from the missing container.
        QCOMPARE(readIds("Other"), QList<int>({1, 2, 3}));
        delete m_startup;
        // cleanup() deletes m_startup too; without the null it would delete the same object a
        // second time.
        m_startup = nullptr;
        LogCapture log;
        QCOMPARE(readIds("Other"), QList<int>({1, 3}));
        QCOMPARE(log.count(line("Plugin container is null ", "getPlugin")), 1);
    }

    void objectName()
    {
        LogCapture log;
        // The name is the prefix ToolBar_ followed by the plug-in name, unchanged.
        QCOMPARE(ToolBarLogic::GetObjectName("CanopyPlugin"), QStringLiteral("ToolBar_CanopyPlugin"));
        // Compares the whole log, so exactly these two lines are allowed, in this order. The
        // format has a leading field filled from LogCapture::kTime, which line() has no place for.
        QCOMPARE(log.lines(), QStringList({LogCapture::expect("%s: %s: %s Enter: plugin name:%s", LogCapture::kTime,
                                                               kSrc, "GetObjectName", "CanopyPlugin"),
                                           LogCapture::expect("%s: %s: %s Exit: objectname:%s", LogCapture::kTime,
                                                               kSrc, "GetObjectName", "ToolBar_CanopyPlugin")}));
    }

    // --- building ---------------------------------------------------------

    void createToolBar()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        QVERIFY(bar.group);
        // As a child of the widget the group is deleted with it, unless DestroyToolButtonGroup has
        // done so before.
        QCOMPARE(bar.group->parent(), &bar.widget);
        QCOMPARE(bar.group->buttons().size(), 3);
        QVBoxLayout* vertical = bar.layout();
        QVERIFY(vertical);
        // With this constraint the widget takes the size its layout asks for, so it grows and
        // shrinks as the search row is added and removed.
        QCOMPARE(vertical->sizeConstraint(), QLayout::SetFixedSize);
        QCOMPARE(vertical->count(), 1);
        QLayout* row = vertical->itemAt(0)->layout();
        QVERIFY(row);
        // Three buttons in the order of the items, then a spacer at index 3.
        QCOMPARE(row->count(), 4);
        QVERIFY(row->itemAt(3)->spacerItem());
        for (int i = 0; i < bar.items.size(); ++i) {
            const ToolItem& item = bar.items[i];
            QToolButton* button = item.m_pButton;
            QVERIFY(button);
            QCOMPARE(row->itemAt(i)->widget(), button);
            QCOMPARE(button->parentWidget(), &bar.widget);
            // The group's id for a button is the item's id from the file and not its position, so
            // a click reported by id leads back to the item.
            QCOMPARE(bar.group->id(button), item.m_nId);
            QCOMPARE(button->objectName(), QStringLiteral("ToolBar"));
            QCOMPARE(button->size(), QSize(30, 30));
            QVERIFY(button->autoRaise());
            // Taken from the image, so the 7 x 5 picture is drawn at its own size inside the 30 x
            // 30 button.
            QCOMPARE(button->iconSize(), QSize(7, 5));
            // Enabled images are registered for the active mode.
            QCOMPARE(button->icon().availableSizes(QIcon::Active), QList<QSize>({QSize(7, 5)}));
            // The disabled image is not loaded in advance; EnableDisableItem puts it in when the
            // button is switched off.
            QVERIFY(button->icon().availableSizes(QIcon::Disabled).isEmpty());
            QCOMPARE(shown(button->icon(), QIcon::Active), argb(icon(item.m_strEnabledIcon)));
        }
        // The search box is built, not shown.
        QVERIFY(bar.searchLayout && bar.edit && bar.label);
        // Without parents these three belong to the caller until ShowHideSearchBox first places
        // them in the widget.
        QVERIFY(!bar.searchLayout->parent());
        QVERIFY(!bar.edit->parent());
        QVERIFY(!bar.label->parent());
        QCOMPARE(bar.searchLayout->count(), 3);
        QCOMPARE(bar.searchLayout->itemAt(0)->widget(), bar.label);
        QCOMPARE(bar.searchLayout->itemAt(1)->widget(), bar.edit);
        QCOMPARE(bar.edit->maxLength(), 48);
        QCOMPARE(bar.edit->size(), QSize(300, 19));
        QVERIFY(!bar.edit->acceptDrops());
        // The label shows the enabled image of the item marked as search, here s_on.png of item 2.
        QCOMPARE(argb(bar.label->pixmap(Qt::ReturnByValue).toImage()), argb(icon("s_on.png")));
    }

    void createToolBarWithoutSearchButton()
    {
        Bar bar;
        // BTN_SMS does not set the search marker. The box is built all the same, since it depends
        // on the pointers passed, and its label merely has no picture.
        bar.items << ToolItem(5, "BTN_SMS", "b_on.png", "b_off.png");
        QVERIFY(bar.create());
        QVERIFY(bar.label && bar.edit && bar.searchLayout);
        QVERIFY(bar.label->pixmap(Qt::ReturnByValue).isNull());
    }

    // A button's image file that stays as it is is decoded once: the next
    // toolbar shows the same picture, the search box's too. One rewritten
    // meanwhile shows as it is now.
    void iconFileIsDecodedOnceWhileUnchanged_data()
    {
        // The flag decides whether a_on.png changes between the two toolbars; s_on.png stays the
        // same in both rows.
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("unchanged") << false;
        QTest::newRow("rewritten") << true;
    }

    void iconFileIsDecodedOnceWhileUnchanged()
    {
        QFETCH(bool, rewritten);
        const QString relative = QStringLiteral("plugins/%1/a_on.png").arg(kFolder);
        // Files last written long ago, as an installation's are.
        auto age = [](const QString& name, int seconds) {
            // The time of a file can be set only while it is open. ReadWrite opens it without
            // emptying it, so the image stays intact.
            QFile f(AppFolder::path() + QStringLiteral("/plugins/%1/").arg(kFolder) + name);
            return f.open(QIODevice::ReadWrite)
                && f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
        };
        // Both images get a time one hour back before the first toolbar loads them.
        QVERIFY(age("a_on.png", 3600) && age("s_on.png", 3600));
        Bar first;
        read(first);
        QVERIFY(first.create());
        if (rewritten) {
            m_app->write(relative, png(pattern(99)));
            // Half an hour back: still old, but different from the 3600 seconds of the first
            // version, so the change can be seen from the file's time.
            QVERIFY(age("a_on.png", 1800));
        }
        Bar second;
        read(second);
        QVERIFY(second.create());
        const QIcon before = first.item(1).m_pButton->icon();
        const QIcon after = second.item(1).m_pButton->icon();
        // The picture must be right in both rows, however it was obtained; the next check is about
        // how.
        QCOMPARE(shown(after, QIcon::Active), argb(rewritten ? pattern(99) : icon("a_on.png")));
        // Two pixmaps share a cache key when they share their data, while decoding the file again
        // gives a new one. Equal keys thus mean that the first result was used again.
        QCOMPARE(after.pixmap(QSize(7, 5), QIcon::Active).cacheKey() == before.pixmap(QSize(7, 5), QIcon::Active).cacheKey(),
                 !rewritten);
        // Rewriting a_on.png must not make s_on.png be decoded again, so the labels share their
        // picture in both rows.
        QCOMPARE(second.label->pixmap(Qt::ReturnByValue).cacheKey(), first.label->pixmap(Qt::ReturnByValue).cacheKey());
    }

    void createToolBarWithoutSearchBox()
    {
        Bar bar;
        read(bar);
        // Leaving out the address for the layout is enough to skip the whole search box, even
        // though those for the edit and the label are given. The call still succeeds.
        QVERIFY(ToolBarLogic::CreateToolBar(kFolder, &bar.widget, bar.items, &bar.group, nullptr, &bar.edit,
                                            &bar.label));
        QVERIFY(!bar.edit && !bar.label && !bar.searchLayout);
        QCOMPARE(bar.group->buttons().size(), 3);
    }

    void createSearchBoxNeedsEveryOutArgument()
    {
        QHBoxLayout* layout = nullptr;
        SearchLineEdit* edit = nullptr;
        QLabel* label = nullptr;
        QVERIFY(!ToolBarLogic::createSearchBox(nullptr, &edit, QString(), &label));
        QVERIFY(!ToolBarLogic::createSearchBox(&layout, nullptr, QString(), &label));
        QVERIFY(!ToolBarLogic::createSearchBox(&layout, &edit, QString(), nullptr));
        // The arguments are checked before anything is created, so a refused call leaves nothing
        // behind to free.
        QVERIFY(!layout && !edit && !label);
    }

    void createToolBarRefusals_data()
    {
        // One condition is true per row, so each reason for refusal is tested alone.
        QTest::addColumn<bool>("nullParent");
        QTest::addColumn<bool>("parentHasLayout");
        QTest::addColumn<bool>("nullGroup");
        QTest::newRow("null parent") << true << false << false;
        QTest::newRow("parent already laid out") << false << true << false;
        QTest::newRow("no place for the group") << false << false << true;
    }

    // Nothing is built where the buttons could not be placed or handed back.
    void createToolBarRefusals()
    {
        QFETCH(bool, nullParent);
        QFETCH(bool, parentHasLayout);
        QFETCH(bool, nullGroup);
        Bar bar;
        read(bar);
        // The constructor installs the layout in the widget, which then owns it. A widget can have
        // one layout, so the toolbar's own could not be added.
        if (parentHasLayout)
            new QHBoxLayout(&bar.widget);
        QVERIFY(!ToolBarLogic::CreateToolBar(kFolder, nullParent ? nullptr : &bar.widget, bar.items,
                                             nullGroup ? nullptr : &bar.group, &bar.searchLayout, &bar.edit,
                                             &bar.label));
        QVERIFY(!bar.group);
        QVERIFY(!bar.searchLayout && !bar.edit && !bar.label);
        // Looks in the widget itself and not just at the pointers, so a button made and then
        // forgotten would be found.
        QVERIFY(bar.widget.findChildren<QToolButton*>().isEmpty());
        for (const ToolItem& item : bar.items)
            QVERIFY(!item.m_pButton);
    }

    // --- enabling and disabling -------------------------------------------

    void enableDisableItemSwitchesImageAndState()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        // The icon's key is kept to show later that switching item 3 did not touch the icon of
        // item 1.
        const qint64 firstKey = bar.item(1).m_pButton->icon().cacheKey();

        // 0 is the result for an item that was found.
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 3, false), 0);
        QToolButton* third = bar.item(3).m_pButton;
        QVERIFY(!third->isEnabled());
        // The icon is replaced and not extended: after the switch it holds the disabled image
        // alone, and after switching back the enabled image alone.
        QVERIFY(third->icon().availableSizes(QIcon::Active).isEmpty());
        QCOMPARE(shown(third->icon(), QIcon::Disabled), argb(icon("b_off.png")));
        QVERIFY(bar.item(1).m_pButton->isEnabled());
        QCOMPARE(bar.item(1).m_pButton->icon().cacheKey(), firstKey);

        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 3, true), 0);
        QVERIFY(third->isEnabled());
        QVERIFY(third->icon().availableSizes(QIcon::Disabled).isEmpty());
        QCOMPARE(shown(third->icon(), QIcon::Active), argb(icon("b_on.png")));
    }

    void enableDisableItemResult_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("result");
        QTest::newRow("first item") << 1 << 0;
        QTest::newRow("last item") << 3 << 0;
        // 3 is the result when no item has the id.
        QTest::newRow("no item has the id") << 99 << 3;
        QTest::newRow("id 0, which no item has") << 0 << 3;
        // The item exists, so the result is 0, although there is no button to switch.
        QTest::newRow("an item without a button") << 8 << 0;
    }

    void enableDisableItemResult()
    {
        QFETCH(int, id);
        QFETCH(int, result);
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        // Added after the toolbar was built, so it gets no button. This is the item with id 8 from
        // the last data row.
        bar.items << ToolItem(8, "BTN_LATE", "a_on.png", "a_off.png");
        // One key for each item, with 0 for one without a button, so that the positions match
        // bar.items in the loop below.
        QList<qint64> keys;
        for (const ToolItem& item : bar.items)
            keys << (item.m_pButton ? item.m_pButton->icon().cacheKey() : 0);

        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, id, false), result);
        for (int i = 0; i < bar.items.size(); ++i) {
            const ToolItem& item = bar.items[i];
            if (!item.m_pButton)
                continue;
            // For the ids 99, 0 and 8 this is false for each existing button, so the call must
            // leave them all enabled with their icons untouched.
            const bool changed = item.m_nId == id;
            QCOMPARE(item.m_pButton->isEnabled(), !changed);
            QCOMPARE(item.m_pButton->icon().cacheKey() != keys[i], changed);
        }
    }

    void enableDisableItemTakesTheFirstItemWithTheId()
    {
        Bar bar;
        // Both items have id 4; the search goes through the list from the front and ends at the
        // first match.
        bar.items << ToolItem(4, "A", "a_on.png", "a_off.png") << ToolItem(4, "B", "b_on.png", "b_off.png");
        QVERIFY(bar.create());
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 4, false), 0);
        QVERIFY(!bar.items[0].m_pButton->isEnabled());
        QVERIFY(bar.items[1].m_pButton->isEnabled());
    }

    // --- right-to-left layouts --------------------------------------------

    void iconsFollowTheLayoutDirection_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void iconsFollowTheLayoutDirection()
    {
        QFETCH(bool, rightToLeft);
        // Guards the test itself: with a symmetric image the mirrored and the plain icon would be
        // equal and the checks below would prove nothing.
        for (const auto& entry : kIcons)
            QVERIFY(icon(entry.first) != mirrored(entry.first));
        const auto expected = [rightToLeft](const QString& name) {
            return argb(rightToLeft ? mirrored(name) : icon(name));
        };
        // Set before the toolbar is created, because the images are mirrored as they are put into
        // the buttons.
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        for (const ToolItem& item : bar.items)
            QCOMPARE(shown(item.m_pButton->icon(), QIcon::Active), expected(item.m_strEnabledIcon));
        // Switching a button loads its other image, which has to follow the direction just as the
        // first one did.
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 1, false), 0);
        QCOMPARE(shown(bar.item(1).m_pButton->icon(), QIcon::Disabled), expected("a_off.png"));
        // The search label is never mirrored when it is built.
        QCOMPARE(argb(bar.label->pixmap(Qt::ReturnByValue).toImage()), argb(icon("s_on.png")));
    }

    void changeToolBarIconDirection()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 1, false), 0);

        // The label starts unmirrored even in a right-to-left application, so this call is what
        // turns it round.
        ToolBarLogic::ChangeToolBarIconDirection(kFolder, bar.items, true, &bar.label);
        QCOMPARE(argb(bar.label->pixmap(Qt::ReturnByValue).toImage()), argb(mirrored("s_on.png")));
        // A disabled button keeps its disabled image, registered for the disabled mode.
        QToolButton* first = bar.item(1).m_pButton;
        QCOMPARE(first->icon().availableSizes(QIcon::Disabled), QList<QSize>({QSize(7, 5)}));
        // The icon holds an image for the disabled mode alone, and QIcon falls back to it when
        // asked for the active mode.
        QCOMPARE(shown(first->icon(), QIcon::Active), argb(mirrored("a_off.png")));
        QCOMPARE(shown(bar.item(3).m_pButton->icon(), QIcon::Active), argb(mirrored("b_on.png")));

        // The application is still right to left here, yet the images come back unmirrored: the
        // argument decides, not the application's direction.
        ToolBarLogic::ChangeToolBarIconDirection(kFolder, bar.items, false, &bar.label);
        QCOMPARE(argb(bar.label->pixmap(Qt::ReturnByValue).toImage()), argb(icon("s_on.png")));
        QCOMPARE(shown(first->icon(), QIcon::Active), argb(icon("a_off.png")));
        QCOMPARE(shown(bar.item(2).m_pButton->icon(), QIcon::Active), argb(icon("s_on.png")));
    }

    void disabledButtonsPaintTheirImage_data()
    {
        // Each list is a series of direction changes made on the same toolbar.
        QTest::addColumn<QList<bool>>("mirrors");
        QTest::newRow("to right-to-left and back") << QList<bool>{true, false};
        // The first change asks for the direction the toolbar already has and must leave the
        // images unmirrored. The argument states the wanted direction and does not toggle it.
        QTest::newRow("to left-to-right, then right-to-left") << QList<bool>{false, true};
    }

    // What a disabled button paints after each direction change is its
    // disabled image, mirrored with the direction, not a greyed copy of it;
    // the enabled button keeps its own image.
    void disabledButtonsPaintTheirImage()
    {
        QFETCH(QList<bool>, mirrors);
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        // Buttons 1 and 3 are switched off and 2 stays on, so both kinds are checked after each
        // change.
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 1, false), 0);
        QCOMPARE(ToolBarLogic::EnableDisableItem(kFolder, bar.items, 3, false), 0);
        for (bool mirror : mirrors) {
            ToolBarLogic::ChangeToolBarIconDirection(kFolder, bar.items, mirror, &bar.label);
            for (const ToolItem& item : bar.items) {
                const bool enabled = item.m_pButton->isEnabled();
                QCOMPARE(enabled, item.m_nId == 2);
                const QString& image = enabled ? item.m_strEnabledIcon : item.m_strDisabledIcon;
                // Asks for the mode in which the button paints in its present state. If the image
                // were registered for another mode, QIcon would make a greyed picture and the
                // comparison would fail.
                QCOMPARE(shown(item.m_pButton->icon(), enabled ? QIcon::Normal : QIcon::Disabled),
                         argb(mirror ? mirrored(image) : icon(image)));
            }
        }
    }

    void changeDirectionWithMissingParts_data()
    {
        // Tells a null pointer passed for the label from a valid address that holds null; both
        // have to be accepted.
        QTest::addColumn<bool>("labelArgument");
        QTest::newRow("no label argument") << false;
        QTest::newRow("label argument holding null") << true;
    }

    // Items without a button and a search box without a label are passed over.
    void changeDirectionWithMissingParts()
    {
        QFETCH(bool, labelArgument);
        Bar bar;
        read(bar);
        QVERIFY(ToolBarLogic::CreateToolBar(kFolder, &bar.widget, bar.items, &bar.group, nullptr, nullptr, nullptr));
        // Put at the front, so the loop meets an item without a button first and has to go on to
        // reach item 3. Its resource contains SEARCH, but ToolItem is built here directly and not
        // read from a file.
        bar.items.prepend(ToolItem(9, "BTN_SEARCH2", "a_on.png", "a_off.png"));
        QLabel* none = nullptr;
        ToolBarLogic::ChangeToolBarIconDirection(kFolder, bar.items, true, labelArgument ? &none : nullptr);
        QVERIFY(!bar.items[0].m_pButton);
        QCOMPARE(shown(bar.item(3).m_pButton->icon(), QIcon::Active), argb(mirrored("b_on.png")));
    }

    // Disabling the whole toolbar does not make its buttons take their
    // disabled images.
    void changeDirectionOnADisabledToolBar()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        // A child of a disabled widget answers false to isEnabled() though it was not switched off
        // itself. Taken as it is, that answer would give the buttons their disabled images.
        bar.widget.setEnabled(false);
        ToolBarLogic::ChangeToolBarIconDirection(kFolder, bar.items, true, &bar.label);
        // Enabled again before the check, so what counts is the image chosen while the toolbar was
        // disabled.
        bar.widget.setEnabled(true);
        for (const ToolItem& item : bar.items)
            QCOMPARE(shown(item.m_pButton->icon(), QIcon::Active), argb(mirrored(item.m_strEnabledIcon)));
    }

    void unreadableImageGivesAnEmptyIcon()
    {
        Bar bar;
        bar.items << ToolItem(1, "BTN", "missing.png", "missing_off.png");
        // Images that cannot be loaded do not stop the toolbar: the call succeeds and the button
        // exists, with a null icon.
        QVERIFY(bar.create());
        QVERIFY(bar.items[0].m_pButton);
        QVERIFY(bar.items[0].m_pButton->icon().isNull());
    }

    // --- the search box ---------------------------------------------------

    void showHideSearchBox()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        bar.widget.show();
        bar.widget.activateWindow();
        // A widget gets the focus only in an active window, so the focus check below depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&bar.widget));
        QVBoxLayout* vertical = bar.layout();

        bar.edit->setText("old");
        LogCapture log;
        // The second round shows that hiding leaves the layout in a state in which it can be added
        // again.
        for (int round = 0; round < 2; ++round) {
            ToolBarLogic::ShowHideSearchBox(&bar.widget, bar.searchLayout, bar.edit, true);
            // Called twice on purpose: the second call must find the layout in place and not add
            // it again, so the count stays at 2.
            ToolBarLogic::ShowHideSearchBox(&bar.widget, bar.searchLayout, bar.edit, true);
            QCOMPARE(vertical->count(), 2);
            QCOMPARE(vertical->itemAt(1)->layout(), bar.searchLayout);
            QCOMPARE(bar.edit->parentWidget(), &bar.widget);
            QCOMPARE(bar.label->parentWidget(), &bar.widget);
            QVERIFY(bar.edit->isEnabled());
            // Showing the box clears it: "old" is gone in the first round and "typed" in the
            // second.
            QVERIFY(bar.edit->text().isEmpty());
            // Focus may arrive through the event loop, so this check waits for it.
            QTRY_VERIFY(bar.edit->hasFocus());
            // Layout changes are normally carried out later; activating the layout now makes the
            // geometry below current.
            vertical->activate();
            QVERIFY(bar.widget.rect().contains(bar.edit->geometry()));

            bar.edit->setText("typed");
            ToolBarLogic::ShowHideSearchBox(&bar.widget, bar.searchLayout, bar.edit, false);
            QCOMPARE(vertical->count(), 1);
            QVERIFY(!bar.searchLayout->parent());
            QVERIFY(!bar.edit->isEnabled());
            vertical->activate();
            // Just the button row is left, and its height is that of the 30 pixel buttons.
            QCOMPARE(bar.widget.height(), 30);
            // The edit remains a child of the widget's window area no longer covered by it, so it
            // must lie outside the visible rectangle.
            QVERIFY(!bar.widget.rect().intersects(bar.edit->geometry()));
        }
        // Showing twice adds the search layout once, without Qt's complaint.
        QVERIFY(log.matching(QStringLiteral("already has a parent")).isEmpty());
    }

    void showHideSearchBoxIgnoresMissingParts()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        QWidget bare;
        // The widget has no layout, so the call must do nothing, not even disable the edit, which
        // is checked further down.
        ToolBarLogic::ShowHideSearchBox(&bare, bar.searchLayout, bar.edit, false);
        ToolBarLogic::ShowHideSearchBox(nullptr, bar.searchLayout, bar.edit, true);
        ToolBarLogic::ShowHideSearchBox(&bar.widget, nullptr, bar.edit, true);
        ToolBarLogic::ShowHideSearchBox(&bar.widget, bar.searchLayout, nullptr, true);
        QVERIFY(bar.edit->isEnabled());
        QCOMPARE(bar.layout()->count(), 1);
        QVERIFY(!bar.searchLayout->parent());
    }

    void searchEditSignals_data()
    {
        // The columns hold the key, its modifiers, how often each signal is expected and the text
        // afterwards. Key and modifiers travel as int and are turned back for keyClick.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("controlN");
        QTest::addColumn<int>("controlF");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << 1 << 0 << "ab";
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << 0 << 1 << "ab";
        // Shift in addition to Ctrl does not prevent the signal, so the test is for Ctrl being
        // held and not for Ctrl alone.
        QTest::newRow("Ctrl+Shift+N") << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1 << 0
                                      << "ab";
        QTest::newRow("n is typed") << int(Qt::Key_N) << int(Qt::NoModifier) << 0 << 0 << "abn";
        QTest::newRow("f is typed") << int(Qt::Key_F) << int(Qt::NoModifier) << 0 << 0 << "abf";
        // Neither signal is sent and no letter is entered, which shows that Ctrl by itself is not
        // enough.
        QTest::newRow("Ctrl+G") << int(Qt::Key_G) << int(Qt::ControlModifier) << 0 << 0 << "ab";
    }

    void searchEditSignals()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, controlN);
        QFETCH(int, controlF);
        QFETCH(QString, text);
        SearchLineEdit edit;
        edit.setText("ab");
        // The spies are connected before the key is sent, as they count only what is emitted after
        // that.
        QSignalSpy spyN(&edit, &SearchLineEdit::controlN);
        QSignalSpy spyF(&edit, &SearchLineEdit::controlF);
        LogCapture log;
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(spyN.count(), controlN);
        QCOMPARE(spyF.count(), controlF);
        QCOMPARE(edit.text(), text);
        const QString lineN = LogCapture::expect("%s: %s: %s Cntrl N pressed in the Search Edit Box",
                                                 LogCapture::kTime, kSrc, "keyPressEvent");
        const QString lineF = LogCapture::expect("%s: %s: %s Cntrl F pressed in the Search Edit Box",
                                                 LogCapture::kTime, kSrc, "keyPressEvent");
        // One log line belongs to each signal, so the same numbers serve for both.
        QCOMPARE(log.count(lineN), controlN);
        QCOMPARE(log.count(lineF), controlF);
    }

    void upDownMoveTheCursor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("selected");
        // In "abcd" position 2 lies between b and c; Down goes to 3 as the Right key would, and Up
        // goes to 1.
        QTest::newRow("Down moves right") << int(Qt::Key_Down) << int(Qt::NoModifier) << 2 << 3 << "";
        QTest::newRow("Up moves left") << int(Qt::Key_Up) << int(Qt::NoModifier) << 2 << 1 << "";
        // Moving from 2 to 3 with Shift held passes over one letter, so "c" is selected.
        QTest::newRow("Shift+Down selects to the right") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 2 << 3
                                                         << "c";
        QTest::newRow("Shift+Up selects to the left") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 2 << 1 << "b";
        // At the end, and likewise at the start, the cursor stays where it is and does not wrap
        // round.
        QTest::newRow("Down at the end") << int(Qt::Key_Down) << int(Qt::NoModifier) << 4 << 4 << "";
        QTest::newRow("Up at the start") << int(Qt::Key_Up) << int(Qt::NoModifier) << 0 << 0 << "";
    }

    void upDownMoveTheCursor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, selected);
        SearchLineEdit edit;
        edit.setText("abcd");
        // setText leaves the cursor at the end, so the starting position has to be set after it.
        edit.setCursorPosition(from);
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit.cursorPosition(), to);
        QCOMPARE(edit.selectedText(), selected);
        QCOMPARE(edit.text(), QStringLiteral("abcd"));
    }

    void extendLineEditKeepsRightToLeft()
    {
        QWidget parent;
        // The parent is set to left to right while the application is right to left. A child
        // normally takes its parent's direction, so the two edits show which constructor sets its
        // own.
        parent.setLayoutDirection(Qt::LeftToRight);
        QApplication::setLayoutDirection(Qt::RightToLeft);
        ExtendLineEdit own(&parent);
        ExtendLineEdit withText(QStringLiteral("x"), &parent);
        QCOMPARE(own.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(withText.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(withText.text(), QStringLiteral("x"));
    }

    // --- destroying -------------------------------------------------------

    void destroyToolButtonGroup()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        // An item added after the toolbar was built has no button.
        bar.items << ToolItem(8, "BTN_LATE", "a_on.png", "a_off.png");
        // A QPointer becomes null when its object is deleted. It thus tells a deleted button from
        // one whose pointer in the item was merely cleared.
        QList<QPointer<QToolButton>> buttons;
        for (const ToolItem& item : bar.items)
            buttons << item.m_pButton;
        QPointer<QButtonGroup> group = bar.group;

        // The checks follow at once with no event loop between, so the deletion must have happened
        // inside the call.
        ToolBarLogic::DestroyToolButtonGroup(bar.items, &bar.group);
        QVERIFY(!bar.group);
        QVERIFY(!group);
        for (int i = 0; i < bar.items.size(); ++i) {
            QVERIFY(!bar.items[i].m_pButton);
            QVERIFY(!buttons[i]);
        }
        // Of the four entries in the row the spacer is the one left, so the deleted buttons are
        // gone from the layout too.
        QCOMPARE(bar.layout()->itemAt(0)->layout()->count(), 1);
    }

    void destroyWithoutGroupDoesNothing()
    {
        Bar bar;
        read(bar);
        QVERIFY(bar.create());
        QButtonGroup* none = nullptr;
        // The address is valid but the group behind it is null; the next call passes no address at
        // all. In neither case may the buttons be deleted, since the bar still holds its group.
        ToolBarLogic::DestroyToolButtonGroup(bar.items, &none);
        ToolBarLogic::DestroyToolButtonGroup(bar.items, nullptr);
        for (const ToolItem& item : bar.items)
            QVERIFY(item.m_pButton);
        QCOMPARE(bar.group->buttons().size(), 3);
    }

private:
    QString writeFile(const QByteArray& content)
    {
        // The counter gives each call a new file, so one test can read several without overwriting
        // an earlier one.
        const QString path = m_dir.path() + QStringLiteral("/toolbar%1.xml").arg(++m_nFiles);
        QFile f(path);
        // A file that cannot be opened still has its path returned, and the caller then finds no
        // items. The data is written out when f goes out of scope, before the caller reads.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return path;
    }

    void read(Bar& bar)
    {
        bool group = false;
        ToolBarLogic::GetXmlData(writeFile(kStandard), bar.items, group, QString());
        // A failed check here returns from read() alone: the test is marked as failed, but its
        // function goes on after the call.
        QCOMPARE(bar.items.size(), 3);
    }

    // The ids read from a file whose second item belongs to the plug-in.
    QList<int> readIds(const QString& plugin)
    {
        // The count is 3 whether or not item 2 is taken, because an item that is left out still
        // counts.
        const QByteArray xml = QStringLiteral("<ToolBar count=\"3\"><item id=\"1\"/><item id=\"2\" pluginname=\"%1\"/>"
                                              "<item id=\"3\"/></ToolBar>")
                                   .arg(plugin)
                                   .toUtf8();
        QList<ToolItem> items;
        bool group = false;
        ToolBarLogic::GetXmlData(writeFile(xml), items, group, QString());
        QList<int> ids;
        for (const ToolItem& item : items)
            ids << item.m_nId;
        return ids;
    }

    // Brings up a plug-in container for tests that need one. The registry and the environment
    // variable are prepared first, because Startup is to find them when it is created.
    void start()
    {
        const QString plugins = Files::plugin("DevMgr", kDevMgr, "FixDevMgr") + Files::plugin("Main", "C-MAIN", "FixMain")
            + Files::plugin("CallUIPlugin", "C-CALL", "FixB", 0, false)
            + Files::plugin("VideoCallUIPlugin", "C-VIDEO", "FixC", 0, false)
            + Files::plugin("Other", "C-OTHER", "FixA", 0, false) + Files::plugin("Disabled", "C-OFF", "FixDeferA", 0, false)
            + Files::plugin("NoLibrary", "C-NOLIB", "NoLibrary", 0, false);
        QString rules = QStringLiteral("<common>");
        // Leaves out C-OFF, which is what makes the plug-in "Disabled" registered but not enabled.
        for (const char* clsid : {kDevMgr, "C-MAIN", "C-CALL", "C-VIDEO", "C-OTHER", "C-NOLIB"})
            rules += QStringLiteral("<item clsid=\"%1\"/>").arg(clsid);
        rules += QStringLiteral("</common>");
        m_app->writeRegistry("C-MAIN", plugins, rules);
        qputenv("CANOPY_FIXTURE_EVENTS", "detect,flush");
        m_startup = new Startup(true);
        // A failure returns from here and not from the calling test; m_startup is already set by
        // then, so cleanup() still deletes it.
        QVERIFY(Startup::GetPluginContainer());
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppFolder> m_app;
    // Owned by this class but deleted by hand, so it must be null whenever no container exists.
    Startup* m_startup = nullptr;
    // Lives as long as the test object, so the definition files of the whole run stay until the
    // end.
    QTemporaryDir m_dir;
    int m_nFiles = 0;
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its generated meta-object code has to be included below.
QTEST_MAIN(TestToolBar)
#include "tst_toolbar.moc"
