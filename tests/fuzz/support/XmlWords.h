// The names a document mentions: its attribute values and element texts, read
// leniently up to the first XML error. Targets use them as the keys to look
// up after a reader has taken the document in, so that lookups hit what the
// reader stored.
#ifndef CANOPY_FUZZ_XMLWORDS_H
#define CANOPY_FUZZ_XMLWORDS_H

#include <QByteArray>
#include <QStringList>

namespace fuzz {

// At most `limit` distinct words, in document order.
QStringList xmlWords(const QByteArray& document, int limit);

}

#endif
