// A plug-in with a user interface.
#ifndef CANOPY_IUIPLUGIN_H
#define CANOPY_IUIPLUGIN_H

#include "IBasePlugin.h"

#include <QRect>

class QWidget;

class IUIPlugin : public IBasePlugin {
public:
    virtual ~IUIPlugin() {}
    // The rectangle is a non-const reference, here and in FitSize, so the caller needs a variable
    // and must expect it to change.
    virtual bool ShowWindow(QWidget* pParent, QRect& rect) = 0;
    virtual int DoModal() = 0;
    virtual void Hide() = 0;
    virtual void FitSize(QRect& rect) = 0;
    virtual bool IsReady() = 0;
    virtual bool ChangeLang(const QString& strLang) = 0;
};

// Changing this string breaks qobject_cast for plug-ins already built.
Q_DECLARE_INTERFACE(IUIPlugin, "com.tarvex.kestrowinfold.plugin.IUIPlugin")

#endif
