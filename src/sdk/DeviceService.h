// The SDK's device side: the present devices, the operator customization name,
// the network and the SIM, and the two event sources, whose callbacks run on
// the SDK's event thread. The devices come from ModemManager when it is on
// the system bus, else from the devices file; CANOPY_DEVICE_SOURCE
// (modemmanager, file or auto) forces either.
#ifndef CANOPY_SDK_DEVICESERVICE_H
#define CANOPY_SDK_DEVICESERVICE_H

#include "sdk.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class EventThread;
class ModemManagerSource;
struct Modem;

class DeviceService {
public:
    static DeviceService& instance();

    void setDevices(const std::vector<std::string>& names);
    void setCustomizeName(const std::string& name);
    // "<mcc><mnc>" as in the devices file, or empty for no network; false
    // (and nothing changed) for any other text.
    bool setOperator(const std::string& mccMnc);
    void fillDeviceList(DVKT_DEVICE_LIST* list);
    void copyCustomizeName(char* buffer);
    // False, with both buffers emptied, when no network is known.
    bool copyOperator(char* mcc, char* mnc);
    // False, with the buffer emptied, while no IMSI is known.
    bool copyImsi(char* imsi);
    // Whether the devices come from ModemManager (else from the devices file).
    bool fromModemManager() const { return m_bModemManager; }
    // The ModemManager object path of the modem in use, empty for none.
    std::string modemPath();
    // The status and the facts of the device in use (the first present one).
    void copyStatus(DVKT_DEVICE_STATUS* status);
    // False while the device does not tell the fact (DVKT_INFO_...).
    bool info(int field, QString* text);
    // ModemManagerSource::unlock on the event thread; DVKT_ERR_NOT_FOUND
    // without ModemManager. The codes are overwritten.
    long unlock(const char* method, QStringList& codes);

    long registerCallback(int source, DVKT_EVENT_CALLBACK callback);
    void unregisterCallback(int source, DVKT_EVENT_CALLBACK callback);

    void raise(int source, int code);
    void startDetection();
    void flush();
    // Runs fn on the event thread, started if need be, and returns once it
    // has run; false, without running it, when there is no thread (no Qt
    // application). Objects made there belong to the thread.
    bool callOnEventThread(const std::function<void()>& fn);
    // Runs fn on the event thread later; false when there is none.
    bool postToEventThread(std::function<void()> fn);
    // fn runs on the event thread as it ends, so that the objects made
    // there die there.
    void atEventThreadExit(std::function<void()> fn);
    void reset();

private:
    enum class Source { Undecided, File, ModemManager };

    DeviceService();
    ~DeviceService();
    EventThread* eventThread();
    void threadEnds();
    static void stopEventThread();
    void drain();
    void deliver(int source, int code, std::unique_lock<std::mutex>& lock);
    void detect();
    void chooseSource();
    void detectionDone();
    void takeModems(const std::vector<Modem>& modems, int source, int code);
    void loadDevicesFile();
    bool isRegistered(int source, DVKT_EVENT_CALLBACK callback) const;
    bool onEventThread() const;
    // Both under the lock.
    void forgetStatus();
    void takeFacts(const Modem& modem);
    static bool splitOperator(const std::string& mccMnc, std::string* mcc, std::string* mnc);

    struct Event {
        int source;
        int code;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_devices;
    std::string m_customizeName;
    std::string m_mcc;  // empty while no network is known
    std::string m_mnc;
    std::string m_imsi;  // empty while no IMSI is known
    std::string m_modemPath;  // the first modem's object path
    std::atomic<bool> m_bModemManager{false};
    DVKT_DEVICE_STATUS m_status;
    // The device in use's facts by DVKT_INFO_... number, cleaned; empty while unknown.
    std::array<QString, DVKT_INFO_OWN_NUMBER + 1> m_info;
    std::vector<DVKT_EVENT_CALLBACK> m_callbacks[2];
    std::deque<Event> m_queue;
    DVKT_EVENT_CALLBACK m_running = nullptr;  // the callback being called now
    bool m_delivering = false;
    int m_nDetecting = 0;  // detections whose event is not queued yet
    bool m_bWarnedNoApp = false;
    bool m_bStopping = false;  // the event thread is being stopped
    // Started with the first event while a Qt application exists; ended
    // when the application goes.
    EventThread* m_pThread = nullptr;

    // Used on the event thread only.
    Source m_source = Source::Undecided;
    std::unique_ptr<ModemManagerSource> m_pModems;
    std::vector<std::function<void()>> m_exitHooks;  // under m_mutex
};

}

#endif
