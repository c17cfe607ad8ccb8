/*
 * Points the shared readers at one application folder, runs the checks over it in a fixed sequence
 * and collects what they report in the caller's findings. Later checks take the results of earlier
 * ones, such as the records' drop-ins, the language texts and the operator names, so the order of
 * the calls cannot be changed freely.
 */
#include "Checker.h"

#include "CommonUtils.h"
#include "ContributionCheck.h"
#include "Findings.h"
#include "Installation.h"
#include "LanguageCheck.h"
#include "LanguageFiles.h"
#include "LibraryCheck.h"
#include "MenuCheck.h"
#include "OperatorListCheck.h"
#include "RecordCheck.h"
#include "Registry.h"
#include "RuleCheck.h"
#include "SkinCheck.h"
#include "ToolBarCheck.h"

#include <QSettings>

Checker::Checker(const QString& folder)
    : m_strFolder(folder)
{
}

void Checker::run(Findings& findings)
{
    // The readers that take their files from the application folder read
    // this one.
    CommonUtils::SetPluginLibraryPath(m_strFolder);
    Installation installation(m_strFolder, findings);
    {
        // The inner block destroys the registry and the checks before the library path is reset
        // below. Checks whose results are needed later are named objects; the others are
        // temporaries that end with their statement.
        Registry registry(installation);
        RecordCheck records(installation, registry);
        records.run();
        LibraryCheck(findings, registry, records).run();
        RuleCheck rules(installation, registry, records.dropIns());
        rules.run();
        OperatorListCheck operators(installation);
        operators.run();
        LanguageFiles texts(installation);
        texts.run();
        // The rules and the operator list must have run by now, since customizeNames collects the
        // names they found.
        MenuCheck menus(installation, texts, customizeNames(installation, rules, operators));
        menus.run();
        LanguageCheck(installation, registry.container(), texts, menus, operators.langIds()).run();
        ToolBarCheck(installation, registry).run();
        ContributionCheck(installation, registry, texts).run();
        SkinCheck(installation).run();
    }
    CommonUtils::SetPluginLibraryPath(QString());
}

QSet<QString> Checker::customizeNames(Installation& installation, const RuleCheck& rules,
                                      const OperatorListCheck& operators) const
{
    QSet<QString> names = operators.names();
    for (const QString& name : rules.customizeNames())
        names.insert(name);
    const QSettings defaults(installation.path(QStringLiteral("config/settings_defaults.ini")), QSettings::IniFormat);
    // A missing file or key adds an empty string to the set.
    names.insert(defaults.value(QStringLiteral("customize/operator")).toString());
    for (const QString& plugin : installation.pluginFolders()) {
        const XmlTree* tree = installation.tree(QStringLiteral("plugins/%1/Config.xml").arg(plugin));
        if (!tree)
            continue;
        // Each search resumes one element after the last match, and a negative index ends the
        // loop.
        for (int i = tree->find(QStringLiteral("customize")); i >= 0; i = tree->find(QStringLiteral("customize"), i + 1))
            names.insert(tree->attribute(i, "name"));
    }
    return names;
}
