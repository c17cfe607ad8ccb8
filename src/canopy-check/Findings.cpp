/*
 * Collects findings in the order they are reported and gives them back ordered by place. The
 * error, warning and note methods fix the severity and pass on to add, which builds the shown path
 * and appends to the one list that count and sorted read.
 */
#include "Findings.h"

#include <QDir>
#include <algorithm>

Findings::Findings(const QString& shownFolder)
    : m_strFolder(shownFolder)
{
}

void Findings::add(Severity severity, const char* code, const QString& relative, Position pos,
                   const QString& message)
{
    Finding f;
    // With the folder app/ and the path plugins/a/b.xml the join gives app//plugins/a/b.xml, which
    // cleanPath shortens to app/plugins/a/b.xml. An absolute path must not be joined, or it would
    // appear to lie inside the folder.
    f.file = QDir::isAbsolutePath(relative) ? QDir::cleanPath(relative)
                                            : QDir::cleanPath(m_strFolder + QLatin1Char('/') + relative);
    f.pos = pos;
    f.severity = severity;
    f.code = QLatin1String(code);
    f.message = message;
    m_list.append(f);
}

void Findings::error(const char* code, const QString& relative, Position pos, const QString& message)
{
    add(Severity::Error, code, relative, pos, message);
}

void Findings::warning(const char* code, const QString& relative, Position pos, const QString& message)
{
    add(Severity::Warning, code, relative, pos, message);
}

void Findings::note(const char* code, const QString& relative, Position pos, const QString& message)
{
    add(Severity::Note, code, relative, pos, message);
}

bool Findings::hasErrors() const
{
    return count(Severity::Error) > 0;
}

int Findings::count(Severity severity) const
{
    return static_cast<int>(std::count_if(m_list.begin(), m_list.end(),
                                          [severity](const Finding& f) { return f.severity == severity; }));
}

QList<Finding> Findings::sorted() const
{
    QList<Finding> out = m_list;
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        if (a.file != b.file)
            return a.file < b.file;
        if (a.pos.line != b.pos.line)
            return a.pos.line < b.pos.line;
        return a.pos.column < b.pos.column;
    });
    return out;
}
