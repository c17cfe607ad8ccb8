// CommonUtils::ParseAndCreateHyperLinks on any text, its markup rendered as
// Qt rich text: every link of the markup is one anchor, its target the
// address as the text writes it (after "mailto:" or "http://" where those
// were put in front), with nothing in it that ends an address, and shown as
// written unless the address holds an entity of its own ("&").
#include "CommonUtils.h"
#include "FuzzApp.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

bool endsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// The address behind an anchor's target: the target itself when the text
// holds it, else the target without the scheme the markup put in front.
QString addressOf(const QString& href, const QString& text)
{
    for (const char* scheme : {"mailto:", "http://"}) {
        if (href.startsWith(QLatin1String(scheme)) && !text.contains(href))
            return href.mid(int(qstrlen(scheme)));
    }
    return href;
}

void checkAnchor(const QTextFragment& fragment, const QString& text)
{
    const QString href = fragment.charFormat().anchorHref();
    const QString address = addressOf(href, text);
    FUZZ_CHECK(!address.isEmpty() && text.contains(address), "the anchor %s is no address of the text",
               qPrintable(href));
    FUZZ_CHECK(std::none_of(address.cbegin(), address.cend(), endsAddress), "the anchor %s holds a space or control",
               qPrintable(href));
    FUZZ_CHECK(address.contains(QLatin1Char('&')) || fragment.text() == address, "the anchor %s shows %s",
               qPrintable(href), qPrintable(fragment.text()));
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
