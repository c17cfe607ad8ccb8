/*
 * Builds the lines that two canopy processes exchange and reads them back. The builders end a line
 * with a line feed, while the parsers compare the whole line and so need it stripped first. Both
 * sides share the same word constants.
 */
#include "InstanceProtocol.h"

namespace {
const char kRaise[] = "raise";
const char kScreenshot[] = "screenshot";
const char kRaised[] = "raised";
const char kStarting[] = "starting";

// The word and what follows its space.
QByteArray argumentOf(const QByteArray& line, const char* word)
{
    // The space belongs to the prefix, so a bare "screenshot" yields an empty argument, which both
    // parsers turn into their bad value.
    const QByteArray prefix = QByteArray(word) + ' ';
    return line.startsWith(prefix) ? line.mid(prefix.size()) : QByteArray();
}
}

QByteArray InstanceProtocol::requestLine(Request request, const QString& file)
{
    // Percent-encoding keeps a space or line feed in the name from breaking the line: "/a b"
    // travels as "%2Fa%20b".
    if (request == TakeScreenshot)
        return QByteArray(kScreenshot) + ' ' + file.toUtf8().toPercentEncoding() + '\n';
    return QByteArray(kRaise) + '\n';
}

InstanceProtocol::Request InstanceProtocol::parseRequest(const QByteArray& line, QString* file)
{
    if (line == kRaise)
        return Raise;
    // No file name holds a NUL byte (and QString::fromUtf8 would stop at it).
    const QByteArray name = QByteArray::fromPercentEncoding(argumentOf(line, kScreenshot));
    if (name.isEmpty() || name.contains('\0'))
        return BadRequest;
    *file = QString::fromUtf8(name);
    return TakeScreenshot;
}

QByteArray InstanceProtocol::answerLine(Answer answer, int result)
{
    switch (answer) {
    case Raised:
        return QByteArray(kRaised) + '\n';
    case Starting:
        return QByteArray(kStarting) + '\n';
    case ScreenshotTaken:
        return QByteArray(kScreenshot) + ' ' + QByteArray::number(result) + '\n';
    case BadAnswer:
        break;
    }
    return QByteArray();
}

InstanceProtocol::Answer InstanceProtocol::parseAnswer(const QByteArray& line, int* result)
{
    if (line == kRaised)
        return Raised;
    if (line == kStarting)
        return Starting;
    // toInt() gives 0 on failure, so *result is overwritten even for BadAnswer.
    bool ok = false;
    *result = argumentOf(line, kScreenshot).toInt(&ok);
    return ok ? ScreenshotTaken : BadAnswer;
}
