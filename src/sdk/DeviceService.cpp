#include "DeviceService.h"

#include "DeviceText.h"
#include "EventThread.h"
#include "LogCategories.h"
#include "ModemManagerSource.h"
#include "SdkPaths.h"
#include "SimUnlock.h"
#include "UserFileReader.h"
#include "sdk_control.h"

#include <QBuffer>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/DeviceService";

// A device text as the SDK keeps it: cleaned, and short enough for the
// buffers it is handed out in (their last byte ends the text).
std::string deviceName(const QByteArray& local8Bit)
{
    return DeviceText::cleanLocal8Bit(local8Bit, DVKT_DEVICE_NAME_SIZE - 1).toStdString();
}

std::string customizeName(const QByteArray& local8Bit)
{
    return DeviceText::cleanLocal8Bit(local8Bit, DVKT_CUSTOMIZE_NAME_SIZE - 1).toStdString();
}
}

DeviceService& DeviceService::instance()
{
    static DeviceService service;
    return service;
}

DeviceService::DeviceService()
{
    forgetStatus();
}

DeviceService::~DeviceService()
{
    stopEventThread();
}

// The thread's loop needs the Qt application: it starts with the first event
// while there is one, and ends as the application goes, taking the D-Bus
// connection with it. While it is being stopped, its last work (a
// ModemManager signal it still delivers) may raise events: they start no
// new thread and are dropped with the rest of the queue.
EventThread* DeviceService::eventThread()
{
    if (!m_pThread && !m_bStopping && QCoreApplication::instance()) {
        m_pThread = new EventThread([this] { threadEnds(); });
        m_pThread->start();
        qAddPostRoutine(&DeviceService::stopEventThread);
    }
    return m_pThread;
}

void DeviceService::stopEventThread()
{
    DeviceService& self = instance();
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(self.m_mutex);
        thread = self.m_pThread;
        self.m_pThread = nullptr;
        self.m_bStopping = thread != nullptr;
    }
    delete thread;
    std::lock_guard<std::mutex> lock(self.m_mutex);
    self.m_bStopping = false;
    self.m_source = Source::Undecided;
    self.m_queue.clear();
    self.m_nDetecting = 0;
    self.m_changed.notify_all();
}

bool DeviceService::onEventThread() const
{
    return m_pThread && m_pThread->isCurrent();
}

void DeviceService::setDevices(const std::vector<std::string>& names)
{
    std::vector<std::string> devices;
    for (const std::string& name : names)
        devices.push_back(deviceName(QByteArray::fromStdString(name)));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices = devices;
    m_info[DVKT_INFO_MODEL] = devices.empty() ? QString() : QString::fromLocal8Bit(devices.front().c_str());
}

void DeviceService::setCustomizeName(const std::string& name)
{
    const std::string cleaned = customizeName(QByteArray::fromStdString(name));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_customizeName = cleaned;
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

bool DeviceService::copyImsi(char* imsi)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(imsi, 0, DVKT_IMSI_SIZE);
    std::strncpy(imsi, m_imsi.c_str(), DVKT_IMSI_SIZE - 1);
    return !m_imsi.empty();
}

void DeviceService::forgetStatus()
{
    m_status = ModemFacts().status();
    for (QString& fact : m_info)
        fact.clear();
}

void DeviceService::copyStatus(DVKT_DEVICE_STATUS* status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *status = m_status;
}

bool DeviceService::info(int field, QString* text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *text = field >= 0 && field < int(m_info.size()) ? m_info[size_t(field)] : QString();
    return !text->isEmpty();
}

long DeviceService::unlock(const char* method, QStringList& codes)
{
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = m_pThread;
    }
    long status = DVKT_ERR_NOT_FOUND;
    if (thread) {
        thread->call([&] {
            if (m_source == Source::ModemManager && m_pModems)
                status = m_pModems->unlock(method, codes);
        });
    }
    SimUnlock::wipe(codes);
    return status;
}

std::string DeviceService::modemPath()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modemPath;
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
    if (onEventThread())
        return;
    m_changed.wait(lock, [&] { return m_running != callback; });
}

void DeviceService::raise(int source, int code)
{
    if (source != DVKT_SOURCE_DEV_INIT && source != DVKT_SOURCE_DEV_MGR)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    EventThread* thread = eventThread();
    if (!thread) {
        if (!m_bWarnedNoApp && !m_bStopping)
            qCWarning(Log::sdk, "%s: %s: device events need a Qt application object; without one they are not delivered",
                     kSource, "raise");
        m_bWarnedNoApp = m_bWarnedNoApp || !m_bStopping;
        return;
    }
    m_queue.push_back({source, code});
    thread->post([this] { drain(); });
}

// The source is chosen by the first detection. The devices file is read
// before this returns; ModemManager's modems are reported once known.
void DeviceService::startDetection()
{
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = eventThread();
        if (thread)
            ++m_nDetecting;
    }
    if (thread)
        thread->call([this] { detect(); });
    else
        detect();
}

void DeviceService::detect()
{
    if (m_source == Source::Undecided)
        chooseSource();
    if (m_source == Source::ModemManager) {
        m_pModems->detect([this] { detectionDone(); });
        return;
    }
    loadDevicesFile();
    bool present;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        present = !m_devices.empty();
    }
    raise(DVKT_SOURCE_DEV_INIT, present ? DVKT_EVENT_DEV_DETECTED : DVKT_EVENT_DEV_DEVICE_INVALID);
    detectionDone();
}

void DeviceService::detectionDone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nDetecting > 0)
        --m_nDetecting;
    m_changed.notify_all();
}

// CANOPY_DEVICE_SOURCE: "file" or "modemmanager" forces that source; unset,
// empty or "auto" takes ModemManager when it is on the system bus (running,
// or started on demand there). Without an event thread (no Qt application)
// the D-Bus connection cannot be kept, so the file serves.
void DeviceService::chooseSource()
{
    const QByteArray wanted = qgetenv("CANOPY_DEVICE_SOURCE").trimmed().toLower();
    const bool forced = wanted == "modemmanager";
    if (!forced && !wanted.isEmpty() && wanted != "auto" && wanted != "file")
        qCWarning(Log::sdk, "%s: %s: CANOPY_DEVICE_SOURCE=%s is none of modemmanager, file and auto; choosing by the system bus",
                 kSource, "chooseSource", wanted.constData());
    m_source = Source::File;
    m_bModemManager = false;
    const auto useFile = [](const char* reason) {
        qCInfo(Log::modem, "%s: %s: the devices come from the devices file %s (%s)", kSource, "chooseSource",
              qPrintable(SdkPaths::devicesFile()), reason);
    };
    if (wanted == "file" || !onEventThread()) {
        useFile(wanted == "file" ? "CANOPY_DEVICE_SOURCE=file" : "no Qt application");
        return;
    }
    auto modems = std::make_unique<ModemManagerSource>(
        [this](const std::vector<Modem>& list, int source, int code) { takeModems(list, source, code); });
    const bool present = modems->isServicePresent();
    if (!present && !forced) {
        useFile(modems->isConnected() ? "ModemManager is not on the system bus" : "no system bus");
        return;
    }
    m_source = Source::ModemManager;
    m_pModems = std::move(modems);
    m_bModemManager = true;
    qCInfo(Log::modem, "%s: %s: the devices come from ModemManager on the system bus%s", kSource, "chooseSource",
          forced ? " (CANOPY_DEVICE_SOURCE=modemmanager)" : "");
    if (!m_pModems->isConnected())
        qCWarning(Log::modem, "%s: %s: the system bus cannot be reached, so no modems are reported", kSource, "chooseSource");
    else if (!present)
        qCWarning(Log::modem, "%s: %s: ModemManager is not on the system bus; its modems appear when it starts", kSource,
                 "chooseSource");
}

// The devices are the modems in the order they arrived, named by their
// model as local 8-bit text; the network and the IMSI are those of the
// first modem that has one; the status and the facts are the first modem's.
void DeviceService::takeModems(const std::vector<Modem>& modems, int source, int code)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.clear();
        m_mcc.clear();
        m_mnc.clear();
        m_imsi.clear();
        forgetStatus();
        if (!modems.empty())
            takeFacts(modems.front());
        m_modemPath = modems.empty() ? std::string() : modems.front().path.toStdString();
        for (const Modem& modem : modems) {
            m_devices.push_back(DeviceText::toLocal8Bit(modem.model, DVKT_DEVICE_NAME_SIZE - 1).toStdString());
            if (m_mcc.empty())
                splitOperator(modem.operatorCode.toStdString(), &m_mcc, &m_mnc);
            const std::string imsi = modem.imsi.toStdString();
            const bool digits = std::all_of(imsi.begin(), imsi.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (m_imsi.empty() && digits && imsi.size() < DVKT_IMSI_SIZE)
                m_imsi = imsi;
        }
    }
    raise(source, code);
}

void DeviceService::takeFacts(const Modem& modem)
{
    m_status = modem.facts.status();
    for (int field = DVKT_INFO_MANUFACTURER; field <= DVKT_INFO_OWN_NUMBER; ++field)
        m_info[size_t(field)] = DeviceText::clean(modem.facts.info(field));
    m_info[DVKT_INFO_MODEL] = DeviceText::clean(modem.model);
    m_info[DVKT_INFO_IMSI] = DeviceText::clean(modem.imsi);
}

void DeviceService::threadEnds()
{
    m_pModems.reset();
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        hooks = m_exitHooks;
    }
    for (const auto& hook : hooks)
        hook();
}

bool DeviceService::callOnEventThread(const std::function<void()>& fn)
{
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = eventThread();
    }
    if (thread)
        thread->call(fn);
    return thread != nullptr;
}

bool DeviceService::postToEventThread(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EventThread* thread = eventThread();
    if (thread)
        thread->post(std::move(fn));
    return thread != nullptr;
}

void DeviceService::atEventThreadExit(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exitHooks.push_back(std::move(fn));
}

void DeviceService::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (onEventThread())
        return;
    m_changed.wait(lock, [&] { return m_queue.empty() && !m_delivering && m_nDetecting == 0; });
}

// ModemManager's connection is dropped too, so the next detection chooses
// the source again.
void DeviceService::reset()
{
    flush();
    EventThread* thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = m_pThread;
    }
    const auto forget = [this] {
        m_pModems.reset();
        m_source = Source::Undecided;
        m_bModemManager = false;
    };
    if (thread)
        thread->call(forget);
    else
        forget();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_customizeName.clear();
    m_mcc.clear();
    m_mnc.clear();
    m_imsi.clear();
    m_modemPath.clear();
    forgetStatus();
}

// Delivers what is queued, in order.
void DeviceService::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.empty()) {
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

namespace {
// A few lines by nature; a larger file is not read.
const qint64 kDevicesFileCap = 64 * 1024;

// The devices file's content in the buffer, opened for reading lines; false
// when there is no file, or it is not read (UserFileReader), which is
// reported.
bool openDevicesFile(const QString& path, QBuffer* buffer)
{
    QByteArray content;
    QString why;
    const UserFileReader::Status status = UserFileReader::read(path, kDevicesFileCap, &content, &why);
    if (status == UserFileReader::Refused)
        qCWarning(Log::storage, "%s: %s: the devices file %s is not read: %s; it counts as no devices file", kSource,
                 "loadDevicesFile", qPrintable(path), qPrintable(why));
    if (status != UserFileReader::Read)
        return false;
    buffer->setData(content);
    return buffer->open(QIODevice::ReadOnly | QIODevice::Text);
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
    QBuffer file;
    if (!openDevicesFile(path, &file))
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
            devices.push_back(deviceName(line.mid(7)));
        else if (line.startsWith("customize=")) {
            customize = customizeName(line.mid(10));
            haveCustomize = true;
        } else if (line.startsWith("operator=")) {
            mcc.clear();
            mnc.clear();
            const std::string value = line.mid(9).trimmed().toStdString();
            if (!value.empty() && !splitOperator(value, &mcc, &mnc))
                qCWarning(Log::sdk, "%s: %s: %s: the operator line \"%s\" is not a three-digit MCC followed by a two- or "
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
    // The file tells no more of the device than its model.
    forgetStatus();
    if (!devices.empty())
        m_info[DVKT_INFO_MODEL] = QString::fromLocal8Bit(devices.front().c_str());
}

}
