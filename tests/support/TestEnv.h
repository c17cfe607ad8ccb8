// Per-test environment: a fresh user-data folder in $CANOPY_USER_DATA and an
// SDK that starts over (no open store, no devices, no customize name).
#ifndef CANOPY_TEST_TESTENV_H
#define CANOPY_TEST_TESTENV_H

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    // The user-data folder, with a trailing separator.
    QString userData() const;
    // Writes a file under the user-data folder.
    void writeFile(const QString& relative, const QByteArray& content) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

#endif
