/*
 * Flattens an XML document into one vector in document order, where each element records its
 * parent's index and the index of the last element in its subtree. parse fills it in one reader
 * pass with a stack of open elements, while a decoded copy of the text turns reader offsets into
 * start tag positions. The queries then settle nesting by comparing indices, so they need a parse
 * first.
 */
#include "XmlTree.h"

#include "TextEncoding.h"

#include <QVector>
#include <QXmlStreamReader>
#include <algorithm>

namespace {
// Columns from 1, as editors count them; the reader counts from 0.
Position placeOf(const QXmlStreamReader& reader)
{
    return {static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()) + 1};
}

// Positions by character offset in the decoded text.
class Lines {
public:
    explicit Lines(const QString& text)
        : m_text(text)
    {
        m_starts.append(0);
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                m_starts.append(i + 1);
        }
    }

    // A start tag ends where the reader stands after it; it begins at the
    // last "<" before that, since attribute values hold no "<".
    Position startTag(qint64 end) const
    {
        const int start = m_text.lastIndexOf(QLatin1Char('<'), static_cast<int>(end) - 1);
        const auto line = std::upper_bound(m_starts.begin(), m_starts.end(), qMax(start, 0)) - 1;
        return {static_cast<int>(line - m_starts.begin()) + 1, qMax(start, 0) - *line + 1};
    }

private:
    const QString& m_text;
    QVector<int> m_starts;
};
}

bool XmlTree::parse(const QByteArray& content)
{
    m_elements.clear();
    m_strError.clear();
    const QString text = TextEncoding::decode(content);
    const Lines lines(text);
    QXmlStreamReader reader(content);
    QVector<int> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            XmlElement element;
            element.name = reader.name().toString();
            element.attributes = reader.attributes();
            element.pos = lines.startTag(reader.characterOffset());
            element.parent = open.isEmpty() ? -1 : open.last();
            if (element.parent >= 0)
                m_elements[element.parent].hasChildren = true;
            m_elements.append(element);
            open.append(m_elements.size() - 1);
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            // The newest element is the last descendant, or the element itself when it has no
            // children.
            m_elements[open.takeLast()].last = m_elements.size() - 1;
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty()) {
            m_elements[open.last()].text += reader.text();
        }
    }
    // After an error some elements never saw their end tag; left at 0, their last would hide the
    // children already read.
    for (int index : open)
        m_elements[index].last = m_elements.size() - 1;
    if (reader.hasError()) {
        m_strError = reader.errorString();
        m_errorPos = placeOf(reader);
        return false;
    }
    return true;
}

bool XmlTree::isWellFormed() const
{
    return m_strError.isEmpty();
}

QString XmlTree::errorString() const
{
    return m_strError;
}

Position XmlTree::errorPos() const
{
    return m_errorPos;
}

int XmlTree::size() const
{
    return m_elements.size();
}

const XmlElement& XmlTree::at(int index) const
{
    return m_elements.at(index);
}

QString XmlTree::attribute(int index, const char* name) const
{
    return m_elements.at(index).attributes.value(QLatin1String(name)).toString();
}

int XmlTree::find(const QString& name, int from) const
{
    for (int i = qMax(from, 0); i < m_elements.size(); ++i) {
        if (m_elements.at(i).name == name)
            return i;
    }
    return -1;
}

QVector<int> XmlTree::children(int index) const
{
    QVector<int> out;
    // Jumps over each child's subtree: in <a><b><c/></b><d/></a>, b is 1 with last 2, so the next
    // child is d at 3.
    for (int i = index + 1; i <= m_elements.at(index).last; i = m_elements.at(i).last + 1)
        out.append(i);
    return out;
}

bool XmlTree::contains(int ancestor, int index) const
{
    // An element does not contain itself, and a negative ancestor, such as a failed find, gives
    // false.
    return ancestor >= 0 && index > ancestor && index <= m_elements.at(ancestor).last;
}

int XmlTree::enclosing(int index, const QString& name) const
{
    for (int i = m_elements.at(index).parent; i >= 0; i = m_elements.at(i).parent) {
        if (m_elements.at(i).name == name)
            return i;
    }
    return -1;
}
