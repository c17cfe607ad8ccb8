// Turns the public provider database (serviceproviders.xml of
// mobile-broadband-provider-info) into the status bar's operator list.
//
// Rules:
// - One "MccMnc" section per country of the database, in its order, holding a
//   "Region" whose descr is the country's English name, and in it one "Item"
//   per GSM network id (mcc, mnc as written: "01" and "1" are different MNCs).
// - A pair listed by several providers gets one Item: the provider marked
//   primary="true" for it (the network's own operator; the first of them if
//   several are), else the first provider listing it in the database's order.
//   The Item stands in that provider's country.
// - shortdescr is the provider's first name in the default language (a name
//   without xml:lang, or in English); fulldescr the longest such name, which
//   is the short one unless the database has a longer one.
// - The country's name: Qt's English name for the ISO 3166 code
//   (QLocale::countryToString); for a code Qt has no locale for, the
//   database's own name of the country; failing that, the code upper-cased.
// - "MccOnly" holds one Item per MCC, in ascending order, named after the
//   country with the most network ids under that MCC (ties: the first in the
//   database's order).
// - Network ids whose MCC is not three digits or whose MNC is not two or
//   three digits are skipped and counted.
// - A table of language ids ("mcc mnc id" per line, "#" starts a comment)
//   adds a langid attribute to those pairs; a pair the list lacks is an error.
#ifndef CANOPY_OPERATORLISTCONVERTER_H
#define CANOPY_OPERATORLISTCONVERTER_H

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class QXmlStreamReader;

class OperatorListConverter {
public:
    // Each answers false with errorString() set.
    bool readDatabase(QIODevice* device);
    bool readLangIds(QIODevice* device);
    bool write(QIODevice* device);

    QString errorString() const;
    // Counts of what was read and what the list holds, for the build log.
    QString summary() const;

private:
    struct Country {
        QString code;
        QString name;  // the English name written as the region
    };
    struct Network {
        QString mcc;
        QString mnc;
        QString shortName;
        QString fullName;
        bool primary;
        int country;  // index into m_countries
    };
    struct Provider {
        QStringList names;  // in the default language
        QStringList otherNames;
        bool primary = false;
    };

    void readCountry(QXmlStreamReader& reader);
    void readProvider(QXmlStreamReader& reader, int country);
    void readGsm(QXmlStreamReader& reader, QVector<QPair<QString, QString>>& ids);
    void addNetwork(const Network& network);
    QString mccOnlyName(const QString& mcc) const;
    bool fail(const QString& message);

    QVector<Country> m_countries;
    QVector<Network> m_networks;                  // chosen ones, in database order
    QHash<QString, int> m_pairIndex;              // mcc + '/' + mnc -> index into m_networks
    QHash<QString, QVector<int>> m_mccCountries;  // mcc -> country of each of its network ids
    QHash<QString, QString> m_langIds;            // mcc + '/' + mnc -> language id
    int m_networkIds = 0;
    int m_skipped = 0;
    QString m_error;
};

#endif
