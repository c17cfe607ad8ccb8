// Runs a message function (CommonUtils::ShowMessage and its twin) while a
// step drives the open dialog. The step runs once the dialog is shown; a
// dialog still open after the bound is hidden, so a hang fails the test
// instead of blocking it.
#ifndef CANOPY_TEST_MESSAGEDRIVER_H
#define CANOPY_TEST_MESSAGEDRIVER_H

#include <QDialog>
#include <QTimer>
#include <functional>

class MessageDriver {
public:
    using Step = std::function<void(QDialog*)>;
    using Call = std::function<int(QDialog**)>;

    explicit MessageDriver(Step step, int boundMs = 30000);

    // The message function's result; `call` gets the out-pointer to hand on.
    int run(const Call& call);

    QDialog* dialog = nullptr;  // the out-pointer handed to the message function
    QDialog* seen = nullptr;    // what it held while the dialog ran
    bool shownModal = false;
    bool timedOut = false;

private:
    Step m_step;
    int m_boundMs;
    QTimer m_watchdog;
};

#endif
