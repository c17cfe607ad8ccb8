#include "SimUnlock.h"

#include "LogCategories.h"
#include "sdk.h"

#include <QDBusMessage>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/SimUnlock";
const char kService[] = "org.freedesktop.ModemManager1";
const char kSim[] = "org.freedesktop.ModemManager1.Sim";
// A SIM may take several seconds to check a code.
const int kUnlockWaitMs = 20000;
}

long SimUnlock::send(QDBusConnection& bus, const QString& simPath, const char* method, QStringList& codes)
{
    QString errorName;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), simPath, QLatin1String(kSim),
                                                           QLatin1String(method));
        for (const QString& code : qAsConst(codes))
            call << code;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kUnlockWaitMs);
        if (reply.type() == QDBusMessage::ErrorMessage)
            errorName = reply.errorName();
    }
    // The message and its copies of the codes are gone: the texts are ours alone.
    wipe(codes);
    if (errorName.isEmpty())
        return DVKT_OK;
    qCWarning(Log::modem, "%s: %s: the SIM %s refused %s: %s", kSource, "send", qPrintable(simPath), method,
             qPrintable(errorName));
    return statusOf(errorName);
}

void SimUnlock::wipe(QStringList& codes)
{
    for (QString& code : codes)
        code.fill(QLatin1Char('\0'));
    codes.clear();
}

// The SIM said the code is wrong, or that it now wants the PUK (the PIN was
// wrong for the last time), or that the PUK's tries are used up.
long SimUnlock::statusOf(const QString& errorName)
{
    static const char* const kWrong[] = {"MobileEquipment.IncorrectPassword", "MobileEquipment.SimPuk",
                                         "MobileEquipment.SimPin", "MobileEquipment.SimWrong"};
    for (const char* wrong : kWrong) {
        if (errorName.endsWith(QLatin1String(wrong)))
            return DVKT_ERR_WRONG_CODE;
    }
    return DVKT_ERR_FAILED;
}

}
