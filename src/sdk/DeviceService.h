// The SDK's device side: the present devices, the operator customization name
// and the two event sources, whose callbacks run on an event thread of the
// service's own.
#ifndef CANOPY_SDK_DEVICESERVICE_H
#define CANOPY_SDK_DEVICESERVICE_H

#include "sdk.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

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

    long registerCallback(int source, DVKT_EVENT_CALLBACK callback);
    void unregisterCallback(int source, DVKT_EVENT_CALLBACK callback);

    void raise(int source, int code);
    void startDetection();
    void flush();
    void reset();

private:
    DeviceService() = default;
    ~DeviceService();
    void run();
    void deliver(int source, int code, std::unique_lock<std::mutex>& lock);
    void loadDevicesFile();
    bool isRegistered(int source, DVKT_EVENT_CALLBACK callback) const;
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
    std::vector<DVKT_EVENT_CALLBACK> m_callbacks[2];
    std::deque<Event> m_queue;
    DVKT_EVENT_CALLBACK m_running = nullptr;  // the callback being called now
    bool m_delivering = false;
    bool m_stop = false;
    std::thread m_thread;
};

}

#endif
