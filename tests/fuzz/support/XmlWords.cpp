/*
 * Streams through the document once, passing attribute values and non-blank texts to a lambda that
 * drops repeats and stops at the limit; the set detects repeats while the list keeps document
 * order.
 */
#include "XmlWords.h"

#include <QSet>
#include <QXmlStreamReader>

namespace fuzz {

QStringList xmlWords(const QByteArray& document, int limit)
{
    QStringList words;
    QSet<QString> seen;
    auto add = [&](const QString& word) {
        if (words.size() < limit && !seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    };
    QXmlStreamReader xml(document);
    while (!xml.atEnd() && words.size() < limit) {
        xml.readNext();
        if (xml.isStartElement()) {
            for (const QXmlStreamAttribute& a : xml.attributes())
                add(a.value().toString());
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            add(xml.text().toString());
        }
    }
    return words;
}

}
