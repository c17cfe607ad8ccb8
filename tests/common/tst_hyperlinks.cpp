// Hyperlink markup of plain text, the markup as Qt's rich text reads it, the
// address checks, the run splitting and the URL that OpenUrl hands to the
// desktop.
#include "CommonUtils.h"
#include "LogCapture.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

namespace {

// A link; the target as written in its quoted attribute.
QString a(const QString& target, const QString& shown)
{
    // The target goes in exactly as given, so a caller has to pass it already escaped: for a query
    // with & in it, the expected target is spelled with &amp; while the shown text keeps the bare
    // &.
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + shown + QStringLiteral("</a>");
}

// The links of an HTML text as Qt's rich text reads them: each one's target
// and the text it shows.
struct Links {
    // The two lists run in parallel: shown[i] is the text of the link to targets[i]. readLinks
    // appends to both together, so they stay equally long.
    QStringList targets;
    QStringList shown;
};

// Qt may cut one link into several text fragments when the character format changes inside it.
// Neighbouring fragments with the same target are therefore joined into one entry. Two links to
// the same target with nothing between them would also come out as one.
Links readLinks(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    Links links;
    // True while the previous fragment of this block belonged to a link. It is set only after an
    // entry was appended, which makes the calls of last() below valid.
    bool inLink = false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor()) {
                inLink = false;
                continue;
            }
            // Both conditions are needed. A same target after plain text is a new link, and a
            // different target directly after a link is a new link too.
            if (inLink && links.targets.last() == format.anchorHref()) {
                links.shown.last() += fragment.text();
                continue;
            }
            links.targets << format.anchorHref();
            links.shown << fragment.text();
            inLink = true;
        }
        // A link does not continue across a block boundary, so the same target at the start of the
        // next block gets its own entry.
        inLink = false;
    }
    return links;
}

// Two characters above U+00FF. The rows use them as the wide counterpart to single-byte text,
// which here includes Latin-1 letters such as U+00E9.
const QString kHan = QString::fromUtf8("\u4e2d\u6587");

}

// Receives the URLs of the given schemes that QDesktopServices would hand
// to the desktop, while it lives.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Qt finds the handler by the URL's scheme and calls the slot by its name, so "open" must
    // match the slot below. The schemes are kept because the destructor has to remove the same
    // ones.
    explicit UrlSink(const QStringList& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers are registered for the whole process. Left in place, they would still name this
    // object after its end, and a later test opening such a URL would call into it.
    ~UrlSink() override
    {
        for (const QString& scheme : qAsConst(m_schemes))
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Filled in the order of the calls. Comparing the whole list therefore also catches a URL that
    // was handed over twice or not at all.
    QList<QUrl> urls;
public slots:
    // Must stay a slot, or otherwise invokable, since Qt reaches it through the meta-object by
    // name.
    void open(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
};

// Qt Test runs the private slots in the order of declaration. A slot named x_data fills the table
// for x, which then runs once per row; splitAsciiString has no table and runs once.
class TestHyperlinks : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void renderedLinks_data();
    void renderedLinks();
    void createLinkForHttpAndFtp_data();
    void createLinkForHttpAndFtp();
    void emailCheck_data();
    void emailCheck();
    void webCheck_data();
    void webCheck();
    void httpCheck_data();
    void httpCheck();
    void splitRuns_data();
    void splitRuns();
    void nonAsciiPresent_data();
    void nonAsciiPresent();
    void splitAsciiString();
    void addSpaceToNewLine_data();
    void addSpaceToNewLine();
    void openUrl_data();
    void openUrl();
    void openUrlHandsOverNoOptionNorOverlongTarget_data();
    void openUrlHandsOverNoOptionNorOverlongTarget();
};

void TestHyperlinks::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    const QString www = QStringLiteral("www.example.com");
    const QString mail = QStringLiteral("me@example.com");
    const QString http = QStringLiteral("http://example.com/a?b=c");
    const QString https = QStringLiteral("https://secure.example.org/x");
    const QString ftp = QStringLiteral("ftp://files.example.com/f.zip");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("spaces only") << "   " << "&nbsp;&nbsp;&nbsp;";
    QTest::newRow("words") << "hello world" << "hello&nbsp;world";
    QTest::newRow("double space") << "a  b" << "a&nbsp;&nbsp;b";
    // A line break gains a space in front of it, and that space then shows up as &nbsp; like the
    // others: "line1\nline2" gives "line1&nbsp;\nline2".
    QTest::newRow("line break") << "line1\nline2" << "line1&nbsp;\nline2";
    QTest::newRow("leading line break") << "\nabc" << "&nbsp;\nabc";
    QTest::newRow("blank line") << "a\n\nb" << "a&nbsp;\n&nbsp;\nb";
    QTest::newRow("mail in sentence") << "mail " + mail + " now" << "mail&nbsp;" + a("mailto:" + mail, mail) + "&nbsp;now";
    QTest::newRow("mail at line start") << "hi\n" + mail << "hi&nbsp;\n" + a("mailto:" + mail, mail);
    QTest::newRow("www") << "see " + www << "see&nbsp;" + a("http://" + www, www);
    QTest::newRow("www at line start") << "hi\n" + www << "hi&nbsp;\n" + a("http://" + www, www);
    // The www form is matched in lower case only, unlike the http form, whose upper-case row
    // further down does become a link.
    QTest::newRow("www upper case") << "WWW.EXAMPLE.COM" << "WWW.EXAMPLE.COM";
    QTest::newRow("www hyphen") << "www.my-site.com" << "www.my-site.com";
    QTest::newRow("www twice") << "www.www.example.com" << "www.www.example.com";
    QTest::newRow("http inside") << "go " + http + " now" << "go&nbsp;" + a(http, http) + "&nbsp;now";
    QTest::newRow("http upper case") << "HTTP://EXAMPLE.COM" << a("HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM");
    QTest::newRow("https inside") << "at " + https << "at&nbsp;" + a(https, https);
    QTest::newRow("http at line start") << "x\n" + http << "x&nbsp;\n" + a(http, http);
    QTest::newRow("https at line start") << "x\n" + https << "x&nbsp;\n" + a(https, https);
    // A bare scheme in the middle of a line stays text, yet the row for the same word at the start
    // of a later line expects a link. The two positions have different results, so both are
    // pinned.
    QTest::newRow("http alone") << "see http:// now" << "see&nbsp;http://&nbsp;now";
    QTest::newRow("http then hyphen") << "http://-x.com" << "http://-x.com";
    QTest::newRow("https then dot") << "https://.x.com" << "https://.x.com";
    QTest::newRow("http alone at line start") << "x\nhttp://" << "x&nbsp;\n" + a("http://", "http://");
    QTest::newRow("ftp inside") << "get " + ftp << "get&nbsp;" + a(ftp, ftp);
    // Here too the position matters: the same ftp address is a link after a space but plain text
    // directly after a line break.
    QTest::newRow("ftp at line start") << "get\n" + ftp << "get&nbsp;\n" + ftp;
    QTest::newRow("angle brackets") << "a <b> c" << "a&nbsp;&lt;b&gt;&nbsp;c";
    QTest::newRow("angle brackets at line start") << "x\n<tag>" << "x&nbsp;\n&lt;tag&gt;";
    // Wide characters end a run of single-byte text, so the address beside them is recognised on
    // its own and the Han text stays outside the link.
    QTest::newRow("han before www") << kHan + www << kHan + a("http://" + www, www);
    QTest::newRow("mail before han") << mail + kHan << a("mailto:" + mail, mail) + kHan;
    QTest::newRow("han and http at line start")
        << "x\n" + kHan + "http://a.com" << "x&nbsp;\n" + kHan + a("http://a.com", "http://a.com");
    // U+00E9 belongs to the same run as the address. The word as a whole is then no web address,
    // so no part of it is linked.
    QTest::newRow("latin-1 is single-byte") << QString::fromUtf8("www.example.com\u00e9")
                                            << QString::fromUtf8("www.example.com\u00e9");
    // A literal &nbsp; in the input acts like a separating space and comes out unchanged, so the
    // address after it is still linked.
    QTest::newRow("nbsp in input separates") << "a&nbsp;" + www << "a&nbsp;" + a("http://" + www, www);
    QTest::newRow("ampersand and quote pass") << "a&b \"q\"" << "a&b&nbsp;\"q\"";
    // In the target, & and the double quote are escaped because they stand inside a quoted
    // attribute. In the shown text both pass unchanged; angle brackets, in the next row, are
    // escaped in both places.
    QTest::newRow("ampersand and quote in a target")
        << "http://a.example/?x=1&y=\"2\"" << a("http://a.example/?x=1&amp;y=&quot;2&quot;", "http://a.example/?x=1&y=\"2\"");
    QTest::newRow("angle brackets in a target")
        << "http://a.example/<b>" << a("http://a.example/&lt;b&gt;", "http://a.example/&lt;b&gt;");
    QTest::newRow("tab ends an address")
        << "http://a.example\thref=x" << a("http://a.example", "http://a.example") + "\thref=x";
    QTest::newRow("no-break space ends an address")
        << QString::fromUtf8("http://a.example\u00a0b") << a("http://a.example", "http://a.example") + QString::fromUtf8("\u00a0b");
    QTest::newRow("tab ends an address at line start")
        << "x\nhttp://a.example\tb" << "x&nbsp;\n" + a("http://a.example", "http://a.example") + "\tb";
    QTest::newRow("mail after a tab") << "to:\t" + mail << "to:\t" + a("mailto:" + mail, mail);
    // The escape \x01 ends before the second x, which is no hexadecimal digit. The input is thus
    // the address, the character U+0001 and a plain x, and the link must stop before U+0001.
    QTest::newRow("control character ends a www-address")
        << "www.example.com\x01x" << a("http://" + www, www) + "\x01x";
}

// Compares the markup character by character, so a change of escaping or spacing fails here even
// if it would be displayed the same. renderedLinks covers what Qt makes of the markup.
void TestHyperlinks::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(CommonUtils::ParseAndCreateHyperLinks(text), html);
}

// Rendered by Qt's rich text, every link's target is the address it shows.
void TestHyperlinks::renderedLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QStringList>("shown");

    const QString slash = QStringLiteral("http://x.example/");
    const QString query = QStringLiteral("http://x.example/s?a=1&b=2");
    const QString quote = QStringLiteral("http://x.example/\"title=x");
    const QString good = QStringLiteral("http://good.example");
    const QString evil = QStringLiteral("href=http://evil.example");

    QTest::newRow("ending in a slash") << "see " + slash + " now" << QStringList(slash) << QStringList(slash);
    QTest::newRow("https ending in a slash at line start")
        << "x\nhttps://x.example/" << QStringList("https://x.example/") << QStringList("https://x.example/");
    QTest::newRow("query string") << "q " + query << QStringList(query) << QStringList(query);
    QTest::newRow("query string at line start") << "q\n" + query << QStringList(query) << QStringList(query);
    QTest::newRow("ftp with query") << "get ftp://f.example/x?y=1/"
                                    << QStringList("ftp://f.example/x?y=1/") << QStringList("ftp://f.example/x?y=1/");
    // Unescaped, the quote in this address would close the href attribute, and title=x would be
    // read as a further attribute. Read back through Qt, the whole address must reappear.
    QTest::newRow("double quote") << quote << QStringList(quote) << QStringList(quote);
    QTest::newRow("angle brackets") << "http://x.example/<b>" << QStringList("http://x.example/<b>")
                                    << QStringList("http://x.example/<b>");
    // The address has to end at the tab. What follows looks like a second href and must remain
    // text, neither replacing the target nor joining the shown address. The next two rows ask the
    // same for other separators.
    QTest::newRow("tab") << good + "\t" + evil << QStringList(good) << QStringList(good);
    QTest::newRow("carriage return") << good + "\r" + evil << QStringList(good) << QStringList(good);
    QTest::newRow("no-break space") << good + QChar(0xa0) + evil << QStringList(good) << QStringList(good);
    QTest::newRow("two addresses around a tab")
        << slash + "\t" + query << QStringList({slash, query}) << QStringList({slash, query});
    QTest::newRow("www and mail") << "www.example.com me@example.com"
                                  << QStringList({"http://www.example.com", "mailto:me@example.com"})
                                  << QStringList({"www.example.com", "me@example.com"});
}

void TestHyperlinks::renderedLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, targets);
    QFETCH(QStringList, shown);
    const QString html = CommonUtils::ParseAndCreateHyperLinks(text);
    const Links links = readLinks(html);
    // The message carries the generated markup and the targets read from it, because a list
    // comparison alone would not show which markup led to the wrong target.
    QVERIFY2(links.targets == targets, qPrintable(html + " -> " + links.targets.join(" | ")));
    QCOMPARE(links.shown, shown);
}

void TestHyperlinks::createLinkForHttpAndFtp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("http") << "http://a.com" << a("http://a.com", "http://a.com");
    QTest::newRow("https") << "https://a.com" << a("https://a.com", "https://a.com");
    QTest::newRow("ftp mixed case") << "FtP://a" << a("FtP://a", "FtP://a");
    QTest::newRow("ftp then slash") << "ftp:///a" << "ftp:///a";
    // The whole word stays unlinked when it holds a character above U+00FF. In
    // ParseAndCreateHyperLinks a neighbouring wide run does not prevent the link, as the han rows
    // of parse_data show.
    QTest::newRow("http beyond latin-1") << "http://a" + kHan << "http://a" + kHan;
    QTest::newRow("no scheme added") << "a.com" << "a.com";
    // With a line break at the front, that one is kept and later ones vanish, so "a.com\nb" closes
    // up to the address a.comb. Without a leading break the text keeps its breaks, as the row
    // "line break later stays" shows.
    QTest::newRow("leading line break kept, others dropped")
        << "\nhttp://a.com\nb" << "\n" + a("http://a.comb", "http://a.comb");
    QTest::newRow("leading line break, no link") << "\nab\nc" << "\nabc";
    QTest::newRow("line break later stays") << "ab\nc" << "ab\nc";
    QTest::newRow("carriage return ends the address")
        << "http://a.com\rb" << a("http://a.com", "http://a.com") + "\rb";
    QTest::newRow("ampersand in the target")
        << "http://a.com/?p=1&q=2" << a("http://a.com/?p=1&amp;q=2", "http://a.com/?p=1&q=2");
}

void TestHyperlinks::createLinkForHttpAndFtp()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtils::createLinkForHttpAndFtp(text), expected);
}

void TestHyperlinks::emailCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");

    QTest::newRow("plain") << "me@example.com" << true;
    QTest::newRow("dotted local part") << "first.last@sub.example.org" << true;
    QTest::newRow("hyphen and underscore") << "a-b_c@x-y.z" << true;
    QTest::newRow("unicode letters") << QString::fromUtf8("j\u00fcrgen@\u4e2d\u6587.de") << true;
    QTest::newRow("combining mark") << QString::fromUtf8("e\u0301@x.de") << true;
    QTest::newRow("no domain dot") << "me@localhost" << false;
    QTest::newRow("two at signs") << "me@@example.com" << false;
    QTest::newRow("space") << "me @example.com" << false;
    // The match must reach the very end of the text. A regular expression closed with a plain $
    // would still accept one final line break.
    QTest::newRow("trailing line break") << "me@example.com\n" << false;
    QTest::newRow("prefix text") << "<me@example.com" << false;
    QTest::newRow("empty") << QString() << false;
}

void TestHyperlinks::emailCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(CommonUtils::CheckForEmailAddr(text), match);
}

void TestHyperlinks::webCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");

    QTest::newRow("www") << "www.example.com" << true;
    // No www prefix is required by this check, so example.co.uk passes by its shape alone.
    QTest::newRow("two-part suffix") << "example.co.uk" << true;
    QTest::newRow("digits") << "www.a1.b2.com" << true;
    QTest::newRow("upper case") << "WWW.EXAMPLE.COM" << false;
    // This row and the next bracket the length of the last part: one letter is too short and seven
    // are too many, while com and uk pass.
    QTest::newRow("one-letter suffix") << "www.example.c" << false;
    QTest::newRow("seven-letter suffix") << "www.example.abcdefg" << false;
    QTest::newRow("hyphen") << "www.my-site.com" << false;
    QTest::newRow("trailing line break") << "www.example.com\n" << false;
    QTest::newRow("trailing dot") << "www.example.com." << false;
}

void TestHyperlinks::webCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(CommonUtils::CheckForWebAddr(text), match);
}

void TestHyperlinks::httpCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");

    QTest::newRow("http") << "http://x" << true;
    QTest::newRow("https upper case") << "HTTPS://x" << true;
    QTest::newRow("scheme alone") << "http://" << true;
    // The scheme is checked against a set of characters, not against the words http and https. So
    // "sh|t" passes, while hxxp fails on its x and ftp on its f.
    QTest::newRow("class, not word") << "sh|t://x" << true;
    // The zero character is appended separately because one inside the literal would end the text
    // given to fromUtf8. The row shows that U+0000 and a line break are accepted after the scheme.
    QTest::newRow("latin-1 and control characters")
        << QString::fromUtf8("http://a\u00ff\u0001") + QChar(0) + "\n" << true;
    QTest::newRow("beyond latin-1") << "http://a" + kHan << false;
    QTest::newRow("ftp") << "ftp://x" << false;
    QTest::newRow("other letter in scheme") << "hxxp://x" << false;
    QTest::newRow("no scheme") << "://x" << false;
    QTest::newRow("leading space") << " http://x" << false;
}

void TestHyperlinks::httpCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(CommonUtils::CheckForHttpAddr(text), match);
}

void TestHyperlinks::splitRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");

    // An empty text yields a list with one empty string, not an empty list. SplitAsciiString
    // differs here and returns no entry at all.
    QTest::newRow("empty") << QString() << QStringList(QString());
    QTest::newRow("one single-byte run") << QString::fromUtf8("abc\u00e9") << QStringList(QString::fromUtf8("abc\u00e9"));
    QTest::newRow("one wide run") << kHan << QStringList(kHan);
    QTest::newRow("three runs") << "ab" + kHan + "cd" << QStringList({"ab", kHan, "cd"});
    QTest::newRow("single characters") << QString::fromUtf8("a\u4e2db") << QStringList({"a", QString::fromUtf8("\u4e2d"), "b"});
    // U+0000 counts as wide and joins the Han characters behind it: the runs are "a", then the
    // zero character with both Han characters, then "b".
    QTest::newRow("nul is not single-byte") << QString("a") + QChar(0) + kHan + "b"
                                            << QStringList({"a", QString(QChar(0)) + kHan, "b"});
    QTest::newRow("line break then wide") << "\n" + kHan << QStringList({"\n", kHan});
}

void TestHyperlinks::splitRuns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QCOMPARE(CommonUtils::SplitAsciiAndUnicodeString(text), runs);
}

void TestHyperlinks::nonAsciiPresent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("ascii") << "abc" << false;
    // Together with the two rows below, this fixes the limits: U+0001 and U+00FF do not count as
    // non-ASCII, while U+0100 and U+0000 do.
    QTest::newRow("latin-1") << QString::fromUtf8("\u00ff\u0001") << false;
    QTest::newRow("beyond latin-1") << QString::fromUtf8("ab\u0100") << true;
    QTest::newRow("nul") << QString("ab") + QChar(0) << true;
}

void TestHyperlinks::nonAsciiPresent()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    QCOMPARE(CommonUtils::isNonAsciiCharPresent(text), present);
}

void TestHyperlinks::splitAsciiString()
{
    // The flag starts as true so that the call's own write of false is visible. It is set again
    // before the second call, as it would otherwise still be false from the first.
    bool flag = true;
    // Despite the spaces, the line break and the wide characters, the text comes back as a single
    // entry.
    QCOMPARE(CommonUtils::SplitAsciiString(QStringLiteral("a b\nc") + kHan, flag),
             QStringList(QStringLiteral("a b\nc") + kHan));
    QCOMPARE(flag, false);
    flag = true;
    QCOMPARE(CommonUtils::SplitAsciiString(QString(), flag), QStringList());
    QCOMPARE(flag, false);
}

void TestHyperlinks::addSpaceToNewLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << "a b" << "a b";
    QTest::newRow("one") << "a\nb" << "a \nb";
    QTest::newRow("several") << "\na\n\n" << " \na \n \n";
    // The space goes directly before the line feed, so a CR LF pair is pulled apart: "a\r\nb"
    // becomes "a\r \nb".
    QTest::newRow("carriage return untouched") << "a\r\nb" << "a\r \nb";
}

void TestHyperlinks::addSpaceToNewLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtils::addSpaceToNewLine(text), expected);
}

void TestHyperlinks::openUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");

    // A bare path to a pdf, html or htm document becomes a file URL. Addresses that already carry
    // a scheme keep it, even when they end in .html or .pdf, as the later rows show.
    QTest::newRow("pdf path") << "/opt/app/help/manual.pdf" << QUrl::fromLocalFile("/opt/app/help/manual.pdf");
    QTest::newRow("html path") << "/opt/app/help/index.html" << QUrl::fromLocalFile("/opt/app/help/index.html");
    QTest::newRow("htm path with space") << "/opt/app/my help.htm" << QUrl::fromLocalFile("/opt/app/my help.htm");
    QTest::newRow("web address") << "http://www.example.com/" << QUrl("http://www.example.com/");
    QTest::newRow("web page ending in html") << "http://www.example.com/index.html"
                                             << QUrl("http://www.example.com/index.html");
    QTest::newRow("file url of a pdf") << "file:///opt/app/manual.pdf" << QUrl("file:///opt/app/manual.pdf");
    QTest::newRow("web document") << "http://www.example.com/manual.pdf" << QUrl("http://www.example.com/manual.pdf");
}

void TestHyperlinks::openUrl()
{
    QFETCH(QString, text);
    QFETCH(QUrl, url);

    // Both schemes are caught in each row, so a path wrongly turned into a web address, or the
    // reverse, lands in the list and fails the comparison.
    UrlSink sink({QStringLiteral("file"), QStringLiteral("http")});
    LogCapture log;
    const bool opened = CommonUtils::OpenUrl(text);

    QVERIFY(opened);
    QCOMPARE(sink.urls, QList<QUrl>({url}));
    // The logged line holds the text as passed in, not the URL made from it.
    QVERIFY(log.has(QtDebugMsg, LogCapture::expect("the url is : %s", text.toLocal8Bit().constData())));
}

void TestHyperlinks::openUrlHandsOverNoOptionNorOverlongTarget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");         // what the desktop gets; empty for nothing
    QTest::addColumn<QString>("refusal");  // the only line logged; empty when handed over

    // The limit is inclusive: 65536 bytes are handed over and 65537 are refused.
    const int most = 64 * 1024;
    const QString start = QStringLiteral("http://example.com/");
    // The start has 19 characters, so 65517 letters fill it up to exactly 65536. The address is
    // plain ASCII, which makes characters and bytes the same number.
    const QString longest = start + QString(most - start.size(), QLatin1Char('a'));
    const auto option = [](const char* encoded) {
        return LogCapture::expect("%s: %s: address %s refused, it would be read as an option",
                                  "src/core/common/CommonUtils", "OpenUrl", encoded);
    };
    const auto overlong = [most](int bytes) {
        return LogCapture::expect("%s: %s: address of %d bytes refused, longer than %d bytes",
                                  "src/core/common/CommonUtils", "OpenUrl", bytes, most);
    };
    const QUrl none;
    QTest::newRow("--help") << "--help" << none << option("--help");
    QTest::newRow("-new-tab") << "-new-tab" << none << option("-new-tab");
    // The check has to look at the address after QUrl has read it: %2D is turned into a dash
    // there, and the refusal names "-new-tab" rather than the text as typed.
    QTest::newRow("encoded dash") << "%2Dnew-tab" << none << option("-new-tab");
    QTest::newRow("70 KiB") << start + QString(70 * 1024 - start.size(), QLatin1Char('a')) << none
                            << overlong(70 * 1024);
    QTest::newRow("64 KiB and a byte") << longest + QLatin1Char('a') << none << overlong(most + 1);
    QTest::newRow("64 KiB") << longest << QUrl(longest) << "";
    // Encoded, the space comes first; a local document's name is a file URL.
    QTest::newRow("space and dash") << " -x" << QUrl(QStringLiteral("%20-x")) << "";
    // As a file URL the address begins with its scheme, not with the dash, so it cannot be taken
    // for an option and is handed over.
    QTest::newRow("document named like an option") << "-x.pdf" << QUrl::fromLocalFile("-x.pdf") << "";
}

void TestHyperlinks::openUrlHandsOverNoOptionNorOverlongTarget()
{
    QFETCH(QString, text);
    QFETCH(QUrl, url);
    QFETCH(QString, refusal);

    // The empty scheme catches addresses without one, such as "%20-x". It also keeps "--help" from
    // reaching the real desktop should it be handed over after all.
    UrlSink sink({QString(), QStringLiteral("file"), QStringLiteral("http")});
    LogCapture log;
    const bool opened = CommonUtils::OpenUrl(text);

    // The refusal column also decides the return value: false exactly when a refusal is expected.
    QCOMPARE(opened, refusal.isEmpty());
    QCOMPARE(sink.urls, url.isEmpty() ? QList<QUrl>() : QList<QUrl>({url}));
    if (refusal.isEmpty())
        QVERIFY(log.has(QtDebugMsg, LogCapture::expect("the url is : %s", text.toLocal8Bit().constData())));
    else
        QCOMPARE(log.lines(), QStringList({refusal}));
}

// The main function made here creates the application object before the tests run; QTextDocument
// and QDesktopServices belong to Qt's Gui module. The moc file is included below because the
// Q_OBJECT classes are declared in this source file, not in a header.
QTEST_MAIN(TestHyperlinks)
#include "tst_hyperlinks.moc"
