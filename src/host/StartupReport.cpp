/*
 * Connects the first-paint watcher to the start-up profile, looking the main window up afresh
 * whenever the watcher asks.
 */
#include "StartupReport.h"

#include "IMainFrameUIService.h"
#include "Startup.h"
#include "StartupProfile.h"

#include <cstdio>

namespace {
QWidget* mainWindow()
{
    IMainFrameUIService* frame = Startup::GetMainFrameService();
    return frame ? frame->GetMainWidget() : nullptr;
}
}

StartupReport::StartupReport(bool bPrint, QObject* parent)
    : QObject(parent)
    , m_firstPaint(&mainWindow)
    , m_bPrint(bPrint)
{
    connect(&m_firstPaint, &FirstPaint::painted, this, &StartupReport::report);
}

void StartupReport::report()
{
    StartupProfile::AddMark(QStringLiteral("first paint of the main window"));
    // Called before the m_bPrint test, so the report is made in every run.
    const QStringList table = StartupProfile::Report();
    if (!m_bPrint)
        return;
    for (const QString& line : table)
        std::printf("%s\n", line.toLocal8Bit().constData());
    // Redirected output is fully buffered; flushing delivers the table while the host runs on.
    std::fflush(stdout);
}
