// A small, complete and clean installation in a temporary folder for the
// checker's tests: one main plug-in (a fixture library) with a language
// file, a menu file and a toolbar file, the language lists, an operator
// list and the default skin's images. Tests break one thing at a time.
#ifndef CANOPY_TEST_TINYINSTALLATION_H
#define CANOPY_TEST_TINYINSTALLATION_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TinyInstallation {
public:
    static const char kMainClsid[];

    TinyInstallation();

    QString path() const;
    bool isValid() const;
    // Writes (replaces) a file; relative to the folder.
    void write(const QString& relative, const QByteArray& content);
    // Replaces the first occurrence of `from` in a file.
    void edit(const QString& relative, const QByteArray& from, const QByteArray& to);
    void remove(const QString& relative);
    // A fixture library of the test folder under a library name of its own.
    void copyLibrary(const QString& fixture, const QString& url);
    QByteArray read(const QString& relative) const;

    // pluginslib.xml with the main plug-in's record followed by `records`.
    void writeRegistry(const QByteArray& records);
    // A complete plugin record.
    static QByteArray record(const QString& name, const QString& clsid, const QString& url);

private:
    void writeDefaults();

    QTemporaryDir m_dir;
};

#endif
