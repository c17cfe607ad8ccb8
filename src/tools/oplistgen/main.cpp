// oplistgen <serviceproviders.xml> <language-id table> <OperatorList.xml>
// Writes the status bar's operator list from the provider database; the
// build runs it. Exit code 0 on success, 1 with a message otherwise.
#include "OperatorListConverter.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {
int failure(const QString& message)
{
    std::fprintf(stderr, "oplistgen: %s\n", qPrintable(message));
    return 1;
}
}

int main(int argc, char** argv)
{
    if (argc != 4)
        return failure(QStringLiteral("usage: oplistgen <serviceproviders.xml> <language-id table> <OperatorList.xml>"));
    OperatorListConverter converter;
    QFile database(QString::fromLocal8Bit(argv[1]));
    if (!database.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot open %1").arg(database.fileName()));
    if (!converter.readDatabase(&database))
        return failure(database.fileName() + QStringLiteral(": ") + converter.errorString());
    QFile langIds(QString::fromLocal8Bit(argv[2]));
    if (!langIds.open(QIODevice::ReadOnly | QIODevice::Text))
        return failure(QStringLiteral("cannot open %1").arg(langIds.fileName()));
    if (!converter.readLangIds(&langIds))
        return failure(langIds.fileName() + QStringLiteral(": ") + converter.errorString());
    // Written whole or not at all: a failed run leaves no half list behind.
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || !converter.write(&out) || !out.commit())
        return failure(QStringLiteral("cannot write %1: %2")
                           .arg(out.fileName(), converter.errorString().isEmpty() ? out.errorString()
                                                                                 : converter.errorString()));
    std::printf("oplistgen: %s\n", qPrintable(converter.summary()));
    return 0;
}
