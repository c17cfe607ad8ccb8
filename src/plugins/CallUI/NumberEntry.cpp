#include "NumberEntry.h"

#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"

#include <QCompleter>
#include <QStandardItemModel>

namespace {
const int kNumberRole = Qt::UserRole + 1;
}

NumberEntry::NumberEntry(QWidget* parent)
    : QLineEdit(parent)
    , m_pModel(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("CallNumber"));
    auto* completer = new QCompleter(m_pModel, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
    // The line edit puts the chosen entry's text in when the popup is done
    // with the key; the entry's number replaces it right after.
    connect(completer, QOverload<const QString&>::of(&QCompleter::activated), this, [this](const QString& shown) {
        const QList<QStandardItem*> items = m_pModel->findItems(shown);
        if (items.isEmpty())
            return;
        const QString number = items.first()->data(kNumberRole).toString();
        QMetaObject::invokeMethod(this, [this, number] { setText(number); }, Qt::QueuedConnection);
    });
}

void NumberEntry::SetContacts(const QList<ContactEntry>& contacts)
{
    m_pModel->clear();
    for (const ContactEntry& contact : contacts) {
        // Plain text: an item shows no markup.
        auto* item = new QStandardItem(contact.name + QStringLiteral(" \u2014 ") + contact.number);
        item->setData(contact.number, kNumberRole);
        item->setEditable(false);
        m_pModel->appendRow(item);
    }
}

QList<ContactEntry> NumberEntry::InstalledContacts()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* service = container ? container->GetPlugin(QStringLiteral("Contacts"), InterfaceNo::Contacts) : nullptr;
    auto* contacts = qobject_cast<IContacts*>(service);
    return contacts ? contacts->AllContacts() : QList<ContactEntry>();
}
