#include "NumberDialog.h"

#include "Change.h"
#include "NumberEntry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CallUIPlugin"));
}
}

NumberDialog::NumberDialog(const QList<ContactEntry>& contacts, QWidget* parent)
    : QDialog(parent)
    , m_pPrompt(new QLabel)
    , m_pEntry(new NumberEntry)
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setObjectName(QStringLiteral("CallNumberDialog"));
    setWindowTitle(text("IDS_CALLUI_TITLE"));
    m_pPrompt->setText(text("IDS_CALLUI_PROMPT"));
    m_pPrompt->setBuddy(m_pEntry);
    m_pEntry->setAccessibleName(text("IDS_CALLUI_NUMBER"));
    m_pEntry->setMaxLength(40);
    m_pEntry->SetContacts(contacts);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(text("IDS_CALLUI_CALL"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(text("IDS_CALLUI_CANCEL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pEntry);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pEntry, &QLineEdit::textChanged, this, &NumberDialog::updateOk);
    updateOk();
}

QString NumberDialog::Number() const
{
    return m_pEntry->text().trimmed();
}

void NumberDialog::updateOk()
{
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!Number().isEmpty());
}
