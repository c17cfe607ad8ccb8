// One finding of the checker: where, how bad, a stable code and the message.
#ifndef CANOPY_CHECK_FINDING_H
#define CANOPY_CHECK_FINDING_H

#include <QString>

enum class Severity { Note, Warning, Error };

// A place in a file: line and column from 1; 0 when there is none.
struct Position {
    int line = 0;
    int column = 0;
};

struct Finding {
    QString file;  // as shown: the checked folder joined with the file's path in it
    Position pos;
    Severity severity = Severity::Note;
    QString code;
    QString message;
};

#endif
