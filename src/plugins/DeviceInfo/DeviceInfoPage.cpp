/*
 * Builds a form of device facts and keeps it current. addRow() records each caption and value
 * label in m_rows with its SDK number and text id; retranslate() walks those rows and fetches both
 * texts again. It serves a language change and, through refresh(), the device manager's signals.
 * follow() connects these by name at run time, since the manager is known here only as a QObject.
 */
#include "DeviceInfoPage.h"

#include "Change.h"
#include "IPluginContainer.h"
#include "PluginIds.h"
#include "Startup.h"
#include "sdk.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("DeviceInfo"));
}

// A fact of the device in use; empty while it does not tell it.
QString deviceInfo(int info)
{
    char16_t* value = nullptr;
    if (DVKT_DevSrv_GetDeviceInfo(info, &value) != DVKT_OK || !value)
        return QString();
    const QString result = QString::fromUtf16(value);
    // The buffer is the caller's to free; fromUtf16() has copied the text by now.
    delete[] value;
    return result;
}
}

DeviceInfoPage::DeviceInfoPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceInfoPage"));
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    addRow(DVKT_INFO_MANUFACTURER, "IDS_DEVINFO_MANUFACTURER", "Manufacturer");
    addRow(DVKT_INFO_MODEL, "IDS_DEVINFO_MODEL", "Model");
    addRow(DVKT_INFO_REVISION, "IDS_DEVINFO_REVISION", "Revision");
    addRow(DVKT_INFO_IMEI, "IDS_DEVINFO_IMEI", "Imei");
    addRow(DVKT_INFO_IMSI, "IDS_DEVINFO_IMSI", "Imsi");
    addRow(DVKT_INFO_OPERATOR_NAME, "IDS_DEVINFO_OPERATOR", "Operator");
    addRow(DVKT_INFO_OWN_NUMBER, "IDS_DEVINFO_NUMBER", "OwnNumber");
    follow();
    refresh();
}

// The value is a device's text: shown as plain text, never as markup.
void DeviceInfoPage::addRow(int info, const char* textId, const char* name)
{
    auto* caption = new QLabel;
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("DeviceInfo_") + QLatin1String(name));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after setTextInteractionFlags(), which sets click focus for text selectable by
    // keyboard; strong focus lets Tab reach the value too.
    value->setFocusPolicy(Qt::StrongFocus);
    caption->setBuddy(value);
    // The cast relies on the constructor having installed the QFormLayout before the first row.
    static_cast<QFormLayout*>(layout())->addRow(caption, value);
    m_rows << Row{info, textId, caption, value};
}

void DeviceInfoPage::follow()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* manager =
        container ? container->GetPlugin(QLatin1String(Clsid::DeviceManager), InterfaceNo::Service) : nullptr;
    // Without a manager the page still shows facts, read when it is built and on a language
    // change.
    if (!manager)
        return;
    // Asked first, because connecting by name to a signal the object lacks fails at run time with
    // a warning.
    if (manager->metaObject()->indexOfSignal("statusChanged()") >= 0)
        connect(manager, SIGNAL(statusChanged()), this, SLOT(refresh()));
    // The slot takes no argument; Qt lets it leave out the signal's, as the facts are read afresh
    // anyway.
    if (manager->metaObject()->indexOfSignal("deviceChanged(QString)") >= 0)
        connect(manager, SIGNAL(deviceChanged(QString)), this, SLOT(refresh()));
}

void DeviceInfoPage::refresh()
{
    retranslate();
}

void DeviceInfoPage::retranslate()
{
    for (const Row& row : qAsConst(m_rows)) {
        const QString caption = text(row.textId);
        const QString known = deviceInfo(row.info);
        const QString value = known.isEmpty() ? text("IDS_DEVINFO_UNKNOWN") : known;
        row.caption->setText(caption);
        // A new text ends a selection the user has made in the label, so it is set only when it
        // differs.
        if (row.value->text() != value)
            row.value->setText(value);
        // The captions carry no mnemonics: Alt with a letter belongs to the menu bar.
        row.value->setAccessibleName(QString(caption).remove(QLatin1Char(':')).trimmed());
        row.value->setAccessibleDescription(value);
    }
}

void DeviceInfoPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
