// The user's plug-in folders (canopy-check --user): the drop-in folder and
// the library folder, and each drop-in and library in them, must be the
// user's alone, as the application takes nothing else from there. Each one
// the application would leave out is an error, named by its absolute path.
#ifndef CANOPY_CHECK_USERFOLDERCHECK_H
#define CANOPY_CHECK_USERFOLDERCHECK_H

#include <QDir>
#include <QString>

class Findings;

class UserFolderCheck {
public:
    explicit UserFolderCheck(Findings& findings);

    void run();

private:
    // false when the folder is missing or left out.
    bool checkFolder(const QString& folder, const char* what);
    void checkFiles(const QString& folder, const QStringList& filters, const char* what);
    // Whether the file at the path is taken; an error when it is not.
    bool taken(const char* code, const QString& path, const QString& consequence);

    Findings& m_findings;
};

#endif
