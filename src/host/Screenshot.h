// Saves the main window's picture once it is shown, then quits: for runs
// without anyone looking at the screen.
#ifndef CANOPY_SCREENSHOT_H
#define CANOPY_SCREENSHOT_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class Screenshot : public QObject {
    Q_OBJECT

public:
    explicit Screenshot(const QString& file, QObject* parent = nullptr);
    // The exit code: 0 saved, 2 no main window appeared, 3 the file could not be written.
    int result() const { return m_nResult; }

private slots:
    void poll();

private:
    QString m_strFile;
    QTimer m_timer;
    QElapsedTimer m_waited;
    int m_nShownPolls = 0;
    int m_nResult = 2;
};

#endif
