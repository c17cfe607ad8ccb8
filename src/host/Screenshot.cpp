/*
 * A timer polls for the main window, which may not exist yet, until it is ready to be grabbed or
 * the time limit has passed. Either way the timer stops and the event loop is told to exit with
 * the result as its code.
 */
#include "Screenshot.h"

#include "FaderWidget.h"
#include "IMainFrameUIService.h"
#include "Startup.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {
const int kPollMs = 100;
const int kGiveUpMs = 30000;
// Polls the window must have been visible for, so that it has painted.
const int kSettlePolls = 5;

// A window still fading in would be saved half white.
bool fading(const QWidget* window)
{
    for (const FaderWidget* fader : window->findChildren<FaderWidget*>()) {
        if (fader->isVisible())
            return true;
    }
    return false;
}
}

Screenshot::Screenshot(const QString& file, QObject* parent)
    : QObject(parent)
    , m_strFile(file)
{
    connect(&m_timer, &QTimer::timeout, this, &Screenshot::poll);
    m_timer.start(kPollMs);
    m_waited.start();
}

void Screenshot::poll()
{
    IMainFrameUIService* service = Startup::GetMainFrameService();
    QWidget* window = service ? service->GetMainWidget() : nullptr;
    // The count comes last, so it rises only on polls where the window is visible and not fading.
    // At 100 ms a poll, the picture is taken after about 500 ms at the earliest.
    if (window && window->isVisible() && !fading(window) && ++m_nShownPolls >= kSettlePolls) {
        m_timer.stop();
        const bool saved = window->grab().save(m_strFile);
        m_nResult = saved ? 0 : 3;
        std::fprintf(stderr, saved ? "canopy: saved the main window to %s\n" : "canopy: could not write %s\n",
                     qPrintable(m_strFile));
        QApplication::exit(m_nResult);
        return;
    }
    // Also ends the wait for a window that stays hidden or keeps fading; m_nResult then still has
    // its initial 2.
    if (m_waited.elapsed() > kGiveUpMs) {
        m_timer.stop();
        std::fprintf(stderr, "canopy: no main window appeared, no picture saved\n");
        QApplication::exit(m_nResult);
    }
}
