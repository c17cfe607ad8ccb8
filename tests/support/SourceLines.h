// Captured log lines with their source line numbers (the "%d" filled from
// __LINE__) replaced by kLine, so a test can compare them exactly without
// depending on where in its file a line is written. A number counts as a
// source line when it follows a word and a space, "word: " or " : ", and
// is followed by ": ", " : " or the end of the line; values such as
// "x = 12" are left alone.
#ifndef CANOPY_TEST_SOURCELINES_H
#define CANOPY_TEST_SOURCELINES_H

#include <QRegularExpression>
#include <QStringList>

namespace SourceLines {
constexpr const char* kLine = "<line>";

inline QString strip(QString line)
{
    static const QRegularExpression number(QStringLiteral("(?<=[A-Za-z]: | : |[A-Za-z] )\\d+(?=: | : |$)"));
    return line.replace(number, QLatin1String(kLine));
}

inline QStringList strip(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << strip(line);
    return out;
}
}

#endif
