/*
 * Keeps a copy of the text messages, the USSD state and the outcome of each request, which callers
 * read under a mutex while the sources work on the event thread. Requests first post a follow of
 * the modem in use and then their own work; posted functions run in order, so the sources are made
 * before the work needs them. The sources answer through callbacks that store the news under the
 * mutex and then raise an event. A send or removal is known by its ticket, whose state result()
 * gives.
 */
#include "MessagingService.h"

#include "DeviceService.h"
#include "sdk_control.h"

namespace sdk {

// Never destroyed: the event thread's end still finds it.
MessagingService& MessagingService::instance()
{
    static MessagingService* service = new MessagingService;
    return *service;
}

// The sources die with the event thread, on it.
MessagingService::MessagingService()
{
    DeviceService::instance().atEventThreadExit([this] {
        // Dropped before the lock is taken: a callback made during their destruction could still
        // lock m_mutex, which is not recursive.
        m_pSms.reset();
        m_pUssd.reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.clear();
        m_ussd = UssdStatus();
    });
}

bool MessagingService::follow()
{
    DeviceService& devices = DeviceService::instance();
    if (!devices.fromModemManager())
        return false;
    // The sources know whether it is a modem they follow already (or
    // again, after the service came back).
    const std::string modem = devices.modemPath();
    const QString path = QString::fromStdString(modem);
    // Posted, not waited for: the event thread may be busy with a SIM that
    // checks a code, and the callers are on the GUI thread.
    devices.postToEventThread([this, path] {
        if (!m_pSms) {
            m_pSms = std::make_unique<SmsSource>(
                [this](const std::vector<SmsMessage>& messages) {
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_messages = messages;
                    }
                    // Raised once the lock is released, so a handler that calls list() at once
                    // does not block on m_mutex.
                    DeviceService::instance().raise(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_SMS_CHANGED);
                },
                [this](int ticket, long status) { done(ticket, status); });
            m_pUssd = std::make_unique<UssdSource>([this](const UssdStatus& status) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_ussd = status;
                }
                DeviceService::instance().raise(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_USSD_CHANGED);
            });
        }
        m_pSms->follow(path);
        m_pUssd->follow(path);
    });
    // An empty path has been posted as well, so the sources learn that no modem is in use although
    // the caller gets false.
    return !modem.empty();
}

int MessagingService::list(DVKT_SMS_INFO* infos, int capacity)
{
    // This call does not wait for the follow: it lists the copy as it stands, and news comes later
    // with DVKT_EVENT_SMS_CHANGED.
    follow();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < capacity && i < int(m_messages.size()); ++i) {
        const SmsMessage& message = m_messages[size_t(i)];
        infos[i].id = message.id;
        infos[i].state = message.state;
        infos[i].timestampMs = message.timestampMs;
    }
    // The full count, not the number filled in: with 5 messages and a capacity of 3, three entries
    // are written and 5 is returned.
    return int(m_messages.size());
}

bool MessagingService::text(int id, int field, QString* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SmsMessage& message : m_messages) {
        if (message.id == id) {
            *out = field == DVKT_SMS_NUMBER ? message.number : message.text;
            return true;
        }
    }
    return false;
}

int MessagingService::newTicket()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int ticket = m_nNextTicket++;
    // Pending from the start, so result() knows the ticket before the event thread has touched the
    // request.
    m_results[ticket] = DVKT_ERR_PENDING;
    return ticket;
}

void MessagingService::done(int ticket, long status)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results[ticket] = status;
    }
    DeviceService::instance().raise(DVKT_SOURCE_DEV_MGR, DVKT_EVENT_SMS_DONE);
}

long MessagingService::send(const QString& number, const QString& body, int* ticket)
{
    if (!follow())
        return DVKT_ERR_NOT_FOUND;
    const int t = newTicket();
    *ticket = t;
    // The ticket is handed out before the post, so the caller's variable is set even if
    // DVKT_EVENT_SMS_DONE is raised before this method returns.
    DeviceService::instance().postToEventThread([this, t, number, body] {
        if (m_pSms)
            m_pSms->send(t, number, body);
    });
    return DVKT_OK;
}

long MessagingService::remove(int id, int* ticket)
{
    if (!follow())
        return DVKT_ERR_NOT_FOUND;
    const int t = newTicket();
    *ticket = t;
    DeviceService::instance().postToEventThread([this, t, id] {
        if (m_pSms)
            m_pSms->remove(t, id);
    });
    return DVKT_OK;
}

long MessagingService::result(int ticket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_results.find(ticket);
    return it == m_results.end() ? DVKT_ERR_NOT_FOUND : it->second;
}

void MessagingService::ussd(UssdStatus* status)
{
    follow();
    std::lock_guard<std::mutex> lock(m_mutex);
    *status = m_ussd;
}

long MessagingService::ussdRequest(int what, const QString& text)
{
    if (!follow())
        return DVKT_ERR_NOT_FOUND;
    DeviceService::instance().postToEventThread([this, what, text] {
        if (!m_pUssd)
            return;
        if (what == UssdInitiate)
            m_pUssd->initiate(text);
        else if (what == UssdRespond)
            m_pUssd->respond(text);
        else
            m_pUssd->cancel();
    });
    // Says only that the request was posted; what becomes of it shows in the status that ussd()
    // copies out.
    return DVKT_OK;
}

}
