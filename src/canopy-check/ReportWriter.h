// The findings as text, one line each, or as JSON for tools.
//
//   <file>:<line>:<column>: <severity>: <message> [<code>]
//   <file>: <severity>: <message> [<code>]          (no position)
//
// JSON: an array of objects with file, line, column (0 when there is no
// position), severity, code and message.
#ifndef CANOPY_CHECK_REPORTWRITER_H
#define CANOPY_CHECK_REPORTWRITER_H

#include "Finding.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ReportWriter {
public:
    ReportWriter() = delete;

    static QString severityName(Severity severity);
    static QString textLine(const Finding& finding);
    static QByteArray text(const QList<Finding>& findings);
    static QByteArray json(const QList<Finding>& findings);
};

#endif
