// The fixture UI plug-in FixUI (a page of the main window), installed into
// the application folder with a registry drop-in for as long as this lives.
#ifndef CANOPY_TEST_INSTALLEDFIXTURE_H
#define CANOPY_TEST_INSTALLEDFIXTURE_H

#include <QString>

class InstalledFixture {
public:
    InstalledFixture();
    ~InstalledFixture();
    InstalledFixture(const InstalledFixture&) = delete;
    InstalledFixture& operator=(const InstalledFixture&) = delete;

    bool installed() const;

private:
    static QString file(const char* relative);
};

#endif
