/*
 * Gathers code proposals from two XML sources into one list without blanks or duplicates, in the
 * order they are first met. proposed asks the SDK for the customization name and the registered
 * network, opens the files and hands each to its parser; a source that cannot be had is skipped
 * and the other still counts. Both parsers stream through a QIODevice, and addCode does the
 * trimming and filtering for them.
 */
#include "UssdCodes.h"

#include "CommonUtils.h"
#include "sdk.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
const char kInstalled[] = "/usr/share/mobile-broadband-provider-info/serviceproviders.xml";

void addCode(QStringList* codes, const QString& code)
{
    const QString trimmed = code.trimmed();
    if (!trimmed.isEmpty() && !codes->contains(trimmed))
        codes->append(trimmed);
}

// One <provider>, read to its end: its balance codes when it lists the network.
QStringList readProvider(QXmlStreamReader& xml, const QString& mcc, const QString& mnc)
{
    // Codes are collected before it is known whether they apply, because a network-id may also
    // follow the balance codes; the choice is made at the end.
    QStringList codes;
    bool lists = false;
    bool inBalance = false;
    // The reader stands on the provider's start tag, so one element is open already, and its end
    // tag brings the depth to 0.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("balance-check"))
                inBalance = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const auto name = xml.name();
        // Both parts must match as text within one network-id, so an mnc of 01 does not match 1.
        // One match is enough, and later entries cannot undo it.
        if (name == QLatin1String("network-id"))
            lists = lists
                || (xml.attributes().value(QLatin1String("mcc")).trimmed() == mcc
                    && xml.attributes().value(QLatin1String("mnc")).trimmed() == mnc);
        else if (name == QLatin1String("balance-check"))
            inBalance = true;
        else if (name == QLatin1String("ussd") && inBalance) {
            addCode(&codes, xml.readElementText());
            // readElementText has already consumed the end tag of ussd. Without this step the
            // depth would still be 1 at the provider's end, and the loop would run on into the
            // next provider.
            --depth;
        }
    }
    return lists ? codes : QStringList();
}
}

QString UssdCodes::databasePath()
{
    const QString path = qEnvironmentVariable("CANOPY_PROVIDER_DATABASE");
    return path.isEmpty() ? QLatin1String(kInstalled) : path;
}

QStringList UssdCodes::fromDatabase(QIODevice* device, const QString& mcc, const QString& mnc)
{
    QStringList codes;
    QXmlStreamReader xml(device);
    // atEnd is also true after a parse error, so damaged XML ends the loop and the codes found
    // before it are kept.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("provider")) {
            for (const QString& code : readProvider(xml, mcc, mnc))
                addCode(&codes, code);
        }
    }
    return codes;
}

QStringList UssdCodes::fromCustomization(QIODevice* device, const QString& name)
{
    QStringList codes;
    QXmlStreamReader xml(device);
    bool ours = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("customize"))
            ours = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // An empty name must match nothing; otherwise a section without a name attribute would
        // compare equal to it.
        if (xml.name() == QLatin1String("customize"))
            ours = !name.isEmpty() && xml.attributes().value(QLatin1String("name")) == name;
        else if (ours && xml.name() == QLatin1String("code"))
            addCode(&codes, xml.readElementText());
    }
    return codes;
}

QStringList UssdCodes::proposed()
{
    QStringList codes;
    char customize[DVKT_CUSTOMIZE_NAME_SIZE] = {};
    QFile own(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/Ussd/Codes.xml"));
    // The conditions run in order, so the file is opened only when the device reports a name that
    // is not empty.
    if (DVKT_DevSrv_GetCustomizeName(customize) == DVKT_OK && customize[0] && own.open(QIODevice::ReadOnly))
        codes = fromCustomization(&own, QString::fromLatin1(customize));
    char mcc[DVKT_MCC_SIZE] = {};
    char mnc[DVKT_MNC_SIZE] = {};
    QFile database(databasePath());
    if (DVKT_DevSrv_GetRegisteredOperator(mcc, mnc) == DVKT_OK && database.open(QIODevice::ReadOnly)) {
        // Added one by one through addCode, so a code the customization has given already keeps
        // its earlier place.
        for (const QString& code : fromDatabase(&database, QLatin1String(mcc), QLatin1String(mnc)))
            addCode(&codes, code);
    }
    return codes;
}
