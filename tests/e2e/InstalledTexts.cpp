/*
 * Looks up texts by streaming through the installation's XML files until the wanted entry turns
 * up. The operator lookup finds a network's entry first, then hands its language id to the
 * language-file lookup and falls back to the listed name. The files are read afresh on every call,
 * and a missing file or entry gives an empty string.
 */
#include "InstalledTexts.h"

#include "CommonUtils.h"

#include <QFile>
#include <QXmlStreamReader>

namespace InstalledTexts {

QString langText(const QString& plugin, const QString& lang, const QString& id)
{
    QFile file(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/%1/%1_%2.lang").arg(plugin, lang));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("item")
            && xml.attributes().value(QLatin1String("name")) == id)
            return xml.readElementText();
    }
    return QString();
}

QString listedName(const QString& mcc, const QString& mnc, const QString& lang)
{
    QFile file(CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/StatusBarMgrPlugin/OperatorList.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QString name;
    QString langId;
    while (!xml.atEnd()) {
        xml.readNext();
        // Entries from this element on are not considered.
        if (xml.isStartElement() && xml.name() == QLatin1String("MccOnly"))
            break;
        if (xml.isStartElement() && xml.name() == QLatin1String("Item")
            && xml.attributes().value(QLatin1String("mcc")) == mcc
            && xml.attributes().value(QLatin1String("mnc")) == mnc) {
            // The loop goes on after a match, so a later Item with the same codes replaces both
            // name and language id.
            name = xml.attributes().value(QLatin1String("shortdescr")).toString();
            langId = xml.attributes().value(QLatin1String("langid")).toString();
        }
    }
    const QString translated = langId.isEmpty() ? QString() : langText(QStringLiteral("StatusBarMgrPlugin"), lang, langId);
    return translated.isEmpty() ? name : translated;
}

}
