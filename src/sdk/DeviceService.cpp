#include "DeviceService.h"

#include "SdkPaths.h"
#include "sdk_control.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace sdk {

DeviceService& DeviceService::instance()
{
    static DeviceService service;
    return service;
}

DeviceService::~DeviceService()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DeviceService::setDevices(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices = names;
}

void DeviceService::setCustomizeName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_customizeName = name;
}

// Three digits of country code and two or three of network code: the
// country code has a fixed length, so the rest is the network code as
// written, leading zeros included.
bool DeviceService::splitOperator(const std::string& mccMnc, std::string* mcc, std::string* mnc)
{
    if (mccMnc.size() != 5 && mccMnc.size() != 6)
        return false;
    for (const char c : mccMnc) {
        if (c < '0' || c > '9')
            return false;
    }
    *mcc = mccMnc.substr(0, 3);
    *mnc = mccMnc.substr(3);
    return true;
}

bool DeviceService::setOperator(const std::string& mccMnc)
{
    std::string mcc, mnc;
    if (!mccMnc.empty() && !splitOperator(mccMnc, &mcc, &mnc))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mcc = mcc;
    m_mnc = mnc;
    return true;
}

bool DeviceService::copyOperator(char* mcc, char* mnc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(mcc, 0, DVKT_MCC_SIZE);
    std::memset(mnc, 0, DVKT_MNC_SIZE);
    if (m_mcc.empty())
        return false;
    std::strncpy(mcc, m_mcc.c_str(), DVKT_MCC_SIZE - 1);
    std::strncpy(mnc, m_mnc.c_str(), DVKT_MNC_SIZE - 1);
    return true;
}

void DeviceService::fillDeviceList(DVKT_DEVICE_LIST* list)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t n = std::min<size_t>(m_devices.size(), DVKT_MAX_DEVICES);
    list->count = static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) {
        DVKT_DEVICE_ENTRY& entry = list->devices[i];
        std::memset(&entry, 0, sizeof entry);
        std::strncpy(entry.name, m_devices[i].c_str(), DVKT_DEVICE_NAME_SIZE - 1);
    }
}

void DeviceService::copyCustomizeName(char* buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(buffer, 0, DVKT_CUSTOMIZE_NAME_SIZE);
    std::strncpy(buffer, m_customizeName.c_str(), DVKT_CUSTOMIZE_NAME_SIZE - 1);
}

bool DeviceService::isRegistered(int source, DVKT_EVENT_CALLBACK callback) const
{
    const auto& list = m_callbacks[source];
    return std::find(list.begin(), list.end(), callback) != list.end();
}

long DeviceService::registerCallback(int source, DVKT_EVENT_CALLBACK callback)
{
    if (!callback)
        return DVKT_ERR_INVALID_ARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (isRegistered(source, callback))
        return DVKT_ERR_ALREADY_REGISTERED;
    m_callbacks[source].push_back(callback);
    return DVKT_OK;
}

void DeviceService::unregisterCallback(int source, DVKT_EVENT_CALLBACK callback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto& list = m_callbacks[source];
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
    // A callback that unregisters itself from inside its own call must not
    // wait for that call to end.
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    m_changed.wait(lock, [&] { return m_running != callback; });
}

void DeviceService::raise(int source, int code)
{
    if (source != DVKT_SOURCE_DEV_INIT && source != DVKT_SOURCE_DEV_MGR)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        m_thread = std::thread(&DeviceService::run, this);
    m_queue.push_back({source, code});
    m_changed.notify_all();
}

void DeviceService::startDetection()
{
    loadDevicesFile();
    bool present;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        present = !m_devices.empty();
    }
    raise(DVKT_SOURCE_DEV_INIT, present ? DVKT_EVENT_DEV_DETECTED : DVKT_EVENT_DEV_DEVICE_INVALID);
}

void DeviceService::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    m_changed.wait(lock, [&] { return m_queue.empty() && !m_delivering; });
}

void DeviceService::reset()
{
    flush();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_customizeName.clear();
    m_mcc.clear();
    m_mnc.clear();
}

void DeviceService::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        const Event event = m_queue.front();
        m_queue.pop_front();
        m_delivering = true;
        deliver(event.source, event.code, lock);
        m_delivering = false;
        m_changed.notify_all();
    }
}

// Calls every callback of the source, one after the other, each outside the
// lock. A callback unregistered meanwhile is skipped.
void DeviceService::deliver(int source, int code, std::unique_lock<std::mutex>& lock)
{
    const std::vector<DVKT_EVENT_CALLBACK> callbacks = m_callbacks[source];
    for (DVKT_EVENT_CALLBACK callback : callbacks) {
        if (!isRegistered(source, callback))
            continue;
        m_running = callback;
        lock.unlock();
        callback(code, nullptr);
        lock.lock();
        m_running = nullptr;
        m_changed.notify_all();
    }
}

// The devices file: one "device=<model>" line per present device, an
// optional "customize=<name>" line and an optional "operator=<mcc><mnc>" line
// for the network the SIM is registered with; '#' starts a comment line.
// The file stands for the modem and its SIM: its devices and network replace
// the present ones (no operator line: no network). An operator line that is
// not an MCC and MNC is reported and read as no network, as is an empty one
// (silently).
void DeviceService::loadDevicesFile()
{
    const QString path = SdkPaths::devicesFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    std::vector<std::string> devices;
    std::string customize;
    bool haveCustomize = false;
    std::string mcc, mnc;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("device="))
            devices.push_back(line.mid(7).toStdString());
        else if (line.startsWith("customize=")) {
            customize = line.mid(10).toStdString();
            haveCustomize = true;
        } else if (line.startsWith("operator=")) {
            mcc.clear();
            mnc.clear();
            const std::string value = line.mid(9).trimmed().toStdString();
            if (!value.empty() && !splitOperator(value, &mcc, &mnc))
                qWarning("%s: %s: %s: the operator line \"%s\" is not a three-digit MCC followed by a two- or "
                         "three-digit MNC; no network is reported",
                         "src/sdk/DeviceService", "loadDevicesFile", qPrintable(path), line.constData());
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices = devices;
    if (haveCustomize)
        m_customizeName = customize;
    m_mcc = mcc;
    m_mnc = mnc;
}

}
