// The SDK's messaging side: the text messages and the USSD session of the
// device in use. With ModemManager's modems the work is done by SmsSource
// and UssdSource on the SDK's event thread, following the modem in use;
// with the devices file there is no modem and nothing to send. Changes are
// raised on the DevMgr source (DVKT_EVENT_SMS_CHANGED, DVKT_EVENT_SMS_DONE,
// DVKT_EVENT_USSD_CHANGED); the requests never wait for the modem.
#ifndef CANOPY_SDK_MESSAGINGSERVICE_H
#define CANOPY_SDK_MESSAGINGSERVICE_H

#include "SmsSource.h"
#include "UssdSource.h"
#include "sdk.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class MessagingService {
public:
    static MessagingService& instance();

    int list(DVKT_SMS_INFO* infos, int capacity);
    bool text(int id, int field, QString* out);
    long send(const QString& number, const QString& body, int* ticket);
    long remove(int id, int* ticket);
    long result(int ticket);

    void ussd(UssdStatus* status);
    long ussdRequest(int what, const QString& text);

    enum { UssdInitiate, UssdRespond, UssdCancel };

private:
    MessagingService();
    // The sources, made on the event thread on first use, follow the modem
    // in use; false without ModemManager's modems.
    bool follow();
    int newTicket();
    void done(int ticket, long status);

    std::mutex m_mutex;
    std::vector<SmsMessage> m_messages;
    std::map<int, long> m_results;
    int m_nNextTicket = 1;
    UssdStatus m_ussd;
    // Used on the event thread only.
    std::unique_ptr<SmsSource> m_pSms;
    std::unique_ptr<UssdSource> m_pUssd;
};

}

#endif
