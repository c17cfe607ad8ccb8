/*
 * Finds the device manager through the plug-in container, reads the whole list again on its
 * signals and then emits changed() for those who show it.
 */
#include "MessagesFeed.h"

#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

MessagesFeed::MessagesFeed(QObject* parent)
    : QObject(parent)
{
}

void MessagesFeed::follow()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* manager =
        container ? container->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service) : nullptr;
    if (!manager)
        return;
    // Looked up by name at run time, so a signal the manager lacks is skipped.
    for (const char* signal : {"messagesChanged()", "deviceChanged(QString)"}) {
        if (manager->metaObject()->indexOfSignal(signal) < 0)
            continue;
        // Builds the string SIGNAL() would, a code digit before the signature; refresh() takes no
        // argument, so the model is dropped.
        connect(manager, QByteArray(QByteArray::number(QSIGNAL_CODE) + signal).constData(), this, SLOT(refresh()));
    }
}

void MessagesFeed::refresh()
{
    m_items = MessageList::read();
    emit changed();
}

void MessagesFeed::open(const SmsItem& item)
{
    if (m_opened.open(item))
        emit changed();
}
