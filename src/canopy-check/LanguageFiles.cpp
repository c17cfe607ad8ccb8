/*
 * Reads each plug-in's language files twice: a strict XML pass finds where every item stands and
 * what is wrong with it, and the application's reader supplies the texts. readPlugin filters the
 * files by name, readFile makes both passes and the result is stored under the plug-in's name. The
 * query methods only look into that store, so run must come first.
 */
#include "LanguageFiles.h"

#include "Change.h"
#include "Findings.h"
#include "Installation.h"
#include "TextEncoding.h"

#include <QFile>

namespace {
const QString kSuffix = QStringLiteral(".lang");
}

LanguageFiles::LanguageFiles(Installation& installation)
    : m_installation(installation)
{
}

void LanguageFiles::run()
{
    for (const QString& plugin : m_installation.pluginFolders())
        readPlugin(plugin);
}

QStringList LanguageFiles::plugins() const
{
    // A plug-in gets a key only when one of its files could be opened, so one without such a file
    // is not listed. The keys of a hash are unordered, hence the sort.
    QStringList out = m_files.keys();
    out.sort();
    return out;
}

QList<LanguageFiles::File> LanguageFiles::files(const QString& plugin) const
{
    // An unknown plug-in gives an empty list, and the other queries rely on this too.
    return m_files.value(plugin);
}

QStringList LanguageFiles::languages(const QString& plugin) const
{
    QStringList out;
    for (const File& f : m_files.value(plugin))
        out << f.language;
    return out;
}

bool LanguageFiles::hasId(const QString& plugin, const QString& id) const
{
    for (const File& f : m_files.value(plugin)) {
        if (f.texts.contains(id))
            return true;
    }
    return false;
}

void LanguageFiles::readPlugin(const QString& plugin)
{
    const QString folder = QStringLiteral("plugins/") + plugin;
    const QString prefix = plugin + QLatin1Char('_');
    for (const QString& name : m_installation.entries(folder, {QLatin1Char('*') + kSuffix}, QDir::Files)) {
        const QString file = folder + QLatin1Char('/') + name;
        // The length test rejects a name with no language. For a plug-in Foo, "Foo_.lang" has 9
        // characters, 4 for the prefix and 5 for the suffix, while "Foo_en-us.lang" has 14 and
        // leaves "en-us".
        if (!name.startsWith(prefix) || name.size() == prefix.size() + kSuffix.size()) {
            m_installation.findings().warning(
                "lang-file-name", file, {},
                QStringLiteral("never read: the language files of %1 are named %1_<language>.lang").arg(plugin));
            continue;
        }
        File f;
        f.file = file;
        f.language = name.mid(prefix.size(), name.size() - prefix.size() - kSuffix.size());
        // False means only that the file could not be opened. A malformed file is kept, with
        // whatever texts the reader got from it.
        if (readFile(plugin, name, f))
            m_files[plugin].append(f);
    }
}

bool LanguageFiles::readFile(const QString& plugin, const QString& name, File& out)
{
    QFile device(m_installation.path(out.file));
    if (!device.open(QIODevice::ReadOnly))
        return false;
    Severity severity = Severity::Note;
    QString problem;
    // peek leaves the read position at the start, which the reader further down needs because it
    // gets the same device.
    if (!TextEncoding::check(device.peek(device.size()), severity, problem))
        m_installation.findings().add(severity, "lang-encoding", out.file, {}, problem);
    // An undecodable file stops the reader as a broken one does: reported
    // once, as its encoding.
    if (severity != Severity::Error || problem.isEmpty()) {
        if (const XmlTree* tree = m_installation.tree(out.file, QStringLiteral("the items after it are not read"))) {
            // In a malformed file this places the items that the tree does contain.
            for (int i = tree->find(QStringLiteral("item")); i >= 0; i = tree->find(QStringLiteral("item"), i + 1))
                placeItem(out, tree->attribute(i, "name"), tree->at(i).pos);
            // Called only once the tree is known to exist, because checkMarkup uses the pointer
            // without testing it.
            checkMarkup(out.file);
        }
    }
    // The application's reader, into a table of this file's own.
    const QString table = QStringLiteral("canopy-check:") + plugin + QLatin1Char('/') + name;
    Change::readXmlFile(&device, table);
    // take removes the table from the shared hash, so the texts read for the check do not stay
    // among the application's. Plug-in and file name in the key keep the tables apart.
    out.texts = Change::m_languageHash.take(table);
    return true;
}

// The reader keeps the last text of an id given twice in one file.
void LanguageFiles::placeItem(File& out, const QString& id, Position pos)
{
    const auto earlier = out.places.constFind(id);
    if (earlier != out.places.constEnd()) {
        m_installation.findings().warning(
            "lang-duplicate-id", out.file, pos,
            QStringLiteral("the item %1 is given again: this text is used, the one at line %2 never shows")
                .arg(id)
                .arg(earlier->line));
    }
    out.places.insert(id, pos);
}

void LanguageFiles::checkMarkup(const QString& file)
{
    // The tree is already stored by now, so this call neither parses nor reports again.
    const XmlTree* tree = m_installation.tree(file);
    // The total is needed first to tell how many items are lost. With 10 items and markup in the
    // third, seen is 3 and the message counts 7 after it.
    int items = 0;
    for (int i = tree->find(QStringLiteral("item")); i >= 0; i = tree->find(QStringLiteral("item"), i + 1))
        ++items;
    int seen = 0;
    for (int i = tree->find(QStringLiteral("item")); i >= 0; i = tree->find(QStringLiteral("item"), i + 1)) {
        ++seen;
        if (!tree->at(i).hasChildren)
            continue;
        m_installation.findings().error(
            "lang-markup", file, tree->at(i).pos,
            QStringLiteral("the item %1 holds markup: the reader stops here, and it and the %2 items after it "
                           "have no text")
                .arg(tree->attribute(i, "name"))
                .arg(items - seen));
        // Only the first such item is reported, since the reader gets no further.
        return;
    }
}
