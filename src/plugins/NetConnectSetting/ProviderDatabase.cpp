#include "ProviderDatabase.h"

#include "Log.h"
#include "UserFileReader.h"

#include <QBuffer>
#include <QXmlStreamReader>

CLOG_CATEGORY(netConnectLog, "canopy.plugin.netconnectsetting")

namespace {
const char kSource[] = "src/plugins/NetConnectSetting/ProviderDatabase";
const char kInstalled[] = "/usr/share/mobile-broadband-provider-info/serviceproviders.xml";
// The installed database has some 400 KiB.
const qint64 kCap = 16 * 1024 * 1024;

// What one <provider> element says of the network asked for.
struct Provider {
    QString name;
    bool primary = false;
    bool listsNetwork = false;
    ProviderApn internet;  // apn empty while none was found
};

bool isNetwork(const QXmlStreamReader& xml, const QString& mcc, const QString& mnc)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    return attributes.value(QLatin1String("mcc")).trimmed() == mcc
        && attributes.value(QLatin1String("mnc")).trimmed() == mnc;
}

// One <apn>, read to its end: its value and, when it is for the internet,
// its user name and password.
void readApn(QXmlStreamReader& xml, Provider* provider)
{
    ProviderApn apn;
    apn.apn = xml.attributes().value(QLatin1String("value")).toString().trimmed();
    bool internet = false;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("usage")) {
            internet = internet || xml.attributes().value(QLatin1String("type")) == QLatin1String("internet");
            xml.skipCurrentElement();
        } else if (name == QLatin1String("username")) {
            apn.user = xml.readElementText().trimmed();
        } else if (name == QLatin1String("password")) {
            apn.password = xml.readElementText().trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (internet && !apn.apn.isEmpty() && provider->internet.apn.isEmpty())
        provider->internet = apn;
}

void readGsm(QXmlStreamReader& xml, const QString& mcc, const QString& mnc, Provider* provider)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("network-id")) {
            provider->listsNetwork = provider->listsNetwork || isNetwork(xml, mcc, mnc);
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("apn")) {
            readApn(xml, provider);
        } else {
            xml.skipCurrentElement();
        }
    }
}

Provider readProvider(QXmlStreamReader& xml, const QString& mcc, const QString& mnc)
{
    Provider provider;
    provider.primary = xml.attributes().value(QLatin1String("primary")) == QLatin1String("true");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name") && provider.name.isEmpty())
            provider.name = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("gsm"))
            readGsm(xml, mcc, mnc, &provider);
        else
            xml.skipCurrentElement();
    }
    provider.internet.provider = provider.name;
    return provider;
}
}

QString ProviderDatabase::path()
{
    const QString set = qEnvironmentVariable("CANOPY_PROVIDER_DATABASE");
    return set.isEmpty() ? QString::fromLatin1(kInstalled) : set;
}

// Providers sit in <country> elements under the root; they are found
// wherever they stand.
bool ProviderDatabase::read(QIODevice* device, const QString& mcc, const QString& mnc, ProviderApn* out)
{
    QXmlStreamReader xml(device);
    Provider first;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("provider"))
            continue;
        const Provider provider = readProvider(xml, mcc, mnc);
        if (!provider.listsNetwork || provider.internet.apn.isEmpty())
            continue;
        if (provider.primary) {
            *out = provider.internet;
            return true;
        }
        if (first.internet.apn.isEmpty())
            first = provider;
    }
    if (xml.hasError())
        CLOG_DEBUG(netConnectLog, "%s: %s: the database is not well-formed: %s", kSource, "read", CLOG_L8(xml.errorString()));
    if (first.internet.apn.isEmpty())
        return false;
    *out = first.internet;
    return true;
}

bool ProviderDatabase::find(const QString& path, const QString& mcc, const QString& mnc, ProviderApn* out)
{
    QByteArray content;
    QString why;
    if (sdk::UserFileReader::read(path, kCap, &content, &why) != sdk::UserFileReader::Read) {
        CLOG_DEBUG(netConnectLog, "%s: %s: %s is not read: %s", kSource, "find", CLOG_L8(path), CLOG_L8(why));
        return false;
    }
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, mcc, mnc, out);
}

bool ProviderDatabase::findForImsi(const QString& path, const QString& imsi, ProviderApn* out)
{
    if (imsi.size() < 6)
        return false;
    const QString mcc = imsi.left(3);
    return find(path, mcc, imsi.mid(3, 3), out) || find(path, mcc, imsi.mid(3, 2), out);
}
