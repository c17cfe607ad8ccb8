/*
 * Gives the checks access to the folder by relative path and keeps each parsed XML tree for later
 * callers. Paths go through the one QDir, while listings come back in name order, which keeps the
 * order of the findings the same from run to run. Plain file contents are read anew on each call.
 */
#include "Installation.h"

#include "Findings.h"

#include <QFile>
#include <QFileInfo>

Installation::Installation(const QString& folder, Findings& findings)
    : m_dir(folder)
    , m_findings(findings)
{
}

Findings& Installation::findings() const
{
    return m_findings;
}

QString Installation::path(const QString& relative) const
{
    return m_dir.absoluteFilePath(relative);
}

bool Installation::isFile(const QString& relative) const
{
    return QFileInfo(path(relative)).isFile();
}

QByteArray Installation::content(const QString& relative) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

const XmlTree* Installation::tree(const QString& relative, const QString& consequence)
{
    // The key is the path as the caller spells it. For a known file the consequence argument is
    // ignored, since a malformed file was reported when its tree was made.
    const auto known = m_trees.find(relative);
    if (known != m_trees.end())
        return known->second.get();
    QFile file(path(relative));
    // The null result is not stored, so a later call tries to open the file again.
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto tree = std::make_unique<XmlTree>();
    // A malformed file still gets its tree stored and returned, so a non-null result does not mean
    // that the file is well formed.
    if (!tree->parse(file.readAll()))
        m_findings.error("xml-malformed", relative, tree->errorPos(),
                         QStringLiteral("not well-formed XML (%1): %2").arg(tree->errorString(), consequence));
    // The map owns the tree and nothing removes it, so the pointer stays valid as long as this
    // object lives.
    return m_trees.emplace(relative, std::move(tree)).first->second.get();
}

QStringList Installation::entries(const QString& relativeFolder, const QStringList& filters, QDir::Filters kinds) const
{
    return QDir(path(relativeFolder)).entryList(filters, kinds, QDir::Name);
}

QStringList Installation::pluginFolders() const
{
    // Without NoDotAndDotDot the entries "." and ".." would count as plug-ins.
    return entries(QStringLiteral("plugins"), {}, QDir::Dirs | QDir::NoDotAndDotDot);
}

QList<QPair<QString, QString>> Installation::pluginFiles(const QString& filter) const
{
    QList<QPair<QString, QString>> out;
    for (const QString& plugin : pluginFolders()) {
        const QString folder = QStringLiteral("plugins/") + plugin;
        for (const QString& name : entries(folder, {filter}, QDir::Files))
            out.append({plugin, folder + QLatin1Char('/') + name});
    }
    return out;
}
