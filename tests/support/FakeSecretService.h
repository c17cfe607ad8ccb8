// A fake of the desktop's Secret Service (org.freedesktop.secrets) on a
// private bus: python3-dbusmock with the few methods libsecret's password
// calls use, in plain (unencrypted) sessions only, one default collection,
// items kept in memory. Ends with this object (or with the bus).
#ifndef CANOPY_TEST_FAKESECRETSERVICE_H
#define CANOPY_TEST_FAKESECRETSERVICE_H

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

class FakeSecretService {
public:
    explicit FakeSecretService(const QString& busAddress);
    ~FakeSecretService();
    bool isRunning() const { return m_bRunning; }
    // The secrets kept, as text, in the order they were stored.
    QStringList secrets() const;

private:
    bool call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
              QDBusMessage* reply = nullptr) const;
    bool addMethod(const QString& path, const QString& interface, const QString& name, const QString& in,
                   const QString& out, const QString& code) const;

    QString m_strConnection;
    QDBusConnection m_control;
    QProcess m_process;
    bool m_bRunning = false;
};

#endif
