#include "Screenshot.h"

#include "FaderWidget.h"
#include "IMainFrameUIService.h"
#include "Startup.h"

#include <QPixmap>
#include <QWidget>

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

QString Screenshot::Describe(int result, const QString& file)
{
    if (result == kSaved)
        return QStringLiteral("saved the main window to %1").arg(file);
    if (result == kNotWritten)
        return QStringLiteral("could not write %1").arg(file);
    return QStringLiteral("no main window appeared, no picture saved");
}

void Screenshot::poll()
{
    IMainFrameUIService* service = Startup::GetMainFrameService();
    QWidget* window = service ? service->GetMainWidget() : nullptr;
    if (window && window->isVisible() && !fading(window) && ++m_nShownPolls >= kSettlePolls) {
        m_timer.stop();
        m_nResult = window->grab().save(m_strFile) ? kSaved : kNotWritten;
        emit finished(m_nResult);
        return;
    }
    if (m_waited.elapsed() > kGiveUpMs) {
        m_timer.stop();
        emit finished(m_nResult);
    }
}
