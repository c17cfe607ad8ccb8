// The SDK's event thread: a thread of its own with a Qt event loop, on which
// device events are delivered and the ModemManager source lives (its D-Bus
// connection is used only from there).
#ifndef CANOPY_SDK_EVENTTHREAD_H
#define CANOPY_SDK_EVENTTHREAD_H

#include <QThread>
#include <functional>

namespace sdk {

class EventThread : public QThread {
public:
    // atExit runs on the thread after its loop has ended, so objects that
    // belong to the thread die there.
    explicit EventThread(std::function<void()> atExit);
    // Ends the loop and waits for the thread.
    ~EventThread() override;

    // Runs the function on the thread, later, in the order posted.
    void post(std::function<void()> fn);
    // Runs the function on the thread and returns once it has run; runs it
    // at once when called on the thread itself.
    void call(const std::function<void()>& fn);
    bool isCurrent() const;

protected:
    void run() override;

private:
    QObject* m_pContext;  // lives on the thread: the target of posted functions
    std::function<void()> m_atExit;
};

}

#endif
