/*
 * Turns a list of findings into a report, either as text or as JSON. The text form builds one line
 * per finding, adds the position where there is one and escapes control characters. The JSON form
 * stores the fields as they are and leaves the escaping to Qt. Both take the word for the severity
 * from the same function, and nothing is kept between calls.
 */
#include "ReportWriter.h"

#include "Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString ReportWriter::severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Note:
        break;
    }
    // Note leaves the switch by its break, so a value outside the enum would also read as note.
    return QStringLiteral("note");
}

QString ReportWriter::textLine(const Finding& finding)
{
    QString place = finding.file;
    if (finding.pos.line > 0)
        place += QStringLiteral(":%1:%2").arg(finding.pos.line).arg(finding.pos.column);
    // A file's name or a quoted value may hold control characters: the line
    // stays one line and sends nothing to the terminal.
    return Log::escapeControls(
        QStringLiteral("%1: %2: %3 [%4]").arg(place, severityName(finding.severity), finding.message, finding.code));
}

QByteArray ReportWriter::text(const QList<Finding>& findings)
{
    QByteArray out;
    for (const Finding& f : findings)
        out += textLine(f).toUtf8() + '\n';
    return out;
}

QByteArray ReportWriter::json(const QList<Finding>& findings)
{
    QJsonArray array;
    for (const Finding& f : findings) {
        array.append(QJsonObject{{QStringLiteral("file"), f.file},
                                 {QStringLiteral("line"), f.pos.line},
                                 {QStringLiteral("column"), f.pos.column},
                                 {QStringLiteral("severity"), severityName(f.severity)},
                                 {QStringLiteral("code"), f.code},
                                 {QStringLiteral("message"), f.message}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
