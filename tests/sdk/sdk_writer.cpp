// A second process for the settings-store tests.
//   sdk_writer get <section> <key>        prints the value; exit 1 when unknown
//   sdk_writer gethex <section> <key>     the same with every text as UTF-16 code
//                                         units in hex, four digits each
//   sdk_writer set <section> <key> <value>
//   sdk_writer many <prefix> <count>      writes <prefix><i> = v<i> in section "many"
//   sdk_writer loop                       writes loop/k<i> = v<i> until killed
//   sdk_writer hold                       holds the store's lock, prints "locked",
//                                         until killed or its input ends
//   sdk_writer limit <bytes> <section> <key> <length>
//                                         under a file-size limit (SIGXFSZ ignored),
//                                         writes a value of <length> characters
//   sdk_writer die <bytes> <section> <key> <length>
//                                         the same, but the limit's signal kills it
//                                         inside the write, with the lock held
//   sdk_writer devices                    looks for devices, prints their names,
//                                         one a line
#include "SdkText.h"
#include "sdk.h"
#include "sdk_control.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {
const char16_t* u(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

long set(const QString& section, const QString& key, const QString& value)
{
    return DVKT_SetSettings(u(section), u(key), u(value));
}

QString fromHex(const QString& hex)
{
    QString out;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(ushort(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

// Writes a value of `length` characters under a file-size limit of `bytes`.
long setUnderLimit(const QStringList& a)
{
    const rlimit limit{rlim_t(a[2].toLongLong()), rlim_t(a[2].toLongLong())};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    return set(a[3], a[4], QString(a[5].toInt(), QLatin1Char('x'))) == 0 ? 0 : 1;
}

QByteArray toHex(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return out;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString cmd = a.value(1);
    if (cmd == QLatin1String("get") && a.size() == 4) {
        char16_t* text = nullptr;
        if (DVKT_GetSettings(u(a[2]), u(a[3]), &text) != 0)
            return 1;
        std::fputs(fromSdkText(text).toUtf8().constData(), stdout);
        delete[] text;
        return 0;
    }
    if (cmd == QLatin1String("gethex") && a.size() == 4) {
        char16_t* text = nullptr;
        if (DVKT_GetSettings(u(fromHex(a[2])), u(fromHex(a[3])), &text) != 0)
            return 1;
        std::fputs(toHex(fromSdkText(text)).constData(), stdout);
        delete[] text;
        return 0;
    }
    if (cmd == QLatin1String("set") && a.size() == 5)
        return set(a[2], a[3], a[4]) == 0 ? 0 : 1;
    if (cmd == QLatin1String("many") && a.size() == 4) {
        const int n = a[3].toInt();
        for (int i = 0; i < n; ++i) {
            if (set(QStringLiteral("many"), a[2] + QString::number(i), QStringLiteral("v%1").arg(i)) != 0)
                return 1;
        }
        return 0;
    }
    if (cmd == QLatin1String("hold")) {
        char16_t* dir = nullptr;
        DVKT_GetUserDataDirectory(&dir);
        QLockFile lock(fromSdkText(dir) + QStringLiteral("settings.ini.lock"));
        delete[] dir;
        if (!lock.lock())
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (cmd == QLatin1String("limit") && a.size() == 6) {
        std::signal(SIGXFSZ, SIG_IGN);
        return int(setUnderLimit(a));
    }
    if (cmd == QLatin1String("die") && a.size() == 6) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        return int(setUnderLimit(a));
    }
    if (cmd == QLatin1String("devices")) {
        DVKT_Control_StartDetection();
        DVKT_Control_FlushEvents();
        DVKT_DEVICE_LIST list{};
        if (DVKT_DevSrv_GetAvailableDeviceList(&list) != 0)
            return 1;
        for (uint32_t i = 0; i < list.count; ++i)
            std::puts(list.devices[i].name);
        return 0;
    }
    if (cmd == QLatin1String("loop")) {
        for (int i = 0;; ++i) {
            set(QStringLiteral("loop"), QStringLiteral("k%1").arg(i), QStringLiteral("v%1").arg(i));
            if (i == 20) {
                std::puts("writing");
                std::fflush(stdout);
            }
        }
    }
    return 2;
}
