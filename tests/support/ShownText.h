// What a reader sees of a text that Qt shows in a label, a message box or
// a tooltip: the text itself when it is shown as plain text, else what the
// rich text reads as.
#ifndef CANOPY_TEST_SHOWNTEXT_H
#define CANOPY_TEST_SHOWNTEXT_H

#include <QString>
#include <Qt>

namespace ShownText {
// format: the widget's text format; a tooltip's is Qt::AutoText.
QString read(const QString& text, Qt::TextFormat format);
}

#endif
