#include "ProfilePane.h"

#include "Change.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("NetConnectSetting"));
}

// The form's rows, in order: text id of the label, the field's object name.
const char* const kRows[][2] = {
    {"IDS_NETCONNECT_APN", "ProfileApn"},
    {"IDS_NETCONNECT_USER", "ProfileUser"},
    {"IDS_NETCONNECT_PASSWORD", "ProfilePassword"},
    {"IDS_NETCONNECT_IPTYPE", "ProfileIpType"},
};
}

ProfilePane::ProfilePane(const NetConnectProfile& profile, bool keepInSettings, const QString& origin,
                         QWidget* parent)
    : QWidget(parent)
    , m_strName(profile.name)
    , m_strOrigin(origin)
    , m_pForm(new QFormLayout)
    , m_pOrigin(new QLabel)
    , m_pApn(addLine(kRows[0][1]))
    , m_pUser(addLine(kRows[1][1]))
    , m_pPassword(addLine(kRows[2][1], QLineEdit::Password))
    , m_pIpType(new QComboBox)
    , m_pKeep(new QCheckBox)
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel))
{
    setObjectName(QStringLiteral("ProfilePane"));
    m_pOrigin->setObjectName(QStringLiteral("ProfileOrigin"));
    m_pOrigin->setTextFormat(Qt::PlainText);
    m_pOrigin->setWordWrap(true);
    m_pIpType->setObjectName(QLatin1String(kRows[3][1]));
    m_pIpType->addItems({QString(), QString(), QString()});
    m_pKeep->setObjectName(QStringLiteral("ProfileKeepPassword"));
    m_pApn->setText(profile.apn);
    m_pUser->setText(profile.user);
    m_pPassword->setText(profile.password);
    m_pIpType->setCurrentIndex(qBound(0, profile.ipType, 2));
    m_pKeep->setChecked(keepInSettings);
    for (QWidget* field : {static_cast<QWidget*>(m_pApn), static_cast<QWidget*>(m_pUser),
                           static_cast<QWidget*>(m_pPassword), static_cast<QWidget*>(m_pIpType)}) {
        auto* label = new QLabel;
        label->setBuddy(field);
        m_pForm->addRow(label, field);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pOrigin);
    layout->addLayout(m_pForm);
    layout->addWidget(m_pKeep);
    layout->addWidget(m_pButtons);
    m_pButtons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("ProfileSave"));
    m_pButtons->button(QDialogButtonBox::Save)->setDefault(true);
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ProfileCancel"));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &ProfilePane::saved);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &ProfilePane::cancelled);
    connect(m_pApn, &QLineEdit::textChanged, this, &ProfilePane::updateSave);
    retranslate();
    updateSave();
}

QLineEdit* ProfilePane::addLine(const char* objectName, QLineEdit::EchoMode mode)
{
    auto* line = new QLineEdit(this);
    line->setObjectName(QLatin1String(objectName));
    line->setEchoMode(mode);
    return line;
}

NetConnectProfile ProfilePane::profile() const
{
    NetConnectProfile profile;
    profile.name = m_strName;
    profile.apn = m_pApn->text().trimmed();
    profile.user = m_pUser->text().trimmed();
    profile.password = m_pPassword->text();
    profile.ipType = m_pIpType->currentIndex();
    return profile;
}

bool ProfilePane::keepInSettings() const
{
    return m_pKeep->isChecked();
}

// Without an APN there is nothing to connect with.
void ProfilePane::updateSave()
{
    m_pButtons->button(QDialogButtonBox::Save)->setEnabled(!m_pApn->text().trimmed().isEmpty());
}

void ProfilePane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProfilePane::retranslate()
{
    m_pOrigin->setText(m_strOrigin.isEmpty() ? text("IDS_NETCONNECT_SAVED").arg(m_strName)
                                             : text("IDS_NETCONNECT_PROPOSED").arg(m_strName, m_strOrigin));
    for (int row = 0; row < m_pForm->rowCount(); ++row) {
        auto* label = qobject_cast<QLabel*>(m_pForm->itemAt(row, QFormLayout::LabelRole)->widget());
        QWidget* field = m_pForm->itemAt(row, QFormLayout::FieldRole)->widget();
        label->setText(text(kRows[row][0]));
        field->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
    }
    const int ip = m_pIpType->currentIndex();
    m_pIpType->setItemText(0, text("IDS_NETCONNECT_IPV4"));
    m_pIpType->setItemText(1, text("IDS_NETCONNECT_IPV6"));
    m_pIpType->setItemText(2, text("IDS_NETCONNECT_IPV4V6"));
    m_pIpType->setCurrentIndex(ip);
    m_pKeep->setText(text("IDS_NETCONNECT_KEEP"));
    m_pButtons->button(QDialogButtonBox::Save)->setText(text("IDS_NETCONNECT_SAVE"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(text("IDS_NETCONNECT_CANCEL"));
}
