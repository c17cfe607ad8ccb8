// The root object of a reference plug-in whose page is embedded in the main
// window (a UI plug-in of type 0), optionally with one service object under
// one interface number. The page is made on the first ShowWindow, sized to
// the page area, hidden when another page is chosen, and deleted with the
// plug-in's OnDestroy (or by the page area, with the window). The page
// follows QEvent::LanguageChange itself.
#ifndef CANOPY_PAGEPLUGIN_H
#define CANOPY_PAGEPLUGIN_H

#include "IUIPlugin.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class PagePlugin : public QObject, public IUIPlugin {
    Q_OBJECT
    Q_INTERFACES(IBasePlugin IUIPlugin)

public:
    PagePlugin(const char* clsid, const char* name, int serviceNumber);
    ~PagePlugin() override;

    void Release() override;
    int GetLastError() override;
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    bool Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    bool QueryInterface(int nInterface, QObject** ppOut) override;
    bool ShowWindow(QWidget* pParent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& strLang) override;

protected:
    // The object QueryInterface hands out; owned by this plug-in object.
    void setService(QObject* service);
    // The page, a child of the page area.
    virtual QWidget* createPage(QWidget* parent) = 0;
    // The page made, or null.
    QWidget* page() const { return m_pPage; }
    virtual bool initPage() { return true; }
    // Before the page is shown (again).
    virtual void aboutToShow() {}
    virtual void stopPage() {}

private:
    const char* m_szClsid;
    const char* m_szName;
    int m_nServiceNumber;
    QObject* m_pService = nullptr;
    QPointer<QWidget> m_pPage;
};

#endif
