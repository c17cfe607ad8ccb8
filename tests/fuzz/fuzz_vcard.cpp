// The contacts plug-in's address book as read from a vCard file: any bytes
// give contacts with a name and a number, and what the book writes of them
// reads back the same, in lines of at most 75 octets.
#include "FuzzApp.h"
#include "VCardFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv, fuzz::AppKind::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<ContactEntry> contacts = VCardFile::Parse(fuzz::bytes(data, size));
    for (const ContactEntry& contact : contacts)
        FUZZ_CHECK(!contact.name.isEmpty() && !contact.number.isEmpty(), "a contact without a name or a number");
    const QByteArray written = VCardFile::Write(contacts);
    for (const QByteArray& line : written.split('\n'))
        FUZZ_CHECK(line.size() <= 76, "a written line of %d octets", int(line.size()));
    const QList<ContactEntry> again = VCardFile::Parse(written);
    FUZZ_CHECK(again.size() == contacts.size(), "%d contacts written, %d read back", int(contacts.size()),
               int(again.size()));
    for (int i = 0; i < again.size(); ++i) {
        FUZZ_CHECK(again.at(i).name == contacts.at(i).name && again.at(i).number == contacts.at(i).number,
                   "contact %d reads back otherwise", i);
    }
    return 0;
}
