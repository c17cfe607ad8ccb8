/*
 * Keeps the last values it was given and turns them into the texts of a row of fields. Most
 * setters store their value and call the show method of their field, and retranslate() runs those
 * same methods again to rebuild the texts in the current language. The modem's fields depend on
 * the device as well: showModemStatus() shows them only once detection is over and a model is set.
 * The network name worked out for display is also kept, for networkName().
 */
#include "StatusLine.h"

#include "Change.h"
#include "FittedLabel.h"
#include "ModemStatusText.h"
#include "SignalField.h"
#include "StatusBarOpListParse.h"
#include "sdk.h"

#include <QLayout>
#include <cstring>

namespace {
QString text(const char* id)
{
    return Change::tr(QLatin1String(id), QStringLiteral("CanopyPlugin"));
}

int presentDeviceCount()
{
    DVKT_DEVICE_LIST list;
    std::memset(&list, 0, sizeof list);
    // A failed query counts as 0 modems, so showDevice() adds no count to the text.
    return DVKT_DevSrv_GetAvailableDeviceList(&list) == DVKT_OK ? int(list.count) : 0;
}

// The fields keep no margins of their own: the fitting functions measure a
// field's whole width. The space between fields is part of each field.
FittedLabel* addField(QStatusBar* bar, const char* name, int stretch)
{
    // Created without a parent: addWidget() makes the bar its owner.
    auto* label = new FittedLabel;
    label->setObjectName(QLatin1String(name));
    bar->addWidget(label, stretch);
    return label;
}
}

// Members are initialized in the order the header declares them, and each addField() appends, so
// that order sets the fields' order from left to right. The profile field alone stretches and
// takes the spare width.
StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent)
    , m_pDevice(addField(this, "StatusDevice", 0))
    , m_pSignal(new SignalField)
    , m_pTechnology(addField(this, "StatusTechnology", 0))
    , m_pNetwork(addField(this, "StatusNetwork", 0))
    , m_pRegistration(addField(this, "StatusRegistration", 0))
    , m_pProfile(addField(this, "StatusProfile", 1))
    , m_pConnection(addField(this, "StatusConnection", 0))
    , m_pTraffic(addField(this, "StatusTraffic", 0))
{
    setObjectName(QStringLiteral("StatusLine"));
    // Index 1 puts the signal between the device (0) and the technology, so the device field must
    // already be in the bar.
    insertWidget(1, m_pSignal);
    m_pTraffic->hide();
    setSizeGripEnabled(false);
    setContentsMargins(6, 0, 6, 0);
    retranslate();
}

void StatusLine::setDetecting()
{
    m_bDetecting = true;
    showDevice();
}

void StatusLine::setDevice(const QString& model)
{
    m_bDetecting = false;
    m_strDevice = model;
    // The count is read only here; a modem added later shows at the next setDevice().
    m_nDevices = presentDeviceCount();
    showDevice();
    showModemStatus();
}

void StatusLine::drawNow()
{
    // A changed text's new layout waits for the event loop; without this, repaint() would paint
    // the old geometry.
    if (layout())
        layout()->activate();
    repaint();
}

void StatusLine::updateNetwork()
{
    char mcc[DVKT_MCC_SIZE];
    char mnc[DVKT_MNC_SIZE];
    if (DVKT_DevSrv_GetRegisteredOperator(mcc, mnc) == DVKT_OK) {
        m_strMcc = QString::fromLatin1(mcc);
        m_strMnc = QString::fromLatin1(mnc);
    } else {
        // An empty MCC is what showNetwork() takes as no network.
        m_strMcc.clear();
        m_strMnc.clear();
    }
    showNetwork();
}

void StatusLine::setModemStatus(int signal, int technology, int registration)
{
    m_nSignal = signal;
    m_nTechnology = technology;
    m_nRegistration = registration;
    showModemStatus();
}

void StatusLine::setProfile(const QString& profile)
{
    m_strProfile = profile;
    showProfile();
}

void StatusLine::setConnection(const QString& text)
{
    m_strConnection = text;
    showConnection();
}

void StatusLine::setTraffic(const QString& text)
{
    // Only the label holds this text, so retranslate() leaves it as it is.
    m_pTraffic->setFullText(text);
    m_pTraffic->setVisible(!text.isEmpty());
}

void StatusLine::retranslate()
{
    showDevice();
    showNetwork();
    showModemStatus();
    showProfile();
    showConnection();
}

// With several modems present, the one in use and how many there are.
void StatusLine::showDevice()
{
    if (m_bDetecting) {
        m_pDevice->setFullText(text("IDS_CANOPY_DETECTING"));
    } else if (m_strDevice.isEmpty()) {
        m_pDevice->setFullText(text("IDS_CANOPY_NODEVICE"));
    } else {
        QString shown = text("IDS_CANOPY_DEVICE") + QLatin1Char(' ') + m_strDevice;
        if (m_nDevices > 1)
            shown += QLatin1Char(' ') + text("IDS_CANOPY_DEVICES").arg(m_nDevices);
        m_pDevice->setFullText(shown);
    }
}

// The operator list names the network (its short name, translated where the
// list gives a language id); a network it does not know is shown by its codes.
void StatusLine::showNetwork()
{
    // Cleared first, so that networkName() is empty after the early return.
    m_strNetworkName.clear();
    if (m_strMcc.isEmpty()) {
        m_pNetwork->setDetails(QString());
        m_pNetwork->setFullText(text("IDS_CANOPY_NONETWORK"));
        return;
    }
    const _ST_MCCMNC_ITEM item = StatusBarOpListParse::GetInstance()->GetOperatorData(m_strMcc, m_strMnc);
    const QString codes = m_strMcc + QLatin1Char(' ') + m_strMnc;
    m_strNetworkName = item.strShortDescr.isEmpty() ? codes : item.strShortDescr;
    QStringList tip;
    // Equal parts appear once: a region that repeats the full name is dropped. For an unlisted 262
    // and 01, only "262 01" remains.
    for (const QString& part : {item.strFullDescr, item.strRegion, codes}) {
        if (!part.isEmpty() && !tip.contains(part))
            tip << part;
    }
    m_pNetwork->setDetails(tip.join(QStringLiteral(" · ")));
    m_pNetwork->setFullText(text("IDS_CANOPY_NETWORK") + QLatin1Char(' ') + m_strNetworkName);
}

// Without a modem there is no signal to show; a signal the modem does not
// tell (the devices file's) is not shown either.
void StatusLine::showModemStatus()
{
    const bool present = !m_bDetecting && !m_strDevice.isEmpty();
    // 0 is a reading and is shown; -1 hides the field.
    m_pSignal->setVisible(present && m_nSignal >= 0);
    m_pSignal->setQuality(m_nSignal, ModemStatusText::signal(m_nSignal));
    m_pTechnology->setFullText(ModemStatusText::technology(m_nTechnology));
    // The text is set before this test, which hides a field without text.
    m_pTechnology->setVisible(present && !m_pTechnology->fullText().isEmpty());
    m_pRegistration->setFullText(ModemStatusText::registration(m_nRegistration));
    m_pRegistration->setVisible(present && !m_pRegistration->fullText().isEmpty());
}

void StatusLine::showProfile()
{
    m_pProfile->setFullText(m_strProfile.isEmpty() ? text("IDS_CANOPY_NOPROFILE")
                                               : text("IDS_CANOPY_PROFILE") + QLatin1Char(' ') + m_strProfile);
}

void StatusLine::showConnection()
{
    // Only the fallback is translated here; a stored text stays in the caller's words, even after
    // retranslate().
    m_pConnection->setFullText(m_strConnection.isEmpty() ? text("IDS_CANOPY_DISCONNECTED") : m_strConnection);
}
