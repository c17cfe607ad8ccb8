// Plug-ins a start leaves out: the ones that stopped an earlier start (the
// crash guard's record, the user's answer kept in the settings), the ones
// whose Init threw, and in safe mode all but the main frame and the device
// manager.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "Change.h"
#include "CommonUtils.h"
#include "Log.h"
#include "PluginIds.h"
#include "SdkText.h"
#include "Startup.h"
#include "sdk.h"

#include <QApplication>

namespace {
const char kSource[] = "src/core/PluginContainer/PluginContainer";
// Settings section of the answers, one key per CLSID.
const char kSection[] = "crashguard";
const char kSkip[] = "skip";
const char kLoad[] = "load";
const char kTextPlugin[] = "CanopyPlugin";
// The record knows only whose Init ran: a crash in a thread another
// plug-in started counts for it too, so the question says when, not who.
const char kQuestion[] = "The last start of Canopy stopped while %1 was starting. Start without %1?";

// The stored answer for the plug-in; read without a log line, since most
// plug-ins have none.
QString storedAnswer(const QString& clsid)
{
    char16_t* text = nullptr;
    DVKT_GetSettings(sdkText(QLatin1String(kSection)), sdkText(clsid), &text);
    const QString answer = fromSdkText(text);
    delete[] text;
    return answer;
}

// Nobody can answer a start that saves a picture and quits, or one on no
// screen or without widgets; nor one without the main frame's texts for
// the buttons.
bool canAsk()
{
    const QString platform = QGuiApplication::platformName();
    if (Startup::IsUnattended() || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    // The language the last start stored: this start decides its own later
    // and sets it again.
    Change::GetSettingDefaultLang();
    return !Change::tr(QStringLiteral("IDS_CANOPY_YES"), QLatin1String(kTextPlugin)).isEmpty();
}

// QMessageBox::Ok for Yes (start without it), No for No, Cancel when closed.
int ask(const QString& name)
{
    QString text = Change::tr(QStringLiteral("IDS_CANOPY_CRASH_QUESTION"), QLatin1String(kTextPlugin));
    if (text.isEmpty())
        text = QLatin1String(kQuestion);
    return CommonUtils::ShowMessage(QMessageBox::Question, nullptr,
                                    Change::tr(QStringLiteral("IDS_CANOPY_TITLE"), QLatin1String(kTextPlugin)),
                                    text.arg(name), QStringLiteral("IDS_CANOPY_YES"), QString(),
                                    QStringLiteral("IDS_CANOPY_NO"), false, Qt::Dialog | Qt::WindowStaysOnTopHint,
                                    nullptr, QStringLiteral("IDS_CANOPY_YES"), true);
}
}

bool PluginContainer::IsPluginLeftOut(QString strClsid)
{
    QMutexLocker lock(&m_mutex);
    return d->m_setLeftOut.contains(strClsid);
}

// Before the first plug-in is loaded: what the crash guard's record and the
// stored answers say, then safe mode.
void PluginContainerPrivate::applyCrashGuard()
{
    const QList<CrashGuard::Entry> entries = m_guard.takeLastStart();
    for (const CrashGuard::Entry& entry : entries)
        decideAfterCrash(entry);
    for (const PluginInfo* info : qAsConst(*q->m_pListPlugins)) {
        if (!isMainFrame(info) && !m_setLeftOut.contains(info->m_strClsid)
            && storedAnswer(info->m_strClsid) == QLatin1String(kSkip)) {
            m_setLeftOut.insert(info->m_strClsid);
            CLOG_WARNING(Log::install, "%s: %s: %s is left out: it stopped an earlier start and the user chose to start without "
                         "it (setting %s of [%s] in the settings; remove it to load the plug-in again)",
                         kSource, "applyCrashGuard", CLOG_L8(info->m_strName), CLOG_L8(info->m_strClsid), kSection);
        }
    }
    if (!Startup::IsSafeMode())
        return;
    CLOG_WARNING(Log::install, "%s: %s: safe mode: only the main frame and the device manager are loaded", kSource,
                 "applyCrashGuard");
    for (const PluginInfo* info : qAsConst(*q->m_pListPlugins)) {
        if (!isMainFrame(info) && info->m_strClsid != QLatin1String(Clsid::DeviceManager))
            m_setLeftOut.insert(info->m_strClsid);
    }
}

void PluginContainerPrivate::decideAfterCrash(const CrashGuard::Entry& entry)
{
    const PluginInfo* info = q->m_pHashPlugins->value(entry.clsid);
    const QString name = info ? info->m_strName : entry.name;
    CLOG_WARNING(Log::install, "%s: %s: %s (%s) stopped the last start while it was loaded or initialised", kSource,
                 "applyCrashGuard", CLOG_L8(name), CLOG_L8(entry.clsid));
    if (!info) {
        CLOG_WARNING(Log::install, "%s: %s: %s is no longer registered", kSource, "applyCrashGuard", CLOG_L8(name));
        return;
    }
    if (isMainFrame(info)) {
        CLOG_WARNING(Log::install, "%s: %s: %s is the main frame, without which nothing starts: it is loaded again (try "
                     "--safe-mode if it stops the start again)", kSource, "applyCrashGuard", CLOG_L8(name));
        return;
    }
    if (Startup::IsSafeMode() && entry.clsid != QLatin1String(Clsid::DeviceManager)) {
        m_guard.keep(entry);
        return;
    }
    const QString stored = storedAnswer(entry.clsid);
    if (stored == QLatin1String(kSkip))
        return;
    if (stored == QLatin1String(kLoad)) {
        CLOG_WARNING(Log::install, "%s: %s: %s is loaded: the user chose so after an earlier start it stopped", kSource,
                     "applyCrashGuard", CLOG_L8(name));
        return;
    }
    if (!canAsk()) {
        m_setLeftOut.insert(entry.clsid);
        m_guard.keep(entry);
        CLOG_WARNING(Log::install, "%s: %s: %s is left out of this start without asking: no one can answer here; the question "
                     "waits for the next start", kSource, "applyCrashGuard", CLOG_L8(name));
        return;
    }
    const int answer = ask(name);
    if (answer == QMessageBox::No) {
        CommonUtils::SetSettings(QLatin1String(kSection), entry.clsid, QLatin1String(kLoad));
        CLOG_WARNING(Log::install, "%s: %s: %s is loaded: the user chose to start with it", kSource, "applyCrashGuard",
                     CLOG_L8(name));
        return;
    }
    m_setLeftOut.insert(entry.clsid);
    if (answer == QMessageBox::Ok) {
        CommonUtils::SetSettings(QLatin1String(kSection), entry.clsid, QLatin1String(kSkip));
        CLOG_WARNING(Log::install, "%s: %s: %s is left out: the user chose to start without it (setting %s of [%s] in the "
                     "settings; remove it to load the plug-in again)", kSource, "applyCrashGuard", CLOG_L8(name),
                     CLOG_L8(entry.clsid), kSection);
        return;
    }
    m_guard.keep(entry);
    CLOG_WARNING(Log::install, "%s: %s: %s is left out of this start: the question was closed unanswered and is asked again at "
                 "the next start", kSource, "applyCrashGuard", CLOG_L8(name));
}

// An exception that escaped the plug-in's Init: the plug-in is handed out no
// more, and the next start asks about it as about a crash.
void PluginContainerPrivate::refusePlugin(PluginInfo* info, const char* what)
{
    m_setLeftOut.insert(info->m_strClsid);
    m_guard.keep({info->m_strClsid, info->m_strName});
    CLOG_WARNING(Log::install, "%s: %s: %s: Init threw an exception (%s); the plug-in is refused", kSource, "initPlugin",
                 CLOG_L8(info->m_strName), what);
}
