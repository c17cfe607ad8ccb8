/*
 * Queues the step before making the blocking call, so it runs in the dialog's own event loop,
 * after the out-pointer is filled. The watchdog covers the whole call and is stopped once it
 * returns.
 */
#include "MessageDriver.h"

MessageDriver::MessageDriver(Step step, int boundMs)
    : m_step(std::move(step)), m_boundMs(boundMs)
{
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
        timedOut = true;
        if (dialog)
            dialog->hide();  // ends the modal loop whatever closeEvent says
    });
}

int MessageDriver::run(const Call& call)
{
    QTimer::singleShot(0, &m_watchdog, [this] {
        seen = dialog;
        if (dialog) {
            shownModal = dialog->isVisible() && dialog->isModal();
            m_step(dialog);
        }
    });
    m_watchdog.start(m_boundMs);
    const int code = call(&dialog);
    m_watchdog.stop();
    return code;
}
