#include "ShownText.h"

#include <QTextDocument>

namespace ShownText {

// Qt takes a text of the automatic format for rich text when it looks like
// markup (Qt::mightBeRichText), as QLabel and QToolTip do.
QString read(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

}
