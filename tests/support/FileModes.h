// The permission bits of the files and folders a test finds, and a umask
// that would give group and others read access (022), so that a test sees
// the modes Canopy asks for rather than those the umask of the machine
// running the tests leaves.
#ifndef CANOPY_TEST_FILEMODES_H
#define CANOPY_TEST_FILEMODES_H

#include <QString>
#include <sys/types.h>

class FileModes {
public:
    // Sets the umask to 022 while it lives.
    FileModes();
    ~FileModes();
    FileModes(const FileModes&) = delete;
    FileModes& operator=(const FileModes&) = delete;

    // The permission bits in octal ("600"); a link is not followed;
    // "missing" when there is nothing at the path.
    static QString of(const QString& path);

private:
    mode_t m_previous;
};

#endif
