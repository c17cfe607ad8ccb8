// Enabled flags from the common, operator, device, IMSI and GID rules, and
// the start-up device step.
#include "PluginContainer.h"
#include "PluginContainer_p.h"

#include "CInitConfigThread.h"
#include "CommonUtils.h"
#include "IDeviceMgr.h"
#include "Log.h"
#include "PluginIds.h"
#include "sdk.h"

#include <QMutex>
#include <QWaitCondition>
#include <cstring>

namespace {
// Computes the records' enabled flags from the rule tables and finds the device whose rules apply
// at start-up. ApplyCustomizationForDevice builds the flags in layers: all off, the common set on,
// then the rules of the device. In the start-up step StartInitPluginsConfig calls getDeviceName,
// which registers OnDevMgrEvent, starts detection and sleeps until an event, the time limit or
// stopInitThread ends the wait. The registry mutex guards the records, m_LockStrDevName the device
// name and s_mutexWait the wait flags.
const char kSource[] = "src/core/PluginContainer/PluginContainer";

QWaitCondition s_waitDevice;
QMutex s_mutexWait;
// Both guarded by s_mutexWait: a detection, rejection or invalid-device
// event has arrived since the step began, so the wait must not start; the
// container is being destroyed, so the wait must end.
bool s_bDeviceEventSeen = false;
bool s_bStopWaiting = false;

const unsigned long kDeviceWaitMs = 10000;

void wakeDeviceWait()
{
    QMutexLocker lock(&s_mutexWait);
    // Set under the mutex, so that an event which comes before the wait has begun is still
    // noticed; wakeAll alone would be lost then.
    s_bDeviceEventSeen = true;
    s_waitDevice.wakeAll();
}
}

QString PluginContainer::m_strDeviceName;
QRecursiveMutex PluginContainer::m_LockStrDevName;

void PluginContainer::updatePluginInfo(QString clsid, bool enable)
{
    QMutexLocker lock(&m_mutex);
    PluginInfo* info = m_pHashPlugins->value(clsid);
    // No record, for example because a customize section removed the plug-in after its rule was
    // stored: the rule is passed over.
    if (!info)
        return;
    CLOG_DEBUG(Log::container, "updatePluginInfo: %s %s plugin", enable ? "Enabling" : "Disabling", CLOG_L8(clsid));
    info->m_bEnabled = enable;
}

bool PluginContainer::IsPluginEnabled(QString strClsid)
{
    QMutexLocker lock(&m_mutex);
    const PluginInfo* info = m_pHashPlugins ? m_pHashPlugins->value(strClsid) : nullptr;
    return info && info->m_bEnabled;
}

void PluginContainer::processFromSet(const QSet<QString>& set, bool enable)
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: enabling from set", CLOG_TIME, kSource, "processFromSet");
    for (const QString& clsid : set)
        updatePluginInfo(clsid, enable);
}

void PluginContainer::updateCommonOperatorCustomization()
{
    CLOG_DEBUG(Log::container, "%s: %s: %s: enabling based on common and operator", CLOG_TIME, kSource,
               "updateCommonOperatorCustomization");
    // Only switches on. Plug-ins outside the common set keep the flag they had, so a full
    // recalculation has to call disableAllPlugins first.
    processFromSet(*m_pSetCommon, true);
}

// An IMSI key matches every rule key that occurs in it (so a rule for an
// IMSI prefix matches every IMSI with that prefix); other keys match only
// equal rule keys.
bool PluginContainerPrivate::ruleMatches(const QString& key, const QString& ruleKey)
{
    // Rule key IMSI12345 matches key IMSI1234567 but not IMSI123; the reverse test would let a
    // short key match longer rules.
    if (key.startsWith(QLatin1String("IMSI")))
        return key.contains(ruleKey);
    return key == ruleKey;
}

void PluginContainer::processFromList(QString key, const RuleTable& table, bool enable)
{
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (d->ruleMatches(key, it.key()))
            updatePluginInfo(it.value(), enable);
    }
}

void PluginContainer::updateDeviceCustomization(QString key)
{
    if (key.isEmpty())
        return;
    CLOG_DEBUG(Log::container, "%s: %s: %s: for device %s!!!", CLOG_TIME, kSource, "updateDeviceCustomization", CLOG_L8(key));
    // Enable rules first and disable rules last, so a plug-in named in both for this key ends up
    // disabled.
    processFromList(key, *m_pHashEnable, true);
    processFromList(key, *m_pHashDisable, false);
}

void PluginContainer::disableAllPlugins()
{
    QMutexLocker lock(&m_mutex);
    for (PluginInfo* info : *m_pListPlugins)
        info->m_bEnabled = false;
}

void PluginContainer::ApplyCustomizationForDevice(QString strDevice)
{
    CLOG_DEBUG(Log::container, "%s: %s: applying customization for device %s", kSource, "ApplyCustomizationForDevice",
               CLOG_L8(strDevice));
    // With A common and device rules that add B and remove A, the flags go from all off to A on,
    // then A and B on, then only B on. The steps lock for themselves; a caller that needs them
    // seen as one change holds the mutex, as HandleDeviceSwitched does.
    disableAllPlugins();
    updateCommonOperatorCustomization();
    updateDeviceCustomization(strDevice);
}

void PluginContainer::HandleDeviceSwitched(QString strDevice, QList<QString>& enabledNow, QList<QString>& disabledNow)
{
    // Held over the snapshot, the change and the comparison, because before[i] and the list are
    // matched by position. The mutex is recursive, so the calls inside can lock it again.
    QMutexLocker lock(&m_mutex);
    QList<bool> before;
    for (const PluginInfo* info : *m_pListPlugins)
        before << info->m_bEnabled;
    ApplyCustomizationForDevice(strDevice);
    for (int i = 0; i < m_pListPlugins->size(); ++i) {
        const PluginInfo* info = m_pListPlugins->at(i);
        if (!before[i] && info->m_bEnabled)
            enabledNow << info->m_strClsid;
        else if (before[i] && !info->m_bEnabled)
            disabledNow << info->m_strClsid;
    }
}

bool PluginContainer::IsCustomizationForDevice(QString strKey)
{
    // Compares the flags with what the rules for the key ask for and changes nothing; the first
    // difference found gives true.
    QMutexLocker lock(&m_mutex);
    CLOG_DEBUG(Log::container, "%s: %s: entered,,,", kSource, "IsCustomizationForDevice");
    for (auto it = m_pHashEnable->constBegin(); it != m_pHashEnable->constEnd(); ++it) {
        if (!d->ruleMatches(strKey, it.key()))
            continue;
        const PluginInfo* info = m_pHashPlugins->value(it.value());
        if (info && !info->m_bEnabled) {
            CLOG_DEBUG(Log::container, "%s: %s: need to enable pPluginInfo->Clsid ()", kSource, "IsCustomizationForDevice");
            return true;
        }
    }
    for (auto it = m_pHashDisable->constBegin(); it != m_pHashDisable->constEnd(); ++it) {
        if (!d->ruleMatches(strKey, it.key()))
            continue;
        const PluginInfo* info = m_pHashPlugins->value(it.value());
        if (info && info->m_bEnabled) {
            CLOG_DEBUG(Log::container, "%s: %s: need to disable pPluginInfo->Clsid ()", kSource, "IsCustomizationForDevice");
            return true;
        }
    }
    // For IMSI and GID keys only the plug-ins their own rules name count; for a device key the
    // flags of the rest are checked too.
    if (strKey.startsWith(QLatin1String("IMSI")) || strKey.startsWith(QLatin1String("GID")))
        return false;
    // The key's own rules, looked up once. A ("common", CLSID) enable rule
    // exists exactly for the CLSIDs of m_pSetCommon.
    const QList<QString> addedList = m_pHashEnable->values(strKey);
    const QList<QString> removedList = m_pHashDisable->values(strKey);
    const QSet<QString> added(addedList.begin(), addedList.end());
    const QSet<QString> removed(removedList.begin(), removedList.end());
    const QString common = QStringLiteral("common");
    for (auto it = m_pHashEnable->constFind(common); it != m_pHashEnable->constEnd() && it.key() == common; ++it) {
        const PluginInfo* info = m_pHashPlugins->value(it.value());
        // A common plug-in that is off though this key does not remove it may have been switched
        // off by the rules of the device before.
        if (info && !info->m_bEnabled && !removed.contains(it.value())) {
            CLOG_DEBUG(Log::container, "%s: %s: need to enable %s", kSource, "IsCustomizationForDevice", CLOG_L8(it.value()));
            return true;
        }
    }
    for (const PluginInfo* info : *m_pListPlugins) {
        // The opposite remnant: a plug-in that is on but neither common nor added by this key,
        // such as one the former device's rules enabled.
        if (info->m_bEnabled && !added.contains(info->m_strClsid) && !m_pSetCommon->contains(info->m_strClsid)) {
            CLOG_DEBUG(Log::container, "%s: %s: need to disable %s", kSource, "IsCustomizationForDevice", CLOG_L8(info->m_strClsid));
            return true;
        }
    }
    return false;
}

void PluginContainer::StartInitPluginsConfig()
{
    const QString device = getDeviceName();
    updateDeviceCustomization(device);
    // Set last, after the flags, so that whoever reads true finds the device rules applied; it is
    // set also when no device was found.
    m_bConfigInitialized = true;
}

QString PluginContainer::getDeviceName()
{
    QString name;
    if (!m_bDevMgrReady) {
        CLOG_WARNING(Log::container, "%s: %s: init deviceMgr failed", kSource, "getDeviceName");
    } else {
        {
            QMutexLocker lock(&s_mutexWait);
            // Reset before the callbacks are registered, so that an event during registration
            // counts. s_bStopWaiting is left alone here, as clearing it could lose a stop request
            // that came before this point.
            s_bDeviceEventSeen = false;
        }
        CLOG_DEBUG(Log::container, "%s: %s: %s calling registration functions", CLOG_TIME, kSource, "getDeviceName");
        const long initError = DVKT_DevSrv_RegisterDevInitEventCallback(&PluginContainer::OnDevMgrEvent);
        if (initError != 0)
            CLOG_DEBUG(Log::container, "%s: %s: %s register callback failed . DevInitEventError = %ld", CLOG_TIME, kSource,
                       "getDeviceName", initError);
        const long mgrError = DVKT_DevSrv_RegisterDevMgrCallback(&PluginContainer::OnDevMgrEvent);
        if (mgrError != 0)
            CLOG_DEBUG(Log::container, "%s: %s: %s register callback failed . DevMgrError = %ld", CLOG_TIME, kSource,
                       "getDeviceName", mgrError);
        CLOG_DEBUG(Log::container, "%s: %s: %s calling registration finished", CLOG_TIME, kSource, "getDeviceName");

        IDeviceMgr* deviceMgr = qobject_cast<IDeviceMgr*>(GetPlugin(QLatin1String(Clsid::DeviceManager),
                                                                    InterfaceNo::Service));
        if (!deviceMgr) {
            CLOG_WARNING(Log::container, "%s: %s: get deviceMgr failed", kSource, "getDeviceName");
        } else {
            // Called without s_mutexWait, since an event that comes during the call needs that
            // mutex in wakeDeviceWait.
            deviceMgr->StartDeviceDetection();
            {
                QMutexLocker lock(&s_mutexWait);
                CLOG_DEBUG(Log::container, "%s: %s: %s waiting for sdk finished enter", CLOG_TIME, kSource, "getDeviceName");
                if (!s_bDeviceEventSeen && !s_bStopWaiting)
                    s_waitDevice.wait(&s_mutexWait, kDeviceWaitMs);
                CLOG_DEBUG(Log::container, "%s: %s: %s waiting for sdk finished exit", CLOG_TIME, kSource, "getDeviceName");
            }
            QMutexLocker lock(&m_LockStrDevName);
            // Empty, for instance, after a rejection, a time-out, or a detection of no or several
            // devices; these cases fall back on the last used device.
            if (m_strDeviceName.isEmpty()) {
                name = deviceMgr->GetLastUsedDevice();
                CLOG_DEBUG(Log::container, "%s : %s : %s : There is no device or more than one device. No available device. Get "
                           "last used device: %s",
                           CLOG_TIME, kSource, "getDeviceName", CLOG_L8(name));
            } else {
                name = m_strDeviceName;
                // Taken once, so a later step does not mistake this device for a new detection.
                m_strDeviceName.clear();
            }
        }
    }
    CLOG_DEBUG(Log::container, "%s: %s: %s calling unregistration functions", CLOG_TIME, kSource, "getDeviceName");
    DVKT_DevSrv_UnRegisterDevInitEventCallback(&PluginContainer::OnDevMgrEvent);
    DVKT_DevSrv_UnRegisterDevMgrCallback(&PluginContainer::OnDevMgrEvent);
    return name;
}

bool PluginContainer::OnDevMgrEvent(int enNotifyType, void*)
{
    CLOG_DEBUG(Log::container, "%s: %s: entered, enNotifyType = %d", kSource, "OnDevMgrEvent", enNotifyType);
    if (enNotifyType == DVKT_EVENT_DEV_REJECT || enNotifyType == DVKT_EVENT_DEV_DEVICE_INVALID) {
        {
            QMutexLocker lock(&m_LockStrDevName);
            // The name is settled before the wait is woken, because the waiting step reads it at
            // once.
            m_strDeviceName.clear();
        }
        CLOG_DEBUG(Log::container, "%s: %s: entered, DVKT_EVENT_DEV_REJECT || DVKT_EVENT_DEV_DEVICE_INVALID, wake all", kSource,
                   "OnDevMgrEvent");
        wakeDeviceWait();
    } else if (enNotifyType == DVKT_EVENT_DEV_DETECTED) {
        DVKT_DEVICE_LIST list;
        std::memset(&list, 0, sizeof list);
        const long status = DVKT_DevSrv_GetAvailableDeviceList(&list);
        // On a failed call the name stays as it was, yet the wait is woken all the same.
        if (status == 0) {
            CLOG_DEBUG(Log::container, "%s: %s: %s called DVKT_DevSrv_GetAvailableDeviceList, %d", CLOG_TIME, kSource,
                       "OnDevMgrEvent", 0);
            QMutexLocker lock(&m_LockStrDevName);
            if (list.count == 1) {
                m_strDeviceName = QString::fromLocal8Bit(list.devices[0].name);
                CLOG_DEBUG(Log::container, "%s: %s: strDeviceName = %s", kSource, "OnDevMgrEvent", CLOG_L8(m_strDeviceName));
            } else {
                m_strDeviceName.clear();
                CLOG_DEBUG(Log::container, "%s: %s: DVKT_DevSrv_GetAvailableDeviceList returned device count: %d", kSource,
                           "OnDevMgrEvent", int(list.count));
            }
        }
        CLOG_DEBUG(Log::container, "%s: %s: entered, DVKT_EVENT_DEV_DETECTED wake all", kSource, "OnDevMgrEvent");
        wakeDeviceWait();
    }
    return true;
}

void PluginContainerPrivate::startInitThread()
{
    {
        QMutexLocker lock(&s_mutexWait);
        // The flag is shared by all containers of the process, so a stop request of an earlier one
        // must not end this one's wait.
        s_bStopWaiting = false;
    }
    if (!q->m_pInitThread)
        q->m_pInitThread = new CInitConfigThread;
    q->m_pInitThread->Init(q);
    q->m_pInitThread->start(QThread::InheritPriority);
}

// Ends a running start-up step at once: the device wait is woken and the
// thread waited for without the registry mutex, which the step may need.
void PluginContainerPrivate::stopInitThread()
{
    // No thread was started, as in a container made by ReadConfiguration.
    if (!q->m_pInitThread)
        return;
    {
        QMutexLocker lock(&s_mutexWait);
        // The flag covers a thread that has not reached the wait yet; wakeAll covers one that
        // already sleeps.
        s_bStopWaiting = true;
        s_waitDevice.wakeAll();
    }
    if (q->m_pInitThread->isRunning())
        CommonUtils::WaitForThreadToStop(q->m_pInitThread, 5);
    // A thread that could not be stopped is left to run, never deleted running.
    if (!q->m_pInitThread->isRunning())
        delete q->m_pInitThread;
    q->m_pInitThread = nullptr;
}
