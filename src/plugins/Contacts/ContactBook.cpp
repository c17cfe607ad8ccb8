/*
 * Keeps a list of contacts in memory in step with a vCard file. The constructor loads the file;
 * Add, Replace and Remove each change a copy of the list and hand it to save(), which takes the
 * change over only once it is on disk. NameOfNumber searches the list in memory, so a change made
 * to the file elsewhere is seen only after Load().
 */
#include "ContactBook.h"

#include "SdkText.h"
#include "VCardFile.h"
#include "sdk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

// The plug-in logs under a category of its own (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(contactsLog, "canopy.plugin.contacts")

namespace {
const char kSource[] = "src/plugins/Contacts/ContactBook";
// A bigger file is no address book of this plug-in's.
const qint64 kMaxBytes = 8 * 1024 * 1024;
}

ContactBook::ContactBook()
    : ContactBook(DefaultFile())
{
}

ContactBook::ContactBook(const QString& file)
    : m_strFile(file)
{
    Load();
}

QString ContactBook::DefaultFile()
{
    char16_t* path = nullptr;
    QString folder;
    if (DVKT_GetUserDataDirectory(&path) == DVKT_OK)
        folder = fromSdkText(path);
    delete[] path;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("contacts.vcf"));
}

void ContactBook::Load()
{
    // Cleared first, so each early return below leaves an empty book and not the contacts of an
    // earlier read.
    m_contacts.clear();
    QFile file(m_strFile);
    if (m_strFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > kMaxBytes) {
        qCWarning(contactsLog, "%s: %s: the address book is too big to be one; not read", kSource, "Load");
        return;
    }
    m_contacts = VCardFile::Parse(file.readAll());
}

bool ContactBook::valid(const ContactEntry& contact)
{
    return !contact.name.trimmed().isEmpty() && !contact.number.trimmed().isEmpty();
}

bool ContactBook::Add(const ContactEntry& contact)
{
    if (!valid(contact))
        return false;
    // A copy, because save() may fail and m_contacts must then stay as it was.
    QList<ContactEntry> contacts = m_contacts;
    contacts << ContactEntry{contact.name.trimmed(), contact.number.trimmed()};
    return save(contacts);
}

bool ContactBook::Replace(int index, const ContactEntry& contact)
{
    if (index < 0 || index >= m_contacts.size() || !valid(contact))
        return false;
    QList<ContactEntry> contacts = m_contacts;
    contacts[index] = ContactEntry{contact.name.trimmed(), contact.number.trimmed()};
    return save(contacts);
}

bool ContactBook::Remove(int index)
{
    if (index < 0 || index >= m_contacts.size())
        return false;
    QList<ContactEntry> contacts = m_contacts;
    contacts.removeAt(index);
    return save(contacts);
}

bool ContactBook::save(const QList<ContactEntry>& contacts)
{
    if (m_strFile.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_strFile).absolutePath());
    // QSaveFile writes to a temporary file and commit() puts it in place of the old one. An error
    // in write() makes commit() fail, so the check there covers both.
    QSaveFile file(m_strFile);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(contactsLog, "%s: %s: the address book cannot be written", kSource, "save");
        return false;
    }
    // Private before the first byte is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(VCardFile::Write(contacts));
    if (!file.commit()) {
        qCWarning(contactsLog, "%s: %s: the address book cannot be written", kSource, "save");
        return false;
    }
    // Parsed back from the written form, so the list holds what the next Load() would give: a name
    // typed with two spaces between words has one here too.
    m_contacts = VCardFile::Parse(VCardFile::Write(contacts));
    return true;
}

QString ContactBook::Dialable(const QString& number)
{
    QString out;
    for (const QChar c : number.trimmed()) {
        // A + counts only before the first digit: "+49 (30) 12-34" gives "+49301234", and "030+5"
        // gives "0305".
        if (c.isDigit() || (c == QLatin1Char('+') && out.isEmpty()))
            out += c;
    }
    return out;
}

QString ContactBook::NameOfNumber(const QString& number) const
{
    const QString wanted = Dialable(number);
    // Without this, a text with no digits would match a contact whose number has none.
    if (wanted.isEmpty())
        return QString();
    for (const ContactEntry& contact : m_contacts) {
        // The first match in book order wins. "+4930123" and "030123" stay different, as no
        // country code is worked out.
        if (Dialable(contact.number) == wanted)
            return contact.name;
    }
    return QString();
}
