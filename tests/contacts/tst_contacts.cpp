// The address book: its vCard file written and read back (escaping,
// folding, private and whole), files of other programs and broken ones,
// the window that adds, changes and removes contacts, and the call's number
// field that offers the contacts by name.
#include "AppFolder.h"
#include "ContactBook.h"
#include "ContactsPane.h"
#include "FileModes.h"
#include "NumberDialog.h"
#include "NumberEntry.h"
#include "TestEnv.h"
#include "VCardFile.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// CANOPY_APP_DIR is a string literal set by the build, joined to "/" at compile time. A file that
// cannot be opened gives the same empty bytes as an empty file.
QByteArray appFile(const QString& relative)
{
    QFile f(QStringLiteral(CANOPY_APP_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "name=number" pairs, one string per contact.
QStringList pairs(const QList<ContactEntry>& contacts)
{
    QStringList out;
    for (const ContactEntry& c : contacts)
        out << c.name + QLatin1Char('=') + c.number;
    return out;
}
}

// The tests work from the file format up to the windows: VCardFile::Parse on raw bytes,
// ContactBook on a file, then ContactsPane and NumberDialog driven by keys and clicks. Results are
// compared as "name=number" strings in file order. Where saving matters, a second ContactBook is
// made, so that the contacts come from the disk and not from the memory of the book under test.
class TestContacts : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test: copies the language files into m_app, for example
    // plugins/Contacts/Contacts_en-us.lang. The window tests below compare English labels such as
    // "&Add".
    void initTestCase()
    {
        for (const char* lang : {"en-us", "de-de", "ar-sa"}) {
            for (const char* plugin : {"Contacts", "CallUIPlugin"}) {
                const QString name =
                    QStringLiteral("plugins/%1/%1_%2.lang").arg(QLatin1String(plugin), QLatin1String(lang));
                m_app.write(name, appFile(name));
            }
        }
    }

    void init() { m_env.reset(new TestEnv); }
    // Destroys the environment after each test row, before init() makes the next. reset(new
    // TestEnv) alone would build the new one while the old one still existed.
    void cleanup() { m_env.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "Alice Smith" << "+49 30 1234" << QByteArray("FN:Alice Smith\r\n");
        QTest::newRow("comma") << "Doe, John" << "0171 555" << QByteArray("FN:Doe\\, John\r\n");
        QTest::newRow("semicolon") << "A;B" << "1" << QByteArray("FN:A\\;B\r\n");
        QTest::newRow("backslash") << "C:\\Temp" << "2" << QByteArray("FN:C:\\\\Temp\r\n");
        // A line holds 75 octets: "FN:" takes 3, so 72 of the 100 letters fit and 28 follow after
        // the line break and the space that marks a continuation.
        QTest::newRow("folded") << QString(100, QLatin1Char('x')) << "3"
                                << QByteArray("FN:") + QByteArray(72, 'x') + "\r\n " + QByteArray(28, 'x') + "\r\n";
        // Each letter takes two bytes in UTF-8, 120 in all. The continuation has to start with a
        // whole letter after its space, so a fold must not part the two bytes.
        QTest::newRow("folded between characters") << QString(60, QChar(0x0645)) << "4"
                                                   << QByteArray("\r\n ") + QString(QChar(0x0645)).toUtf8();
        QTest::newRow("arabic") << QStringLiteral("محمد علي") << "+966 1" << QStringLiteral("FN:محمد علي\r\n").toUtf8();
    }

    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QByteArray, written);
        FileModes modes;
        const QString file = m_env->userData() + "contacts.vcf";
        {
            // The writing book is gone at the end of this block; what is checked afterwards can
            // come from the file alone.
            ContactBook book;
            QCOMPARE(book.FilePath(), file);
            // With a contact already in the book, the second Add must keep the first one and its
            // place in the file.
            QVERIFY(book.Add({QStringLiteral("First"), QStringLiteral("100")}));
            QVERIFY(book.Add({name, number}));
        }
        const QByteArray data = readAll(file);
        QVERIFY2(data.contains(written), data.constData());
        QVERIFY(data.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
        for (const QByteArray& line : data.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData());  // 75 octets and the CR
        QCOMPARE(FileModes::of(file), QStringLiteral("600"));
        ContactBook again;
        QCOMPARE(pairs(again.Contacts()), QStringList({"First=100", name + '=' + number}));
    }

    void foreignFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("contacts");
        QTest::newRow("LF only") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nTEL:1\nEND:VCARD\n")
                                 << QStringList{"Ann=1"};
        QTest::newRow("CR only") << QByteArray("BEGIN:VCARD\rFN:Ann\rTEL:1\rEND:VCARD\r") << QStringList{"Ann=1"};
        // Unfolding drops the line break and exactly one space or tab. The second blank belongs to
        // the value, so the name keeps its spaces, while "12" and "34" join to 1234.
        QTest::newRow("folded with a space and a tab")
            << QByteArray("BEGIN:VCARD\r\nFN:Ann\r\n  Marie\r\n\t Lee\r\nTEL:12\r\n 34\r\nEND:VCARD\r\n")
            << QStringList{"Ann Marie Lee=1234"};
        // After C++ unescaping the name ends in Jr, two backslashes, then \n and X. The pair
        // becomes one backslash and the escaped line break a space, so that a name stays on one
        // line.
        QTest::newRow("escapes") << QByteArray("BEGIN:VCARD\r\nFN:Lee\\, Ann\\; Jr\\\\\\nX\r\nTEL:5\r\nEND:VCARD\r\n")
                                 << QStringList{"Lee, Ann; Jr\\ X=5"};
        // The group "item1." and the parameters are stripped before the property name is compared,
        // and "fn" counts as FN. Unknown properties are passed over without losing the card.
        QTest::newRow("unknown properties, groups and parameters")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nX-CUSTOM;FOO=bar:zzz\r\nPHOTO;ENCODING=b:AAAA\r\n"
                          "item1.TEL;TYPE=CELL,VOICE:+1 555\r\nitem1.X-ABLabel:mobile\r\nfn:Bob\r\nEND:VCARD\r\n")
            << QStringList{"Bob=+1 555"};
        // N holds family, given, additional, prefix and suffix in that order. Without an FN the
        // name is put together in reading order: prefix, given, additional, family, suffix.
        QTest::newRow("structured name only")
            << QByteArray("BEGIN:VCARD\r\nN:Smith;John;Q;Dr.;Jr.\r\nTEL:7\r\nEND:VCARD\r\n")
            << QStringList{"Dr. John Q Smith Jr.=7"};
        QTest::newRow("the first number counts")
            << QByteArray("BEGIN:VCARD\r\nFN:Cy\r\nTEL:8\r\nTEL:9\r\nEND:VCARD\r\n") << QStringList{"Cy=8"};
        QTest::newRow("two cards, lower case")
            << QByteArray("begin:vcard\r\nfn:A\r\ntel:1\r\nend:vcard\r\nBEGIN:VCARD\r\nFN:B\r\nTEL:2\r\nEND:VCARD")
            << QStringList{"A=1", "B=2"};
        // The byte 01 and the override U+202E (e2 80 ae) each become one U+FFFD. The literal is
        // split before "cba" because those letters are hex digits and would otherwise be read as
        // part of \xae.
        QTest::newRow("controls and direction overrides in a name")
            << QByteArray("BEGIN:VCARD\r\nFN:Ev\x01il\xe2\x80\xae" "cba\r\nTEL:1\r\nEND:VCARD\r\n")
            << QStringList{QStringLiteral("Ev\uFFFDil\uFFFDcba=1")};
    }

    void foreignFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, contacts);
        QCOMPARE(pairs(VCardFile::Parse(data)), contacts);
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("contacts");
        QTest::newRow("empty") << QByteArray() << QStringList();
        // The length is given because the data starts with a zero byte, at which the plain
        // constructor would stop and make this row the same as "empty".
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x80:::;;;\\\\\\", 13) << QStringList();
        QTest::newRow("no end") << QByteArray("BEGIN:VCARD\r\nFN:A\r\nTEL:1\r\n") << QStringList();
        QTest::newRow("end without begin") << QByteArray("FN:A\r\nTEL:1\r\nEND:VCARD\r\n") << QStringList();
        // A new BEGIN discards the unfinished card; A's name must not leak into B.
        QTest::newRow("begin inside a card")
            << QByteArray("BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nTEL:2\r\nEND:VCARD\r\n")
            << QStringList{"B=2"};
        QTest::newRow("no number") << QByteArray("BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n") << QStringList();
        QTest::newRow("no name") << QByteArray("BEGIN:VCARD\r\nTEL:1\r\nEND:VCARD\r\n") << QStringList();
        QTest::newRow("lines without colons")
            << QByteArray("BEGIN:VCARD\r\ngarbage\r\n:nothing\r\nFN:A\r\nTEL:1\r\nEND:VCARD\r\n")
            << QStringList{"A=1"};
        // A backslash with nothing after it escapes nothing and is kept as it stands, in the name
        // and in the number.
        QTest::newRow("a trailing backslash") << QByteArray("BEGIN:VCARD\r\nFN:A\\\r\nTEL:1\\\r\nEND:VCARD\r\n")
                                              << QStringList{"A\\=1\\"};
        QTest::newRow("continuation first") << QByteArray(" folded\r\nBEGIN:VCARD\r\nFN:A\r\nTEL:1\r\nEND:VCARD")
                                            << QStringList{"A=1"};
        QTest::newRow("invalid UTF-8") << QByteArray("BEGIN:VCARD\r\nFN:A\xc3\r\nTEL:1\r\nEND:VCARD\r\n")
                                       << QStringList{QStringLiteral("A\uFFFD=1")};
        // The name has 1,048,576 letters on one line: the 75-octet limit holds for writing, and
        // reading must neither refuse nor cut a longer line.
        QTest::newRow("a very long line")
            << QByteArray("BEGIN:VCARD\r\nFN:") + QByteArray(1 << 20, 'a') + "\r\nTEL:1\r\nEND:VCARD\r\n"
            << QStringList{QString(1 << 20, QLatin1Char('a')) + "=1"};
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, contacts);
        QCOMPARE(pairs(VCardFile::Parse(data)), contacts);
        // Through the book too, from the user-data folder.
        m_env->writeFile("contacts.vcf", data);
        QCOMPARE(pairs(ContactBook().Contacts()), contacts);
    }

    void aMissingFolderIsMade()
    {
        const QString file = m_env->userData() + "deeper/book.vcf";
        ContactBook book(file);
        // A file that does not exist reads as an empty book. The folder "deeper" is needed once
        // Add saves.
        QVERIFY(book.Contacts().isEmpty());
        QVERIFY(book.Add({"A", "1"}));
        QVERIFY(QFile::exists(file));
    }

    // A name of blanks counts as empty. With one contact, 0 is the sole valid index, so 1 lies
    // just past the end. The last check reads the file again: no refused call may have changed it.
    void refusesEmptyEntriesAndBadIndexes()
    {
        ContactBook book;
        QVERIFY(!book.Add({" ", "1"}));
        QVERIFY(!book.Add({"A", ""}));
        QVERIFY(book.Add({"A", "1"}));
        QVERIFY(!book.Replace(1, {"B", "2"}));
        QVERIFY(!book.Remove(-1));
        QVERIFY(!book.Remove(1));
        QCOMPARE(pairs(ContactBook().Contacts()), QStringList({"A=1"}));
    }

    void nameOfNumber_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("name");
        QTest::newRow("same") << "+49 30 1234-56" << "Alice";
        // Spaces and hyphens do not count: both spellings come down to +4930123456. The plus does
        // count, as the next row shows.
        QTest::newRow("other spacing") << "+4930 123456" << "Alice";
        QTest::newRow("no plus") << "4930123456" << QString();
        QTest::newRow("other") << "+4930123457" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void nameOfNumber()
    {
        QFETCH(QString, asked);
        QFETCH(QString, name);
        ContactBook book;
        QVERIFY(book.Add({"Alice", "+49 30 1234-56"}));
        QCOMPARE(book.NameOfNumber(asked), name);
    }

    // Walks one contact through add, replace and remove. After each click a fresh ContactBook
    // reads the file, so the pane must save at once and not on closing.
    void paneAddsChangesAndRemoves()
    {
        ContactBook book;
        ContactsPane pane(&book);
        pane.show();
        auto* name = pane.findChild<QLineEdit*>("ContactName");
        auto* number = pane.findChild<QLineEdit*>("ContactNumber");
        auto* list = pane.findChild<QListWidget*>("ContactList");
        auto* add = pane.findChild<QPushButton*>("ContactAdd");
        auto* replace = pane.findChild<QPushButton*>("ContactReplace");
        auto* remove = pane.findChild<QPushButton*>("ContactRemove");
        QVERIFY(name && number && list && add && replace && remove);
        QCOMPARE(name->accessibleName(), QStringLiteral("Name"));
        QCOMPARE(number->accessibleName(), QStringLiteral("Number"));
        QCOMPARE(add->text(), QStringLiteral("&Add"));
        QVERIFY(!add->isEnabled());

        // The tags must appear as typed, not as bold text, and the comma, which is escaped in the
        // file, must come back unchanged.
        QTest::keyClicks(name, "<b>Bob</b>, Jr");
        QTest::keyClicks(number, "555 1");
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("<b>Bob</b>, Jr \u2014 555 1"));
        QCOMPARE(pairs(ContactBook().Contacts()), QStringList({"<b>Bob</b>, Jr=555 1"}));

        // The name is not typed again before Replace, so it has to be in its field once the row is
        // selected. selectAll() makes the typed digits replace the old number instead of extending
        // it.
        list->setCurrentRow(0);
        number->selectAll();
        QTest::keyClicks(number, "777");
        QTest::mouseClick(replace, Qt::LeftButton);
        QCOMPARE(pairs(ContactBook().Contacts()), QStringList({"<b>Bob</b>, Jr=777"}));

        // Remove is used without selecting again, so the row must still be selected after Replace.
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QVERIFY(ContactBook().Contacts().isEmpty());

        // Every control is reached by Tab and named.
        for (QWidget* w : pane.findChildren<QWidget*>()) {
            // Qt's strong and wheel focus policies include the tab bit, so this test catches them
            // too.
            if (w->focusPolicy() & Qt::TabFocus)
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    void callEntryCompletesNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("number");
        QTest::newRow("by first name") << "ali" << QStringList{"Alice Smith \u2014 +49 30 1"} << "+49 30 1";
        // Matching ignores case and finds text inside the entry: "SMI" is in both Smith and Smit.
        // Both are offered in the order of the contacts, and the first one's number is expected.
        QTest::newRow("by family name") << "SMI" << QStringList{"Alice Smith \u2014 +49 30 1", "Joe Smit \u2014 0172"}
                                        << "+49 30 1";
        QTest::newRow("by number") << "0172" << QStringList{"Joe Smit \u2014 0172"} << "0172";
    }

    void callEntryCompletesNames()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, number);
        NumberDialog dialog({{"Alice Smith", "+49 30 1"}, {"Joe Smit", "0172"}, {"Zed", "9"}}, nullptr);
        dialog.show();
        // Focus, and with it the completer's popup, depends on the window being active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        NumberEntry* entry = dialog.Entry();
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        QCOMPARE(entry->accessibleName(), QStringLiteral("Number or contact to call"));
        entry->setFocus();
        QTest::keyClicks(entry, typed);
        QCompleter* completer = entry->completer();
        // The popup may open after the key events have returned, so this waits for it.
        QTRY_VERIFY(completer->popup()->isVisible());
        QStringList shown;
        // A completer gives one match at a time: setCurrentRow() moves to it and
        // currentCompletion() returns its text.
        for (int i = 0; i < completer->completionCount(); ++i) {
            completer->setCurrentRow(i);
            shown << completer->currentCompletion();
        }
        QCOMPARE(shown, offered);
        // Down moves to the first offer and Return accepts it. The field must then hold the bare
        // number, without the name and the dash, which is what enables OK and what Number()
        // returns.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QTRY_COMPARE(entry->text(), number);
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.Number(), number);
    }

private:
    // Lives as long as the test object, so the language files stay for all tests, while m_env is
    // new for each row.
    AppFolder m_app;
    std::unique_ptr<TestEnv> m_env;
};

// The windows need a full QApplication, which this macro creates when the test is built with Qt
// Widgets.
QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
