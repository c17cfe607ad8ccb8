// A thread object that is never started: it only gives access to QThread's
// static sleep.
#ifndef CANOPY_PORTPROBE_SLEEPER_H
#define CANOPY_PORTPROBE_SLEEPER_H

#include <QThread>

class sleeper : public QThread {
    Q_OBJECT
public:
    explicit sleeper(QObject* parent = nullptr);
};

#endif
