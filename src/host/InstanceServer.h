// The running canopy's side of the one canopy per user-data folder: answers
// the starts that hand over to it (HandOver) on the socket of its
// InstanceLock, one request a connection (InstanceProtocol). Each request
// brings the main window to the front and activates it; a screenshot
// request then saves the window's picture to the file it names. Each is
// written to the log.
#ifndef CANOPY_INSTANCESERVER_H
#define CANOPY_INSTANCESERVER_H

#include "LocalListener.h"

#include <QObject>
#include <QString>

class LocalStream;

class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Answers at the path from now on, replacing a socket left there (the
    // caller holds the lock); a warning when it cannot.
    void listen(const QString& path);
    // No more answers: later starts wait for the lock.
    void close();

private:
    void accept();
    void read(LocalStream* socket);
    void takeScreenshot(LocalStream* socket, const QString& file);

    LocalListener m_server;
};

#endif
