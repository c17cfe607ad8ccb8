// Saves the main window's picture once it shows what it settled on and
// tells with finished(): for runs without anyone looking at the screen,
// which then quit, and for a second start that asks the running canopy for
// its picture.
#ifndef CANOPY_SCREENSHOT_H
#define CANOPY_SCREENSHOT_H

#include "SettledWindow.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Screenshot : public QObject {
    Q_OBJECT

public:
    explicit Screenshot(const QString& file, QObject* parent = nullptr);
    // The result, also the exit code of a screenshot run.
    static const int kSaved = 0;
    static const int kNoWindow = 2;
    static const int kNotWritten = 3;

    int result() const { return m_nResult; }
    // What the result means, for a line: "saved the main window to <file>",
    // "could not write <file>", "no main window appeared, no picture saved".
    static QString Describe(int result, const QString& file);

signals:
    void finished(int result);

private:
    void save();
    void giveUp();

    QString m_strFile;
    SettledWindow m_settled;
    QTimer m_giveUp;
    int m_nResult = kNoWindow;
};

#endif
