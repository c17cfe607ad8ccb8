// Fitting texts into labels and buttons, measuring texts, and direction
// overrides after brackets in right-to-left texts.
#include "CommonUtils.h"

#include "Log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>

namespace {
// Fitting compares a text's bounding width with the widget's current width less a margin, then
// sets the whole or the elided text and the matching tooltip. Labels do this in ElidedText, while
// buttons go through the header's template, which reads the text back from the widget. The
// measuring functions share one helper and report sizes without changing a widget. The bracket
// correction is independent of fonts and edits the string in place.
const char kSource[] = "src/core/common/CommonUtils";
// Room the label and button frames leave for the text.
const int kLabelMargin = 2;
const int kButtonMargin = 10;

// These are invisible characters that force the direction of what follows, up to a matching pop
// character or the end of the paragraph. No pop is inserted here.
const QChar kLeftToRightOverride(0x202D);
const QChar kRightToLeftOverride(0x202E);

bool isBracketLike(QChar c)
{
    switch (c.unicode()) {
    case ',': case '"': case '(': case ')': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

void measure(const QFont& font, const QString& text, int& width, int& height)
{
    // The width is the advance, which can differ from the bounding width used for eliding. The
    // height belongs to the font, so it is the same for any text.
    const QFontMetrics metrics(font);
    width = metrics.horizontalAdvance(text);
    height = metrics.height();
}
}

void CommonUtils::ElidedText(QLabel* pLabel, QString text, Qt::TextElideMode mode)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Entered", CLOG_TIME, kSource, "ElidedText", __LINE__);
    if (!pLabel) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: NULL == pLabel", CLOG_TIME, kSource, "ElidedText", __LINE__);
        return;
    }
    pLabel->setTextFormat(Qt::PlainText);
    const int available = pLabel->width() - kLabelMargin;
    const QFontMetrics metrics(pLabel->font());
    if (metrics.boundingRect(text).width() <= available) {
        pLabel->setText(text);
        pLabel->setToolTip(QString());
    } else {
        pLabel->setText(metrics.elidedText(text, mode, available));
        pLabel->setToolTip(PlainTextToolTip(text));
    }
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Exit", CLOG_TIME, kSource, "ElidedText", __LINE__);
}

void CommonUtils::LableElidedText(QLabel* pLabel, QString text, Qt::TextElideMode mode)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Entered", CLOG_TIME, kSource, "LableElidedText", __LINE__);
    ElidedText(pLabel, text, mode);
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Exit", CLOG_TIME, kSource, "LableElidedText", __LINE__);
}

void CommonUtils::AbstractButtonElidedText(QAbstractButton* pButton, QString text, Qt::TextElideMode mode)
{
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Entered", CLOG_TIME, kSource, "AbstractButtonElidedText", __LINE__);
    if (!pButton) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: NULL == pButton", CLOG_TIME, kSource, "AbstractButtonElidedText", __LINE__);
        return;
    }
    pButton->setText(text);
    setElidedTextForWidgetText(pButton, pButton->width() - kButtonMargin, mode);
    CLOG_DEBUG(Log::ui, "%s: %s: %s: %d: Exit", CLOG_TIME, kSource, "AbstractButtonElidedText", __LINE__);
}

// Instantiates the button version in this source file. Other widget types are instantiated from
// the header where they are used.
template void CommonUtils::setElidedTextForWidgetText<QAbstractButton>(QAbstractButton*, int, Qt::TextElideMode);

int CommonUtils::GetWidgetStringHeightAndWidth(QWidget* pWidget, QString text, int& width, int& height)
{
    CLOG_DEBUG(Log::ui, "Enter  : %s: %s: %s %d", CLOG_TIME, kSource, "GetWidgetStringHeightAndWidth", __LINE__);
    width = 0;
    height = 0;
    int result = 0;
    if (!pWidget) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s %d : Bad input Param", CLOG_TIME, kSource, "GetWidgetStringHeightAndWidth", __LINE__);
        result = 23;
    } else if (text.isEmpty()) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s %d : Empty String in the widget", CLOG_TIME, kSource, "GetWidgetStringHeightAndWidth",
                   __LINE__);
    } else {
        measure(pWidget->font(), text, width, height);
    }
    CLOG_DEBUG(Log::ui, "End  : %s: %s: %s %d", CLOG_TIME, kSource, "GetWidgetStringHeightAndWidth", __LINE__);
    return result;
}

void CommonUtils::GetApplicationStringHeightAndWidth(QString text, int& width, int& height)
{
    CLOG_DEBUG(Log::ui, "Enter  : %s: %s: %s %d", CLOG_TIME, kSource, "GetApplicationStringHeightAndWidth", __LINE__);
    width = 0;
    height = 0;
    if (text.isEmpty()) {
        CLOG_DEBUG(Log::ui, "%s: %s: %s %d : Empty String in the widget", CLOG_TIME, kSource,
                   "GetApplicationStringHeightAndWidth", __LINE__);
        return;
    }
    measure(QApplication::font(), text, width, height);
    CLOG_DEBUG(Log::ui, "End  : %s: %s: %s %d", CLOG_TIME, kSource, "GetApplicationStringHeightAndWidth", __LINE__);
}

QString CommonUtils::PlainTextToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void CommonUtils::ParanthesisCorrection(QString&) {}

// Each comma, quote or bracket that follows a left-to-right character gets a
// left-to-right override after it, one after a Hebrew (class R) character a
// right-to-left override; every occurrence of that character in the whole
// text is marked at once, so a character met again is marked again. Only the
// positions of the text as it came in are looked at.
void CommonUtils::ParanthesisCorrectionForHeAndAr(QString& text)
{
    const int n = text.size();
    // Starts at 1 because the test looks at the preceding character. With "a(b(" the first
    // bracket, at index 1, causes a mark after both brackets; the string grows from 4 to 6
    // characters, and the loop still ends after index 3.
    for (int i = 1; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isBracketLike(c))
            continue;
        QChar mark;
        switch (text.at(i - 1).direction()) {
        case QChar::DirL:
            mark = kLeftToRightOverride;
            break;
        case QChar::DirR:
            mark = kRightToLeftOverride;
            break;
        // Digits, spaces and Arabic letters (class AL, not R) end up here. The continue belongs to
        // the loop, so the replacement below is skipped.
        default:
            continue;
        }
        text.replace(c, QString(c) + mark);
    }
}
