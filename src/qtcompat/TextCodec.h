// Text in a named encoding, on Qt 5 through QTextCodec and on Qt 6 through
// QStringDecoder and QStringEncoder, which know the same names (UTF-8,
// UTF-16LE, ISO-8859-1, windows-1252, ...) through ICU.
#ifndef CANOPY_QTCOMPAT_TEXTCODEC_H
#define CANOPY_QTCOMPAT_TEXTCODEC_H

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#include <QStringEncoder>
#else
#include <QTextCodec>
#endif

class TextCodec {
public:
    TextCodec() = delete;

    // Whether an encoding of that name is known.
    static bool isKnown(const QByteArray& name);
    // The bytes decoded from the named encoding (a byte-order mark at the
    // start is dropped); a null string for an unknown name.
    static QString decode(const QByteArray& bytes, const QByteArray& name);
    // The text in the named encoding; in UTF-16 and UTF-32 (of either byte
    // order) it starts with a byte-order mark, as Qt 5's codecs write it.
    // Empty for an unknown name.
    static QByteArray encode(const QString& text, const QByteArray& name);
    // The name of the Unicode encoding whose byte-order mark starts the
    // bytes, else empty.
    static QByteArray byteOrderMarkEncoding(const QByteArray& bytes);
    // Whether the bytes are complete, valid UTF-8.
    static bool isUtf8(const QByteArray& bytes);
    // The stream reads and writes UTF-8 (Qt 5's default is the locale's
    // encoding, Qt 6's UTF-8).
    static void useUtf8(QTextStream& stream);
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

inline bool TextCodec::isKnown(const QByteArray& name)
{
    return QStringDecoder(name.constData()).isValid();
}

inline QString TextCodec::decode(const QByteArray& bytes, const QByteArray& name)
{
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return QString();
    QString text = decoder.decode(bytes);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

inline QByteArray TextCodec::encode(const QString& text, const QByteArray& name)
{
    const QByteArray upper = name.toUpper();
    const bool marked = upper.startsWith("UTF-16") || upper.startsWith("UTF-32");
    QStringEncoder encoder(name.constData(),
                           marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : QByteArray();
}

inline QByteArray TextCodec::byteOrderMarkEncoding(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    return encoding ? QByteArray(QStringConverter::nameForEncoding(*encoding)) : QByteArray();
}

inline bool TextCodec::isUtf8(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error, not a remainder.
    // The decoding runs when its result becomes a QString.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

inline void TextCodec::useUtf8(QTextStream& stream)
{
    stream.setEncoding(QStringConverter::Utf8);
}

#else

inline bool TextCodec::isKnown(const QByteArray& name)
{
    return QTextCodec::codecForName(name) != nullptr;
}

inline QString TextCodec::decode(const QByteArray& bytes, const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec)
        return QString();
    QString text = codec->toUnicode(bytes);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

inline QByteArray TextCodec::encode(const QString& text, const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    return codec ? codec->fromUnicode(text) : QByteArray();
}

inline QByteArray TextCodec::byteOrderMarkEncoding(const QByteArray& bytes)
{
    QTextCodec* codec = QTextCodec::codecForUtfText(bytes, nullptr);
    return codec ? codec->name() : QByteArray();
}

inline bool TextCodec::isUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

inline void TextCodec::useUtf8(QTextStream& stream)
{
    stream.setCodec("UTF-8");
}

#endif

#endif
