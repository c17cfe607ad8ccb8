#include "OperatorListConverter.h"

#include "TextCodec.h"

#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {
bool isDefaultLanguage(const QXmlStreamReader& reader)
{
    const auto lang = reader.attributes().value(QLatin1String("xml:lang"));
    return lang.isEmpty() || lang.startsWith(QLatin1String("en"), Qt::CaseInsensitive);
}

QString attribute(const QXmlStreamReader& reader, const char* name)
{
    return reader.attributes().value(QLatin1String(name)).toString().trimmed();
}

QString pairKey(const QString& mcc, const QString& mnc)
{
    return mcc + QLatin1Char('/') + mnc;
}

bool isMcc(const QString& mcc)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{3}$"));
    return pattern.match(mcc).hasMatch();
}

bool isMnc(const QString& mnc)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2,3}$"));
    return pattern.match(mnc).hasMatch();
}

// Qt's country for each lower-case ISO 3166 code it has a locale for.
const QHash<QString, QLocale::Country>& countriesByCode()
{
    static const QHash<QString, QLocale::Country> table = [] {
        QHash<QString, QLocale::Country> codes;
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
        for (const QLocale& locale : locales) {
            const QString code = locale.name().section(QLatin1Char('_'), 1, 1).toLower();
            if (code.size() == 2 && locale.country() != QLocale::AnyCountry)
                codes.insert(code, locale.country());
        }
        return codes;
    }();
    return table;
}

QString countryName(const QString& code, const QString& databaseName)
{
    const auto it = countriesByCode().constFind(code.toLower());
    if (it != countriesByCode().constEnd())
        return QLocale::countryToString(*it);
    return databaseName.isEmpty() ? code.toUpper() : databaseName;
}

QString longest(const QStringList& names, const QString& fallback)
{
    QString result = fallback;
    for (const QString& name : names) {
        if (name.size() > result.size())
            result = name;
    }
    return result;
}
}

bool OperatorListConverter::readDatabase(QIODevice* device)
{
    QXmlStreamReader reader(device);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("serviceproviders"))
        return fail(reader.hasError() ? reader.errorString() : QStringLiteral("not a provider database"));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("country"))
            readCountry(reader);
        else
            reader.skipCurrentElement();
    }
    if (reader.hasError())
        return fail(QStringLiteral("%1 at line %2, column %3")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
    if (m_networks.isEmpty())
        return fail(QStringLiteral("the database lists no network ids"));
    return true;
}

void OperatorListConverter::readCountry(QXmlStreamReader& reader)
{
    const int index = m_countries.size();
    const QString code = attribute(reader, "code").toLower();
    m_countries.append({code, QString()});
    QString databaseName;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("name")) {
            const bool usable = databaseName.isEmpty() && isDefaultLanguage(reader);
            const QString text = reader.readElementText().trimmed();
            if (usable)
                databaseName = text;
        } else if (reader.name() == QLatin1String("provider")) {
            readProvider(reader, index);
        } else {
            reader.skipCurrentElement();
        }
    }
    m_countries[index].name = countryName(code, databaseName);
}

void OperatorListConverter::readProvider(QXmlStreamReader& reader, int country)
{
    Provider provider;
    provider.primary = attribute(reader, "primary") == QLatin1String("true");
    QVector<QPair<QString, QString>> ids;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("name")) {
            QStringList& names = isDefaultLanguage(reader) ? provider.names : provider.otherNames;
            names << reader.readElementText().trimmed();
        } else if (reader.name() == QLatin1String("gsm")) {
            readGsm(reader, ids);
        } else {
            reader.skipCurrentElement();
        }
    }
    const QString shortName = provider.names.value(0, provider.otherNames.value(0));
    const QString fullName = longest(provider.names, shortName);
    for (const auto& id : qAsConst(ids)) {
        ++m_networkIds;
        if (isMcc(id.first) && isMnc(id.second))
            addNetwork({id.first, id.second, shortName, fullName, provider.primary, country});
        else
            ++m_skipped;
    }
}

void OperatorListConverter::readGsm(QXmlStreamReader& reader, QVector<QPair<QString, QString>>& ids)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("network-id"))
            ids.append({attribute(reader, "mcc"), attribute(reader, "mnc")});
        reader.skipCurrentElement();
    }
}

void OperatorListConverter::addNetwork(const Network& network)
{
    m_mccCountries[network.mcc].append(network.country);
    const QString key = pairKey(network.mcc, network.mnc);
    const auto it = m_pairIndex.constFind(key);
    if (it == m_pairIndex.constEnd()) {
        m_pairIndex.insert(key, m_networks.size());
        m_networks.append(network);
    } else if (network.primary && !m_networks[*it].primary) {
        m_networks[*it] = network;
    }
}

bool OperatorListConverter::readLangIds(QIODevice* device)
{
    QTextStream in(device);
    TextCodec::useUtf8(in);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() != 3)
            return fail(QStringLiteral("language ids, line %1: expected \"mcc mnc id\"").arg(lineNumber));
        const QString key = pairKey(fields[0], fields[1]);
        if (!m_pairIndex.contains(key))
            return fail(QStringLiteral("language ids, line %1: %2 %3 is not in the database")
                            .arg(lineNumber)
                            .arg(fields[0], fields[1]));
        m_langIds.insert(key, fields[2]);
    }
    return true;
}

QString OperatorListConverter::mccOnlyName(const QString& mcc) const
{
    QHash<int, int> counts;
    for (int country : m_mccCountries.value(mcc))
        ++counts[country];
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (best < 0 || it.value() > counts.value(best) || (it.value() == counts.value(best) && it.key() < best))
            best = it.key();
    }
    return best < 0 ? QString() : m_countries[best].name;
}

bool OperatorListConverter::write(QIODevice* device)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral(" Generated at build time from the provider database (serviceproviders.xml of "
                                    "mobile-broadband-provider-info); do not edit. "));
    xml.writeStartElement(QStringLiteral("OperatorList"));
    for (int country = 0; country < m_countries.size(); ++country) {
        xml.writeStartElement(QStringLiteral("MccMnc"));
        xml.writeStartElement(QStringLiteral("Region"));
        xml.writeAttribute(QStringLiteral("descr"), m_countries[country].name);
        for (const Network& network : m_networks) {
            if (network.country != country)
                continue;
            xml.writeEmptyElement(QStringLiteral("Item"));
            xml.writeAttribute(QStringLiteral("mcc"), network.mcc);
            xml.writeAttribute(QStringLiteral("mnc"), network.mnc);
            xml.writeAttribute(QStringLiteral("shortdescr"), network.shortName);
            xml.writeAttribute(QStringLiteral("fulldescr"), network.fullName);
            const QString langId = m_langIds.value(pairKey(network.mcc, network.mnc));
            if (!langId.isEmpty())
                xml.writeAttribute(QStringLiteral("langid"), langId);
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("MccOnly"));
    QStringList mccs = m_mccCountries.keys();
    std::sort(mccs.begin(), mccs.end());
    for (const QString& mcc : qAsConst(mccs)) {
        const QString name = mccOnlyName(mcc);
        xml.writeEmptyElement(QStringLiteral("Item"));
        xml.writeAttribute(QStringLiteral("mcc"), mcc);
        xml.writeAttribute(QStringLiteral("shortdescr"), name);
        xml.writeAttribute(QStringLiteral("fulldescr"), name);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() || fail(QStringLiteral("cannot write the operator list"));
}

QString OperatorListConverter::errorString() const
{
    return m_error;
}

QString OperatorListConverter::summary() const
{
    return QStringLiteral("%1 network ids (%2 skipped), %3 distinct pairs, %4 countries, %5 MCCs, %6 language ids")
        .arg(m_networkIds)
        .arg(m_skipped)
        .arg(m_networks.size())
        .arg(m_countries.size())
        .arg(m_mccCountries.size())
        .arg(m_langIds.size());
}

bool OperatorListConverter::fail(const QString& message)
{
    m_error = message;
    return false;
}
