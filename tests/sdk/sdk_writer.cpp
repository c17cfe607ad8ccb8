// A second process for the settings-store tests.
//   sdk_writer get <section> <key>        prints the value; exit 1 when unknown
//   sdk_writer set <section> <key> <value>
//   sdk_writer many <prefix> <count>      writes <prefix><i> = v<i> in section "many"
//   sdk_writer loop                       writes loop/k<i> = v<i> until killed
#include "sdk.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

namespace {
const char16_t* u(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

long set(const QString& section, const QString& key, const QString& value)
{
    return DVKT_SetSettings(u(section), u(key), u(value));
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
        std::fputs(QString::fromUtf16(text).toUtf8().constData(), stdout);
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
