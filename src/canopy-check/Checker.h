// Runs every check over one application folder, in the order the
// application reads its files, with the application's own readers pointed
// at that folder.
#ifndef CANOPY_CHECK_CHECKER_H
#define CANOPY_CHECK_CHECKER_H

#include <QSet>
#include <QString>

class Findings;
class Installation;
class OperatorListCheck;
class RuleCheck;

class Checker {
public:
    explicit Checker(const QString& folder);

    void run(Findings& findings);

private:
    // Operator customization names that the installation mentions outside
    // its menu files: the settings' default, the rules' and the plug-in
    // settings' customize sections, the operator list's names.
    QSet<QString> customizeNames(Installation& installation, const RuleCheck& rules,
                                 const OperatorListCheck& operators) const;

    QString m_strFolder;
};

#endif
