// The D-Bus signature of a Qt type: Qt 5 looks it up by type id, Qt 6 by
// QMetaType.
#ifndef CANOPY_QTCOMPAT_DBUSTYPES_H
#define CANOPY_QTCOMPAT_DBUSTYPES_H

#include <QDBusMetaType>
#include <QMetaType>
#include <QtGlobal>

class DBusTypes {
public:
    DBusTypes() = delete;

    // The signature of the type with that id, or null for a type D-Bus
    // cannot carry.
    static const char* signatureOf(int typeId)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return QDBusMetaType::typeToSignature(QMetaType(typeId));
#else
        return QDBusMetaType::typeToSignature(typeId);
#endif
    }
};

#endif
