// CommonUtils::ParseAndCreateHyperLinks on any text, its markup rendered as
// Qt rich text: every link of the markup is one anchor that shows an
// address of the text and leads to it (after "mailto:" or "http://" where
// those were put in front), with nothing in it that ends an address.
#include "CommonUtils.h"
#include "FuzzApp.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

bool endsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

const char* const kAddedSchemes[] = {"mailto:", "http://"};

// The target of the address, after the scheme the markup puts in front of
// a mail or "www." address.
bool leadsTo(const QString& href, const QString& address)
{
    bool match = href == address;
    for (const char* scheme : kAddedSchemes)
        match = match || href == QLatin1String(scheme) + address;
    return match;
}

// The target as the text writes it, with or without the added scheme.
bool writtenIn(const QString& href, const QString& text)
{
    bool found = text.contains(href);
    for (const char* scheme : kAddedSchemes)
        found = found || (href.startsWith(QLatin1String(scheme)) && text.contains(href.mid(int(qstrlen(scheme)))));
    return found;
}

void checkAnchor(const QTextFragment& fragment, const QString& text)
{
    const QString href = fragment.charFormat().anchorHref();
    FUZZ_CHECK(std::none_of(href.cbegin(), href.cend(), endsAddress), "the anchor %s holds a space or control",
               qPrintable(href));
    FUZZ_CHECK(writtenIn(href, text), "the anchor %s is no address of the text", qPrintable(href));
    // An address with an ampersand shows the entities it holds as the
    // characters they stand for.
    const QString shown = fragment.text();
    FUZZ_CHECK(href.contains(QLatin1Char('&')) || (text.contains(shown) && leadsTo(href, shown)),
               "the anchor %s shows %s", qPrintable(href), qPrintable(shown));
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return fuzz::start(argc, argv, fuzz::AppKind::Gui);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString html = CommonUtils::ParseAndCreateHyperLinks(text);
    QTextDocument document;
    document.setHtml(html);
    int anchors = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isAnchor())
                continue;
            ++anchors;
            checkAnchor(it.fragment(), text);
        }
    }
    const int links = html.count(QLatin1String("<a href=\""));
    FUZZ_CHECK(anchors == links, "%d links rendered as %d anchors: %s", links, anchors, qPrintable(html));
    return 0;
}
