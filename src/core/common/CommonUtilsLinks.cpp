// Hyperlink markup of plain text for Qt's rich-text widgets, and opening a
// link target with the desktop's handler.
#include "CommonUtils.h"

#include "Log.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kLinkStart = QStringLiteral("<a href = ");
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

QString link(const QString& target, const QString& shown)
{
    return kLinkStart + target + QLatin1Char('>') + shown + kLinkEnd;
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

// A run at the start of a line (w without its line break); no ftp check here.
QString markLineStartRun(const QString& w)
{
    if (CommonUtils::CheckForEmailAddr(w))
        return kNewLine + link(kMailto + w, w);
    if (isWwwAddress(w))
        return kNewLine + link(kHttp + w, w);
    if (CommonUtils::CheckForHttpAddr(w))
        return kNewLine + link(w, w);
    return kNewLine + w;
}

QString markRun(const QString& r)
{
    QString w = r;
    w.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    w.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (CommonUtils::isNonAsciiCharPresent(w))
        return r;
    if (CommonUtils::CheckForEmailAddr(w))
        return link(kMailto + w, w);
    if (w.startsWith(kNewLine))
        return markLineStartRun(w.mid(1));
    if (isWwwAddress(w))
        return link(kHttp + w, w);
    return CommonUtils::createLinkForHttpAndFtp(w);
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
    if (isHttpOrFtpLink(text))
        return prefix + link(text, text);
    return prefix + text;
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
    CLOG_DEBUG("the url is : %s", CLOG_L8(url));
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
