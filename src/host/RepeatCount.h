// Counts a run of identical messages, so that the log writes the first of
// them and, once the run ends, one line with the count instead of the rest.
// Messages are identical when their type, category and text are, the
// "hh:mm:ss:zzz" time stamps inside the text aside.
#ifndef CANOPY_REPEATCOUNT_H
#define CANOPY_REPEATCOUNT_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class RepeatCount {
public:
    // True when the message repeats the one before: it is counted, not
    // written. False when it starts a new run: then write takeSummary()
    // of the run it ends, and the message.
    bool repeats(QtMsgType type, const char* category, const QString& message, const QDateTime& when);
    // The repeats of the run counted so far, 0 for none.
    int count() const { return m_nRepeats; }
    // The line that closes the counted run ("... (repeated 3 times)"), or
    // nothing when it had no repeats; the count starts again.
    QByteArray takeSummary();

    // The text with its time stamps blanked out.
    static QString withoutStamps(const QString& message);

private:
    QByteArray m_key;
    QtMsgType m_type = QtDebugMsg;
    QByteArray m_category;
    QString m_lastMessage;
    QDateTime m_lastWhen;
    int m_nRepeats = 0;
};

#endif
