// The checker's own strict pass over an XML file: every element with its
// attributes, its own character data and the place of its start tag, in
// document order, and the reader's error with its place when the file is
// not well formed (the elements before the error are kept).
#ifndef CANOPY_CHECK_XMLTREE_H
#define CANOPY_CHECK_XMLTREE_H

#include "Finding.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QXmlStreamAttributes>

struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;    // character data directly inside, CDATA included
    Position pos;    // where the start tag begins
    int parent = -1;
    int last = 0;    // index of the last element of its subtree
    bool hasChildren = false;
};

class XmlTree {
public:
    // False when the content is not well formed.
    bool parse(const QByteArray& content);
    bool isWellFormed() const;
    QString errorString() const;
    Position errorPos() const;

    int size() const;
    const XmlElement& at(int index) const;
    QString attribute(int index, const char* name) const;
    // The index of the first element with that name at or after `from`; -1.
    int find(const QString& name, int from = 0) const;
    // Direct child elements, in order.
    QVector<int> children(int index) const;
    // Whether `index` lies inside the element `ancestor`.
    bool contains(int ancestor, int index) const;
    // The nearest enclosing element with that name; -1.
    int enclosing(int index, const QString& name) const;

private:
    QVector<XmlElement> m_elements;
    QString m_strError;
    Position m_errorPos;
};

#endif
