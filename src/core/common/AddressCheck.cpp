#include "AddressCheck.h"

#include "Log.h"

namespace {
bool tooLong(const QByteArray& address)
{
    return address.size() > AddressCheck::kMaxBytes;
}

bool optionLike(const QByteArray& address)
{
    return address.startsWith('-');
}
}

bool AddressCheck::passes(const QUrl& url)
{
    const QByteArray address = url.toEncoded();
    return !tooLong(address) && !optionLike(address);
}

bool AddressCheck::check(const QUrl& url, const char* source, const char* function)
{
    const QByteArray address = url.toEncoded();
    // The length first: an over-long address is never written to the log.
    if (tooLong(address)) {
        CLOG_WARNING(Log::browser, "%s: %s: address of %d bytes refused, longer than %d bytes", source, function,
                     int(address.size()), kMaxBytes);
        return false;
    }
    if (optionLike(address)) {
        CLOG_WARNING(Log::browser, "%s: %s: address %s refused, it would be read as an option", source, function,
                     address.constData());
        return false;
    }
    return true;
}
