// The host's signal dispositions. SIGTERM and SIGINT become quitRequested()
// on the GUI thread: the handler only writes the signal number into a pipe
// whose reading end a socket notifier watches, so the event loop ends in
// order and the plug-ins are shut down as on closing the window. The
// handlers reset themselves, so a second signal ends the process at once.
// SIGXFSZ is ignored: a write beyond the file-size limit then fails with an
// error the writer reports instead of killing the process.
#ifndef CANOPY_HOSTSIGNALS_H
#define CANOPY_HOSTSIGNALS_H

#include <QObject>

class QSocketNotifier;

class HostSignals : public QObject {
    Q_OBJECT

public:
    // Call before anything writes files.
    static void IgnoreFileSizeLimit();

    explicit HostSignals(QObject* parent = nullptr);
    ~HostSignals() override;

signals:
    void quitRequested(int signalNumber);

private slots:
    void readSignal();

private:
    HostSignals(const HostSignals&) = delete;
    HostSignals& operator=(const HostSignals&) = delete;

    static void onSignal(int signalNumber);
    void setHandlers(bool install);

    static int s_nWriteFd;
    int m_nReadFd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
};

#endif
