// Service of the layout plug-in (interface number 4097). The core library
// only hands it on; the layout plug-in's users call its operations.
#ifndef CANOPY_ILAYOUT_H
#define CANOPY_ILAYOUT_H

#include <QObject>
#include <QString>

class QWidget;

class ILayout {
public:
    virtual ~ILayout() {}
    // Name of the layout in use.
    virtual QString GetLayoutName() = 0;
    // Places a page widget into the main frame's area with that name.
    virtual bool PlaceWidget(const QString& strArea, QWidget* pWidget) = 0;
};

Q_DECLARE_INTERFACE(ILayout, "com.tarvex.kestrowinfold.plugin.ILayout")

#endif
