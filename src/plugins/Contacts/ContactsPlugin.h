// The contacts plug-in: the toolbar's Contacts button opens the address book
// (ContactsPane in a dialog), and its service (IContacts, interface number
// InterfaceNo::Contacts) lets the other plug-ins look names up.
#ifndef CANOPY_CONTACTSPLUGIN_H
#define CANOPY_CONTACTSPLUGIN_H

#include "ContactBook.h"
#include "IBasePlugin.h"
#include "IContacts.h"
#include "IUICommandPlugin.h"

#include <QObject>
#include <QPointer>

class ExtendDialog;

// The object other plug-ins get for IContacts. It holds the book by value, so the file is read as
// soon as the service is built, and lookups answer from memory.
class ContactsService : public QObject, public IContacts {
    Q_OBJECT
    Q_INTERFACES(IContacts)

public:
    explicit ContactsService(QObject* parent);
    QList<ContactEntry> AllContacts() override;
    QString NameOfNumber(const QString& number) override;
    // Gives the book itself, for loading and editing; the reference is good only as long as the
    // service lives.
    ContactBook& Book() { return m_book; }

private:
    ContactBook m_book;
};

// Answers plug-in queries and UI commands in one object, and keeps at most one address book
// window.
class ContactsPlugin : public QObject, public IBasePlugin, public IUICommandPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.tarvex.kestrowinfold.plugin.IBasePlugin")
    Q_INTERFACES(IBasePlugin IUICommandPlugin)

public:
    static const char kClsid[];

    ContactsPlugin();
    ~ContactsPlugin() override;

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
    void RunCommand(const QString& id) override;
    UICommandState GetCommandState(const QString& id) override;

private:
    void openBook();

    // A QObject child of the plug-in, so Qt deletes it and the destructor does not.
    ContactsService* m_pService;
    // Guarded, since the dialog deletes itself on closing; null means no window is open.
    QPointer<ExtendDialog> m_pDialog;
};

#endif
