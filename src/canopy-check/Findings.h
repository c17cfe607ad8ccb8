// The findings of one check run, reported by the individual checks and
// handed out sorted by file and position.
#ifndef CANOPY_CHECK_FINDINGS_H
#define CANOPY_CHECK_FINDINGS_H

#include "Finding.h"

#include <QList>
#include <QString>

class Findings {
public:
    // shownFolder: the checked folder as the user named it; files are shown
    // joined to it.
    explicit Findings(const QString& shownFolder);

    // relative: the file's path inside the checked folder, or an absolute
    // path for a file outside it (the user's plug-in folders).
    void add(Severity severity, const char* code, const QString& relative, Position pos, const QString& message);
    void error(const char* code, const QString& relative, Position pos, const QString& message);
    void warning(const char* code, const QString& relative, Position pos, const QString& message);
    void note(const char* code, const QString& relative, Position pos, const QString& message);

    bool hasErrors() const;
    int count(Severity severity) const;
    // By file, then line and column; findings at one place keep their order.
    QList<Finding> sorted() const;

private:
    QString m_strFolder;
    QList<Finding> m_list;
};

#endif
