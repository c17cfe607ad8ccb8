// A plug-in that takes notifications.
#ifndef CANOPY_INOTIFY_H
#define CANOPY_INOTIFY_H

#include <QObject>

class INotify {
public:
    virtual ~INotify() {}
    virtual int Notify(unsigned int, unsigned int, unsigned int) = 0;
};

// Lets qobject_cast find INotify by this string on a plug-in that lists it in Q_INTERFACES.
Q_DECLARE_INTERFACE(INotify, "com.tarvex.kestrowinfold.plugin.INotify")

#endif
