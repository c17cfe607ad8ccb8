// The SDK's C calls for text messages and USSD.
#include "sdk.h"

#include "MessagingService.h"
#include "Utf16.h"

using sdk::MessagingService;

namespace {
bool isEmpty(const char16_t* text)
{
    // Text of nothing but white space counts as empty. The trimming is for this test only; the
    // callers convert the text again themselves.
    return !text || sdk::fromUtf16(text).trimmed().isEmpty();
}
}

extern "C" {

long DVKT_Sms_GetList(DVKT_SMS_INFO* infos, int32_t capacity, int32_t* count)
{
    // A null array is accepted only with a capacity of 0, which lets a caller ask for the count
    // alone.
    if (!count || capacity < 0 || (capacity > 0 && !infos))
        return DVKT_ERR_INVALID_ARG;
    *count = MessagingService::instance().list(infos, capacity);
    return DVKT_OK;
}

long DVKT_Sms_GetText(int32_t id, int field, char16_t** text)
{
    if (!text)
        return DVKT_ERR_INVALID_ARG;
    *text = nullptr;
    if (field != DVKT_SMS_NUMBER && field != DVKT_SMS_TEXT)
        return DVKT_ERR_INVALID_ARG;
    QString value;
    if (!MessagingService::instance().text(id, field, &value))
        return DVKT_ERR_NOT_FOUND;
    *text = sdk::newUtf16(value);
    return DVKT_OK;
}

long DVKT_Sms_Send(const char16_t* number, const char16_t* text, int32_t* ticket)
{
    if (isEmpty(number) || isEmpty(text) || !ticket)
        return DVKT_ERR_INVALID_ARG;
    int t = 0;
    // The number loses its outer spaces, but the message goes out exactly as written. The ticket
    // is written whatever the status is, and stays 0 unless the service sets it.
    const long status = MessagingService::instance().send(sdk::fromUtf16(number).trimmed(), sdk::fromUtf16(text), &t);
    *ticket = t;
    return status;
}

long DVKT_Sms_Delete(int32_t id, int32_t* ticket)
{
    if (!ticket)
        return DVKT_ERR_INVALID_ARG;
    int t = 0;
    // As with sending, the ticket is written even when the status is a failure.
    const long status = MessagingService::instance().remove(id, &t);
    *ticket = t;
    return status;
}

long DVKT_Sms_GetResult(int32_t ticket)
{
    return MessagingService::instance().result(ticket);
}

long DVKT_Ussd_GetStatus(DVKT_USSD_STATUS* status, char16_t** answer)
{
    if (!status || !answer)
        return DVKT_ERR_INVALID_ARG;
    // Taken as one copy, so the numbers and the answer belong to the same moment. The answer is a
    // new array even when it is empty, and the caller releases it after each successful call.
    sdk::UssdStatus ussd;
    MessagingService::instance().ussd(&ussd);
    status->state = ussd.state;
    status->pending = ussd.pending ? 1 : 0;
    status->error = ussd.error;
    *answer = sdk::newUtf16(ussd.answer);
    return DVKT_OK;
}

long DVKT_Ussd_Initiate(const char16_t* code)
{
    if (isEmpty(code))
        return DVKT_ERR_INVALID_ARG;
    // Outer spaces are dropped, so " *100# " is requested as "*100#".
    return MessagingService::instance().ussdRequest(MessagingService::UssdInitiate, sdk::fromUtf16(code).trimmed());
}

long DVKT_Ussd_Respond(const char16_t* answer)
{
    if (isEmpty(answer))
        return DVKT_ERR_INVALID_ARG;
    return MessagingService::instance().ussdRequest(MessagingService::UssdRespond, sdk::fromUtf16(answer).trimmed());
}

long DVKT_Ussd_Cancel(void)
{
    // Cancelling carries no text, hence the null string.
    return MessagingService::instance().ussdRequest(MessagingService::UssdCancel, QString());
}

}
