// The checked application folder: its files, read read-only, and their XML
// trees, parsed once. A file that is not well formed is reported the first
// time its tree is asked for.
#ifndef CANOPY_CHECK_INSTALLATION_H
#define CANOPY_CHECK_INSTALLATION_H

#include "XmlTree.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class Findings;

class Installation {
public:
    Installation(const QString& folder, Findings& findings);

    Findings& findings() const;
    // The absolute path of a file given by its path in the folder.
    QString path(const QString& relative) const;
    bool isFile(const QString& relative) const;
    // The file's bytes; empty when it cannot be read.
    QByteArray content(const QString& relative) const;
    // The tree of an XML file; null when the file cannot be read. When it is
    // not well formed, the first call reports it, with `consequence` saying
    // what the application then does.
    const XmlTree* tree(const QString& relative,
                        const QString& consequence = QStringLiteral("the reader stops there"));
    // The names in a folder of the installation matching the filters, sorted.
    QStringList entries(const QString& relativeFolder, const QStringList& filters, QDir::Filters kinds) const;
    // The folders under plugins/, sorted.
    QStringList pluginFolders() const;
    // Every file under plugins/<plug-in>/ matching the name filter, as
    // (plug-in, path in the folder) pairs, sorted.
    QList<QPair<QString, QString>> pluginFiles(const QString& filter) const;

private:
    QDir m_dir;
    Findings& m_findings;
    std::map<QString, std::unique_ptr<XmlTree>> m_trees;
};

#endif
