/*
 * Judges whether the bytes of a language file are in an accepted encoding, and decodes XML bytes
 * to text. The check goes from byte-order marks to zero bytes, then to the XML declaration and
 * last to UTF-8 validity; it sets the severity and message only when it returns false. Decoding
 * trusts a mark before a declaration.
 */
#include "TextEncoding.h"

#include "TextCodec.h"

#include <QRegularExpression>

bool TextEncoding::check(const QByteArray& bytes, Severity& severity, QString& message)
{
    // The little-endian UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so it has to be
    // ruled out before the next test. The explicit length 4 keeps the zero bytes of the literals.
    const bool utf32 = bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4));
    if (!utf32 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
        return true;
    const QString suffix = QStringLiteral("; language files are UTF-8, or UTF-16 with a byte-order mark");
    if (utf32 || bytes.contains('\0')) {
        severity = Severity::Warning;
        message = (utf32 ? QStringLiteral("UTF-32") : QStringLiteral("UTF-16 without a byte-order mark")) + suffix;
        return false;
    }
    const QString declared = declaredEncoding(bytes);
    // This comes before the validity test, so a file that declares another encoding gets this
    // warning even when its bytes are not UTF-8.
    if (!declared.isEmpty() && declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        severity = Severity::Warning;
        message = QStringLiteral("the XML declaration names the encoding %1").arg(declared) + suffix;
        return false;
    }
    if (!TextCodec::isUtf8(bytes)) {
        severity = Severity::Error;
        message = QStringLiteral("not UTF-8: the reader stops at the first byte it cannot decode") + suffix;
        return false;
    }
    return true;
}

QString TextEncoding::decode(const QByteArray& bytes)
{
    QByteArray name = TextCodec::byteOrderMarkEncoding(bytes);
    if (name.isEmpty())
        name = declaredEncoding(bytes).toLatin1();
    const QString text = name.isEmpty() ? QString() : TextCodec::decode(bytes, name);
    // A null result, from a missing name or a failed decoding, falls back to UTF-8.
    return text.isNull() ? TextCodec::decode(bytes, "UTF-8") : text;
}

QString TextEncoding::declaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^(?:\\xEF\\xBB\\xBF)?<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const int end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    // Latin-1 turns each byte into one character, so the pattern can match the UTF-8 mark as three
    // characters.
    return declaration.match(QString::fromLatin1(bytes.left(end))).captured(1);
}
