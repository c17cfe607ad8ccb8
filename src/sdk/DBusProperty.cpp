#include "DBusProperty.h"

#include "DBusTypes.h"
#include "LogCategories.h"

#include <QDBusArgument>

namespace sdk {

namespace {
const char kSource[] = "src/sdk/DBusProperty";

void warnType(const char* name, const QString& modemPath, const QVariant& value, const char* wanted)
{
    qCWarning(Log::modem, "%s: %s: ModemManager's %s of the modem %s came as D-Bus type %s, not %s; it is ignored", kSource,
             "ofType", name, qPrintable(modemPath), qPrintable(DBusProperty::signatureOf(value)), wanted);
}
}

QVariantMap DBusProperty::mapOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>()
        && value.value<QDBusArgument>().currentSignature() != QLatin1String("a{sv}"))
        return QVariantMap();
    return qdbus_cast<QVariantMap>(value);
}

QString DBusProperty::signatureOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    const char* signature = DBusTypes::signatureOf(value.userType());
    return signature ? QString::fromLatin1(signature) : QStringLiteral("?");
}

QVariant DBusProperty::ofType(const QVariantMap& properties, const char* name, int type, const QString& modemPath)
{
    const auto it = properties.constFind(QLatin1String(name));
    if (it == properties.constEnd())
        return QVariant();
    if (it->userType() == type)
        return *it;
    warnType(name, modemPath, *it, DBusTypes::signatureOf(type));
    return QVariant();
}

QVariant DBusProperty::ofSignature(const QVariantMap& properties, const char* name, const char* signature,
                                   const QString& modemPath)
{
    const auto it = properties.constFind(QLatin1String(name));
    if (it == properties.constEnd())
        return QVariant();
    if (it->userType() == qMetaTypeId<QDBusArgument>()
        && it->value<QDBusArgument>().currentSignature() == QLatin1String(signature))
        return *it;
    warnType(name, modemPath, *it, signature);
    return QVariant();
}

bool DBusProperty::updateText(QString& field, const QVariantMap& properties, const char* name,
                              const QString& modemPath)
{
    const QVariant value = ofType(properties, name, QMetaType::QString, modemPath);
    return value.isValid() && update(field, value.toString().trimmed());
}

}
