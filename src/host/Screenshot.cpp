/*
 * Waits for the main window to settle, saves its picture and reports the result. Either
 * SettledWindow's ready() or the timer comes first, and each path shuts off the other, so
 * finished() is emitted once.
 */
#include "Screenshot.h"

#include "IMainFrameUIService.h"
#include "Startup.h"

#include <QPixmap>
#include <QWidget>

namespace {
const int kGiveUpMs = 30000;

QWidget* mainWindow()
{
    IMainFrameUIService* service = Startup::GetMainFrameService();
    return service ? service->GetMainWidget() : nullptr;
}
}

Screenshot::Screenshot(const QString& file, QObject* parent)
    : QObject(parent)
    , m_strFile(file)
    , m_settled(&mainWindow)
{
    connect(&m_settled, &SettledWindow::ready, this, &Screenshot::save);
    m_giveUp.setSingleShot(true);
    connect(&m_giveUp, &QTimer::timeout, this, &Screenshot::giveUp);
    m_giveUp.start(kGiveUpMs);
}

QString Screenshot::Describe(int result, const QString& file)
{
    if (result == kSaved)
        return QStringLiteral("saved the main window to %1").arg(file);
    if (result == kNotWritten)
        return QStringLiteral("could not write %1").arg(file);
    return QStringLiteral("no main window appeared, no picture saved");
}

void Screenshot::save()
{
    m_giveUp.stop();
    // The window is not null here: ready() is emitted directly after the check that found it
    // visible.
    m_nResult = mainWindow()->grab().save(m_strFile) ? kSaved : kNotWritten;
    emit finished(m_nResult);
}

void Screenshot::giveUp()
{
    // m_nResult still holds kNoWindow, and a later ready() must not save after that was reported.
    m_settled.disconnect(this);
    emit finished(m_nResult);
}
