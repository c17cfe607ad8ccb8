// Hyperlink markup of plain text for Qt's rich-text widgets, and opening a
// link target with the desktop's handler.
#include "CommonUtils.h"

#include "AddressCheck.h"
#include "Log.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace {

const char kSource[] = "src/core/common/CommonUtils";
const QString kLinkStart = QStringLiteral("<a href=\"");
const QString kTargetEnd = QStringLiteral("\">");
const QString kLinkEnd = QStringLiteral("</a>");
const QString kMailto = QStringLiteral("mailto:");
const QString kHttp = QStringLiteral("http://");
const QString kNbsp = QStringLiteral("&nbsp;");
const QString kWww = QStringLiteral("www.");
const QChar kNewLine = QLatin1Char('\n');

// Single-byte: the character has a non-zero 8-bit (Latin-1) form.
bool isSingleByte(QChar c)
{
    return c.toLatin1() != 0;
}

// The plain-text target as the value of a double-quoted attribute.
QString attributeValue(QString target)
{
    target.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    target.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    target.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    target.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return target;
}

// target: the address as plain text; shown: the HTML shown for it.
QString link(const QString& target, const QString& shown)
{
    return kLinkStart + attributeValue(target) + kTargetEnd + shown + kLinkEnd;
}

QString escapeAngles(QString text)
{
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// White space and control characters (tab, CR, no-break space...) end an
// address, so the text shown and the link's target never differ.
bool endsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// The text cut around every character that ends an address: even indices
// hold the stretches between them (possibly empty), odd ones those characters.
QStringList splitAtAddressEnds(const QString& text)
{
    QStringList pieces;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!endsAddress(text.at(i)))
            continue;
        pieces << text.mid(start, i - start) << text.mid(i, 1);
        start = i + 1;
    }
    pieces << text.mid(start);
    return pieces;
}

// The patterns are whole-string matches (\A...\z), so a trailing line break
// never passes. The word class is spelt out as letters, marks, digits and "_"
// over all of Unicode.
const QRegularExpression& emailPattern()
{
    static const QRegularExpression re(
        QStringLiteral("\\A[\\p{L}\\p{M}\\p{N}_-]+(\\.[\\p{L}\\p{M}\\p{N}_-]+)*"
                       "@[\\p{L}\\p{M}\\p{N}_-]+(\\.[\\p{L}\\p{M}\\p{N}_-]+)+\\z"));
    return re;
}

const QRegularExpression& webPattern()
{
    static const QRegularExpression re(
        QStringLiteral("\\A([a-z0-9]+\\.)*[a-z0-9]+(\\.[a-z]{2,6}){1,2}\\z"));
    return re;
}

// One or more of h, t, p, s and "|", then "://", then U+0000..U+00FF only.
const QRegularExpression& httpPattern()
{
    static const QRegularExpression re(QStringLiteral("\\A[htps|]+://[\\x{0}-\\x{ff}]*\\z"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isWwwAddress(const QString& w)
{
    return w.startsWith(kWww, Qt::CaseInsensitive) && CommonUtils::CheckForWebAddr(w)
        && w.count(kWww, Qt::CaseSensitive) < 2;
}

// A scheme prefix of the given length, then a letter or digit.
bool hasSchemeThenAlnum(const QString& text, const QString& scheme)
{
    return text.startsWith(scheme, Qt::CaseInsensitive) && text.size() > scheme.size()
        && text.at(scheme.size()).isLetterOrNumber();
}

bool isHttpOrFtpLink(const QString& text)
{
    if (hasSchemeThenAlnum(text, kHttp) && CommonUtils::CheckForHttpAddr(text))
        return true;
    if (hasSchemeThenAlnum(text, QStringLiteral("https://")) && CommonUtils::CheckForHttpAddr(text))
        return true;
    return hasSchemeThenAlnum(text, QStringLiteral("ftp://"));
}

// A stretch at the start of a line (without its line break); no ftp check here.
QString markLineStart(const QString& text)
{
    const QString w = escapeAngles(text);
    if (CommonUtils::CheckForEmailAddr(w))
        return kNewLine + link(kMailto + text, w);
    if (isWwwAddress(w))
        return kNewLine + link(kHttp + text, w);
    if (CommonUtils::CheckForHttpAddr(w))
        return kNewLine + link(text, w);
    return kNewLine + w;
}

QString markInLine(const QString& text)
{
    const QString w = escapeAngles(text);
    if (CommonUtils::CheckForEmailAddr(w))
        return link(kMailto + text, w);
    if (isWwwAddress(w))
        return link(kHttp + text, w);
    if (isHttpOrFtpLink(w))
        return link(text, w);
    return w;
}

QString markRun(const QString& r)
{
    if (CommonUtils::isNonAsciiCharPresent(r))
        return r;
    const bool lineStart = r.startsWith(kNewLine);
    const QStringList pieces = splitAtAddressEnds(lineStart ? r.mid(1) : r);
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 1)
            out += pieces.at(i);
        else if (i == 0 && lineStart)
            out += markLineStart(pieces.at(i));
        else
            out += markInLine(pieces.at(i));
    }
    return out;
}

QString markWord(const QString& word)
{
    QString out;
    const QStringList runs = CommonUtils::SplitAsciiAndUnicodeString(word);
    for (const QString& r : runs)
        out += markRun(r);
    return out;
}

QString markText(const QString& text)
{
    QString spaced = CommonUtils::addSpaceToNewLine(text);
    spaced.replace(QLatin1Char(' '), kNbsp);
    const QStringList words = spaced.split(kNbsp, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QStringList marked;
    marked.reserve(words.size());
    for (const QString& word : words)
        marked << markWord(word);
    return marked.join(kNbsp);
}

// A document suffix names a local file unless the string already is a URL
// of some scheme (a one-letter scheme is a drive letter).
bool isLocalDocument(const QString& url, const QUrl& parsed)
{
    const bool document = url.endsWith(QLatin1String("pdf")) || url.endsWith(QLatin1String("html"))
        || url.endsWith(QLatin1String("htm"));
    return document && parsed.scheme().size() <= 1;
}

}

QString CommonUtils::ParseAndCreateHyperLinks(QString text)
{
    if (text.isEmpty())
        return QString();
    bool flag = false;
    QString out;
    const QStringList parts = SplitAsciiString(text, flag);
    for (const QString& part : parts)
        out += markText(part);
    return out;
}

QString CommonUtils::createLinkForHttpAndFtp(QString text)
{
    QString prefix;
    if (text.startsWith(kNewLine)) {
        prefix = kNewLine;
        text.remove(kNewLine);
    }
    const QStringList pieces = splitAtAddressEnds(text);
    for (int i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        prefix += (i % 2 == 0 && isHttpOrFtpLink(piece)) ? link(piece, piece) : piece;
    }
    return prefix;
}

bool CommonUtils::CheckForEmailAddr(QString text)
{
    return text.contains(QLatin1Char('@')) && emailPattern().match(text).hasMatch();
}

bool CommonUtils::CheckForWebAddr(QString text)
{
    return webPattern().match(text).hasMatch();
}

bool CommonUtils::CheckForHttpAddr(QString text)
{
    return httpPattern().match(text).hasMatch();
}

bool CommonUtils::OpenUrl(QString url)
{
    QUrl target(url);
    if (isLocalDocument(url, target))
        target = QUrl::fromLocalFile(url);
    if (!AddressCheck::check(target, kSource, "OpenUrl"))
        return false;
    CLOG_DEBUG(Log::browser, "the url is : %s", CLOG_L8(url));
    return QDesktopServices::openUrl(target);
}

QString CommonUtils::addSpaceToNewLine(QString text)
{
    if (!text.contains(kNewLine))
        return text;
    return text.replace(kNewLine, QStringLiteral(" \n"));
}

QStringList CommonUtils::SplitAsciiString(QString text, bool& flag)
{
    flag = false;
    if (text.isEmpty())
        return QStringList();
    return QStringList(text);
}

QStringList CommonUtils::SplitAsciiAndUnicodeString(QString text)
{
    QStringList runs;
    int start = 0;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (isSingleByte(text.at(i)) != isSingleByte(text.at(i + 1))) {
            runs << text.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (runs.isEmpty())
        return QStringList(text);
    runs << text.mid(start);
    return runs;
}

bool CommonUtils::isNonAsciiCharPresent(QString text)
{
    for (const QChar c : qAsConst(text)) {
        if (!isSingleByte(c))
            return true;
    }
    return false;
}
