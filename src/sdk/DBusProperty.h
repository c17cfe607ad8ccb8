// Reading the properties ModemManager sends (a{sv}): a property counts only
// when it came as the D-Bus type the service gives it, and a text is taken
// trimmed. A value of another type is passed over with a warning that names
// the modem, so a service that changes its types cannot feed the SDK
// values it does not understand.
#ifndef CANOPY_SDK_DBUSPROPERTY_H
#define CANOPY_SDK_DBUSPROPERTY_H

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace sdk {

class DBusProperty {
public:
    // The named property when it came as type (the Qt type it arrives as);
    // invalid when absent or of another type.
    static QVariant ofType(const QVariantMap& properties, const char* name, int type, const QString& modemPath);
    // The named property when it came as a D-Bus structure or container of
    // that signature (e.g. "(ub)", "a{uu}"); invalid otherwise.
    static QVariant ofSignature(const QVariantMap& properties, const char* name, const char* signature,
                                const QString& modemPath);
    // The properties of a reply or a signal (a{sv}); empty for a value of
    // another D-Bus type.
    static QVariantMap mapOf(const QVariant& value);
    // The D-Bus type a value came as, e.g. "s" or "ay".
    static QString signatureOf(const QVariant& value);
    // A text property (D-Bus type s), trimmed, into field; false when it is
    // absent, of another type or the same as before.
    static bool updateText(QString& field, const QVariantMap& properties, const char* name, const QString& modemPath);

    // Sets the field and tells whether it changed.
    template <typename T>
    static bool update(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }
};

}

#endif
