// Fitting texts into labels and buttons, measuring texts, and the direction
// overrides after brackets.
#include "CommonUtils.h"
#include "LogCapture.h"
#include "ShownText.h"
#include "SourceLines.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Lets the test tables hold the mode: addColumn and QFETCH need a type known to QMetaType.
Q_DECLARE_METATYPE(Qt::TextElideMode)

namespace {
// The source names expected in the log lines: the template's lines carry the header's name with
// its extension, the other functions' lines a name without one.
const char kSrc[] = "src/core/common/CommonUtils";
const char kHeader[] = "src/core/common/CommonUtils.h";
const QChar kEllipsis(0x2026);
// Has no markup characters, so the fitting tests can compare the text and the tooltip with it
// directly, without ShownText.
const QString kText = QStringLiteral("Connected to the network of the home operator");
const QString kOldTip = QStringLiteral("old tooltip");

// A fixed font, so the widths do not follow the desktop's settings.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// The widest room a text does not fit in is one pixel short of its bounding
// rectangle; Qt elides it only where the room is short of its advance too.
// The two differ by Qt version and font (Qt 6.4 measures the rectangle of
// kText 2 px wider than its advance, Qt 5.15 not), so every width here is
// taken from the running Qt's metrics.
int fittingWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(text).width();
}

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// The expected log line: format takes time, source, function and line number in that order, all as
// strings. The number is SourceLines::kLine, the same mark that strip puts into the captured
// lines, so both sides compare equal wherever the logging code stands.
QString line(const char* format, const char* source, const char* function)
{
    return LogCapture::expect(format, LogCapture::kTime, source, function, SourceLines::kLine);
}

// What a widget shows after fitting: the whole text with an empty tooltip,
// or, when there is room for less, a text elided by the mode that takes no
// more than the room, with the whole text in the tooltip.
void verifyFitted(const QString& shown, const QString& tip, const QFont& font, int room, Qt::TextElideMode mode,
                  bool elided)
{
    // A failed check returns from this function only, so the caller goes on after it, though the
    // test still counts as failed.
    if (!elided) {
        QCOMPARE(shown, kText);
        QCOMPARE(tip, QString());
        return;
    }
    QCOMPARE(tip, kText);
    // The tooltip goes by the bounding rectangle, the cut by the advance: with a rectangle of 300
    // px, an advance of 298 and a room of 299, the tooltip is set while the text stays whole.
    if (mode == Qt::ElideNone || advance(font, kText) <= room) {
        QCOMPARE(shown, kText);
        return;
    }
    QVERIFY2(shown != kText && advance(font, shown) <= room, qPrintable(shown));
    // The ellipsis is a single QChar, so taking one character off leaves the part that was kept.
    // That part must be the start of kText for ElideRight and its end for ElideLeft; in the middle
    // mode the ellipsis must be neither first nor last.
    if (mode == Qt::ElideRight)
        QVERIFY2(shown.endsWith(kEllipsis) && kText.startsWith(shown.chopped(1)), qPrintable(shown));
    else if (mode == Qt::ElideLeft)
        QVERIFY2(shown.startsWith(kEllipsis) && kText.endsWith(shown.mid(1)), qPrintable(shown));
    else
        QVERIFY2(shown.indexOf(kEllipsis) > 0 && !shown.endsWith(kEllipsis), qPrintable(shown));
}

// Five rooms for each of four modes. With a rectangle of 300 px and an advance of 298 the rooms
// are 306, 300, 299, 297 and 150. The column "elided" says that the whole text must be in the
// tooltip, not that the shown text must be shorter.
void addFittingRows()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<Qt::TextElideMode>("mode");
    QTest::addColumn<bool>("elided");
    const struct {
        const char* name;
        Qt::TextElideMode mode;
    } modes[] = {{"right", Qt::ElideRight}, {"left", Qt::ElideLeft}, {"middle", Qt::ElideMiddle}, {"none", Qt::ElideNone}};
    const int fitting = fittingWidth(testFont(), kText);
    const int advanced = advance(testFont(), kText);
    for (const auto& m : modes) {
        QTest::addRow("%s, room to spare", m.name) << fitting + 6 << m.mode << false;
        QTest::addRow("%s, exactly the room", m.name) << fitting << m.mode << false;
        QTest::addRow("%s, one pixel short", m.name) << fitting - 1 << m.mode << true;
        // One below the smaller of the two measures, so a mode that cuts has to cut here,
        // whichever of them is smaller.
        QTest::addRow("%s, one pixel short of the advance", m.name) << qMin(fitting, advanced) - 1 << m.mode << true;
        QTest::addRow("%s, half the room", m.name) << fitting / 2 << m.mode << true;
    }
}
}

// QTest runs the private slots as tests and calls a slot ending in _data first, to fill the table
// of the test it is named after. The three tests around the fitting edge share one table, so both
// label functions and the button function are held to the same results.
class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void labelAroundTheFittingEdge_data() { addFittingRows(); }
    void labelAroundTheFittingEdge();
    void lableElidedTextFitsTheSame_data() { addFittingRows(); }
    void lableElidedTextFitsTheSame();
    void buttonAroundTheFittingEdge_data() { addFittingRows(); }
    void buttonAroundTheFittingEdge();
    void templateFitsAnyTextWidget();
    void outsideTextIsShownAsWritten_data();
    void outsideTextIsShownAsWritten();

    void nullLabel();
    void nullLableElidedText();
    void nullButton();
    void nullTemplateWidget();
    void buttonLogLines();

    void widgetMeasuring_data();
    void widgetMeasuring();
    void applicationMeasuring();
    void applicationMeasuringEmptyText();

    void bracketCorrection_data();
    void bracketCorrection();
    void plainCorrectionChangesNothing_data();
    void plainCorrectionChangesNothing();
};

// One row of the fitting table for a label fitted by one of the two label
// functions.
void fitLabelRow(void (*fit)(QLabel*, QString, Qt::TextElideMode))
{
    // QFETCH reads the current row of the running test, so it works in this helper too; the names
    // and types must match the columns of addFittingRows.
    QFETCH(int, room);
    QFETCH(Qt::TextElideMode, mode);
    QFETCH(bool, elided);
    QLabel label(QStringLiteral("old"));
    label.setFont(testFont());
    label.setToolTip(kOldTip);
    // The test counts 2 px of a label's width as not available to the text, so this width leaves
    // exactly room.
    label.resize(room + 2, 20);
    fit(&label, kText, mode);
    verifyFitted(label.text(), label.toolTip(), testFont(), room, mode, elided);
}

void TestTextFit::labelAroundTheFittingEdge()
{
    fitLabelRow(&CommonUtils::ElidedText);
}

void TestTextFit::lableElidedTextFitsTheSame()
{
    // LableElidedText goes through ElidedText, as the log in nullLableElidedText shows, so the
    // same table must hold for it.
    fitLabelRow(&CommonUtils::LableElidedText);
}

void TestTextFit::buttonAroundTheFittingEdge()
{
    QFETCH(int, room);
    QFETCH(Qt::TextElideMode, mode);
    QFETCH(bool, elided);
    QPushButton button(QStringLiteral("old"));
    button.setFont(testFont());
    button.setToolTip(kOldTip);
    // For a button, 10 px of the width are counted as not available to the text.
    button.resize(room + 10, 30);
    CommonUtils::AbstractButtonElidedText(&button, kText, mode);
    verifyFitted(button.text(), button.toolTip(), testFont(), room, mode, elided);
}

// The template fits the text that the widget already holds into a room given by the caller, so the
// label is not resized here.
void TestTextFit::templateFitsAnyTextWidget()
{
    QLabel label(kText);
    label.setFont(testFont());
    const int room = fittingWidth(testFont(), kText);
    CommonUtils::setElidedTextForWidgetText(&label, room - 1, Qt::ElideRight);
    verifyFitted(label.text(), label.toolTip(), testFont(), room - 1, Qt::ElideRight, true);

    // A text that fits is left alone and only the tooltip is emptied.
    label.setText(kText);
    // The call before left kText in the tooltip; an old one makes it visible that the second call
    // empties it.
    label.setToolTip(kOldTip);
    CommonUtils::setElidedTextForWidgetText(&label, room, Qt::ElideRight);
    verifyFitted(label.text(), label.toolTip(), testFont(), room, Qt::ElideRight, false);
}

// A model name or file name from outside that looks like markup is shown
// as its characters, in the label or button and in the tooltip.
void TestTextFit::outsideTextIsShownAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<b><font color=red>PWNED</font></b>");
    QTest::newRow("image") << QStringLiteral("<img src=missing.png>E3372");
    // The entities must stay as written: a tooltip that passes them on unescaped would read as
    // "<E3372>".
    QTest::newRow("entity") << QStringLiteral("<i>x</i> &lt;E3372&gt;");
    // HTML collapses a newline to a space, so the break is lost if the tooltip carries it over
    // unchanged into markup.
    QTest::newRow("markup and line break") << QStringLiteral("<b>E3372</b>\nnext line");
    QTest::newRow("plain") << QStringLiteral("Modem E3372 LTE stick");
}

void TestTextFit::outsideTextIsShownAsWritten()
{
    QFETCH(QString, text);
    const int width = fittingWidth(testFont(), text);
    // Half the width forces the tooltip, and 10 px to spare must leave it empty.
    for (const int room : {width / 2, width + 10}) {
        QLabel label(QStringLiteral("old"));
        label.setFont(testFont());
        label.resize(room + 2, 20);
        CommonUtils::ElidedText(&label, text, Qt::ElideRight);
        const bool elided = room < width;
        // An elided text is compared with itself: the two are equal only if the label does not
        // take what is left of the markup for rich text.
        QCOMPARE(ShownText::read(label.text(), label.textFormat()), elided ? label.text() : text);
        // A tooltip has no format to set and is read as Qt::AutoText, so the text has to be made
        // to read as itself.
        QCOMPARE(ShownText::read(label.toolTip(), Qt::AutoText), elided ? text : QString());

        QPushButton button;
        button.setFont(testFont());
        button.resize(room + 10, 30);
        CommonUtils::AbstractButtonElidedText(&button, text, Qt::ElideRight);
        // Only the tooltip is checked, as a push button draws its text as plain text.
        QCOMPARE(ShownText::read(button.toolTip(), Qt::AutoText), elided ? text : QString());
    }
    QCOMPARE(ShownText::read(CommonUtils::PlainTextToolTip(text), Qt::AutoText), text);
}

// A null label must end the call after two log lines, with no Exit line.
void TestTextFit::nullLabel()
{
    LogCapture log;
    CommonUtils::ElidedText(nullptr, kText, Qt::ElideRight);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("%s: %s: %s: %s: Entered", kSrc, "ElidedText"),
                          line("%s: %s: %s: %s: NULL == pLabel", kSrc, "ElidedText")}));
}

// The wrapper does not check the pointer itself: ElidedText reports the null between the wrapper's
// own Entered and Exit lines.
void TestTextFit::nullLableElidedText()
{
    LogCapture log;
    CommonUtils::LableElidedText(nullptr, kText, Qt::ElideRight);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("%s: %s: %s: %s: Entered", kSrc, "LableElidedText"),
                          line("%s: %s: %s: %s: Entered", kSrc, "ElidedText"),
                          line("%s: %s: %s: %s: NULL == pLabel", kSrc, "ElidedText"),
                          line("%s: %s: %s: %s: Exit", kSrc, "LableElidedText")}));
}

// The missing header lines show that the null is caught before the template is called.
void TestTextFit::nullButton()
{
    LogCapture log;
    CommonUtils::AbstractButtonElidedText(nullptr, kText, Qt::ElideRight);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("%s: %s: %s: %s: Entered", kSrc, "AbstractButtonElidedText"),
                          line("%s: %s: %s: %s: NULL == pButton", kSrc, "AbstractButtonElidedText")}));
}

void TestTextFit::nullTemplateWidget()
{
    LogCapture log;
    // The widget type is named because it cannot be deduced from nullptr.
    CommonUtils::setElidedTextForWidgetText<QAbstractButton>(nullptr, 50, Qt::ElideRight);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("%s: %s: %s: %s: Enter", kHeader, "setElidedTextForWidgetText"),
                          line("%s: %s: %s: %s: Exit NULL == pChildWidget", kHeader, "setElidedTextForWidgetText")}));
}

void TestTextFit::buttonLogLines()
{
    QPushButton button;
    button.resize(40, 30);
    // Capturing starts after the button is set up, so the log holds only what the call writes.
    LogCapture log;
    CommonUtils::AbstractButtonElidedText(&button, kText, Qt::ElideRight);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("%s: %s: %s: %s: Entered", kSrc, "AbstractButtonElidedText"),
                          line("%s: %s: %s: %s: Enter", kHeader, "setElidedTextForWidgetText"),
                          line("%s: %s: %s: %s: Exit", kHeader, "setElidedTextForWidgetText"),
                          line("%s: %s: %s: %s: Exit", kSrc, "AbstractButtonElidedText")}));
}

// An empty middleLine means that only the Enter and End lines are expected. An empty text counts
// as success with result 0, a null widget gives 23.
void TestTextFit::widgetMeasuring_data()
{
    QTest::addColumn<bool>("withWidget");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("middleLine");
    const QString bad = line("%s: %s: %s %s : Bad input Param", kSrc, "GetWidgetStringHeightAndWidth");
    const QString empty = line("%s: %s: %s %s : Empty String in the widget", kSrc, "GetWidgetStringHeightAndWidth");
    QTest::newRow("text") << true << kText << 0 << QString();
    QTest::newRow("empty text") << true << QString() << 0 << empty;
    QTest::newRow("null widget") << false << kText << 23 << bad;
    // Both inputs are bad here, which fixes the order of the checks: the null widget is reported,
    // not the empty text.
    QTest::newRow("null widget, empty text") << false << QString() << 23 << bad;
}

void TestTextFit::widgetMeasuring()
{
    QFETCH(bool, withWidget);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QString, middleLine);
    // Twice the application's size: the widget's own font is the one measured.
    QFont font = testFont();
    font.setPixelSize(26);
    QLabel label;
    label.setFont(font);
    // No measurement gives a negative size, so an output that the call leaves untouched is
    // noticed.
    int width = -7;
    int height = -7;
    LogCapture log;
    QCOMPARE(CommonUtils::GetWidgetStringHeightAndWidth(withWidget ? &label : nullptr, text, width, height), result);
    if (withWidget && !text.isEmpty()) {
        QCOMPARE(width, QFontMetrics(font).horizontalAdvance(text));
        QCOMPARE(height, QFontMetrics(font).height());
        // Fails if the application's font was measured in place of the label's larger one.
        QVERIFY(width > QFontMetrics(QApplication::font()).horizontalAdvance(text));
    } else {
        // The outputs must be set to 0 on the early ways out too, not left at -7.
        QCOMPARE(width, 0);
        QCOMPARE(height, 0);
    }
    QStringList expected = {line("Enter  : %s: %s: %s %s", kSrc, "GetWidgetStringHeightAndWidth")};
    if (!middleLine.isEmpty())
        expected << middleLine;
    // The End line is expected in every row, also after a bad parameter or an empty text.
    expected << line("End  : %s: %s: %s %s", kSrc, "GetWidgetStringHeightAndWidth");
    QCOMPARE(SourceLines::strip(log.lines()), expected);
}

void TestTextFit::applicationMeasuring()
{
    const QFont before = QApplication::font();
    QFont font = testFont();
    font.setPixelSize(21);
    QApplication::setFont(font);
    int width = -7;
    int height = -7;
    LogCapture log;
    CommonUtils::GetApplicationStringHeightAndWidth(kText, width, height);
    // Restored before the first check: a failing QCOMPARE returns at once and would leave the 21
    // px font to the tests that follow.
    QApplication::setFont(before);
    QCOMPARE(width, QFontMetrics(font).horizontalAdvance(kText));
    QCOMPARE(height, QFontMetrics(font).height());
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("Enter  : %s: %s: %s %s", kSrc, "GetApplicationStringHeightAndWidth"),
                          line("End  : %s: %s: %s %s", kSrc, "GetApplicationStringHeightAndWidth")}));
}

// Unlike the widget variant, this one writes no End line after an empty text.
void TestTextFit::applicationMeasuringEmptyText()
{
    int width = -7;
    int height = -7;
    LogCapture log;
    CommonUtils::GetApplicationStringHeightAndWidth(QString(), width, height);
    QCOMPARE(width, 0);
    QCOMPARE(height, 0);
    QCOMPARE(SourceLines::strip(log.lines()),
             QStringList({line("Enter  : %s: %s: %s %s", kSrc, "GetApplicationStringHeightAndWidth"),
                          line("%s: %s: %s %s : Empty String in the widget", kSrc,
                               "GetApplicationStringHeightAndWidth")}));
}

namespace {
// Invisible characters that force the direction of what follows: kLro left to right, kRlo right to
// left.
const QString kLro = QString(QChar(0x202D));
const QString kRlo = QString(QChar(0x202E));
const QString kHebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");       // shalom
const QString kArabic = QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");  // marhaba
}

// The expected values follow one rule. The text is walked by position up to its original length; a
// bracket, comma or double quote right after a Latin letter puts kLro behind every occurrence of
// that character, and right after a Hebrew letter kRlo. The marks lengthen the text but not the
// walk, so later characters can be met twice or not at all.
void TestTextFit::bracketCorrection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no brackets") << "plain text" << "plain text";
    QTest::newRow("leading bracket alone") << "(abc" << "(abc";
    // The "(" at 0 has nothing before it and stays unmarked; the ")" at 4 follows "c".
    QTest::newRow("leading bracket, closing after a letter") << "(abc)" << QString("(abc)" + kLro);
    // The leading "(" is marked too: every "(" of the text is.
    QTest::newRow("Hebrew before a bracket") << QString("(" + kHebrew + "(")
                                             << QString("(" + kRlo + kHebrew + "(" + kRlo);
    // Seven characters: the mark behind "(" pushes ")" from position 6 to 7, past the walk, so it
    // gets none.
    QTest::newRow("Hebrew, then Latin in brackets") << QString(kHebrew + "(b)") << QString(kHebrew + "(" + kRlo + "b)");
    // Arabic letters have a Unicode direction class of their own (AL, where Hebrew has R), and no
    // mark is expected after them.
    QTest::newRow("Arabic before a bracket") << QString(kArabic + "(" + kArabic + ")")
                                             << QString(kArabic + "(" + kArabic + ")");
    // Digits and spaces are no letters with a direction, so a bracket after them gets no mark.
    QTest::newRow("digits before brackets") << "12(34)" << "12(34)";
    QTest::newRow("space before a bracket") << "ab (cd" << "ab (cd";
    // A word, "(", a word, ")", a word, "(", a word, ")": the second "(" is
    // met again and every "(" gets a further mark.
    QTest::newRow("two Latin bracket pairs") << "ab(cd)ef(g)"
                                             << QString("ab(" + kLro + kLro + "cd)" + kLro + "ef(" + kLro + kLro
                                                        + "g)" + kLro);
    // Each mark pushes the second "(" to the next position, where it is met
    // once more, as long as that is inside the original length: with a
    // two-letter last word, three times.
    QTest::newRow("two Latin bracket pairs, longer last word")
        << "ab(cd)ef(gh)"
        << QString("ab(" + kLro + kLro + kLro + "cd)" + kLro + "ef(" + kLro + kLro + kLro + "gh)" + kLro);
    // The second "(" is pushed past the original length and not met again.
    QTest::newRow("bracket pushed past the end") << "a(b(" << QString("a(" + kLro + "b(" + kLro);
    // Met twice, each comma is marked twice.
    QTest::newRow("comma") << "a,b,c" << QString("a," + kLro + kLro + "b," + kLro + kLro + "c");
    // The quotes stand at 3 and 6. Meeting the first marks both and pushes the second to 7, the
    // original length, so each has one mark.
    QTest::newRow("double quote") << "say\"hi\"" << QString("say\"" + kLro + "hi\"" + kLro);
    // "}" is pushed past the original length.
    QTest::newRow("square and curly brackets") << "a[b]c{d}e"
                                               << QString("a[" + kLro + "b]" + kLro + "c{" + kLro + "d}e");
    // The mark before "{" is no left-to-right letter.
    QTest::newRow("bracket after a bracket") << "a]{b" << QString("a]" + kLro + "{b");
    // Each of these signs follows a Latin letter, yet none belongs to the characters that are
    // marked.
    QTest::newRow("other punctuation") << "a<b>c.d;e" << "a<b>c.d;e";
}

void TestTextFit::bracketCorrection()
{
    QFETCH(QString, text);
    QFETCH(QString, corrected);
    // Changes the string in place, so text is input and result at once.
    CommonUtils::ParanthesisCorrectionForHeAndAr(text);
    QCOMPARE(text, corrected);
}

// The first two texts would get marks from ParanthesisCorrectionForHeAndAr, so a mix-up of the two
// functions shows here.
void TestTextFit::plainCorrectionChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin brackets") << "ab(cd)ef(gh)";
    QTest::newRow("Hebrew bracket") << QString(kHebrew + "(");
    QTest::newRow("empty") << QString();
}

void TestTextFit::plainCorrectionChangesNothing()
{
    QFETCH(QString, text);
    const QString before = text;
    CommonUtils::ParanthesisCorrection(text);
    QCOMPARE(text, before);
}

// Creates the application object that widgets and font metrics need, then runs the slots. The
// class is defined in this .cpp, so its moc output has to be included below.
QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
