// Captures the lines written to Qt's message channels while it lives, so a
// test can assert the exact lines. Time stamps ("hh:mm:ss:zzz") are replaced
// by LogCapture::kTime, so expected lines are built with that placeholder.
#ifndef CANOPY_TEST_LOGCAPTURE_H
#define CANOPY_TEST_LOGCAPTURE_H

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    static constexpr const char* kTime = "<time>";

    LogCapture();
    ~LogCapture();

    QStringList lines() const;                  // every channel
    QStringList lines(QtMsgType type) const;    // one channel
    bool has(const QString& line) const;
    bool has(QtMsgType type, const QString& line) const;
    int count(const QString& line) const;
    // Lines that contain the text.
    QStringList matching(const QString& part) const;
    void clear();

    // printf-style expected line, e.g. expect("%s: %s: x %d", kTime, "src", 3).
    static QString expect(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    struct Entry {
        QtMsgType type;
        QString text;
    };
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QtMessageHandler m_previous;
    static LogCapture* s_active;
};

#endif
