// The SDK's C calls.
#include "sdk.h"
#include "sdk_control.h"

#include "ConnectionService.h"
#include "DeviceService.h"
#include "SdkPaths.h"
#include "SettingsStore.h"
#include "Utf16.h"

#include <QStringList>
#include <cstring>


using sdk::DeviceService;
using sdk::SettingsStore;

namespace {

// Allocates the text only for DVKT_OK. With any other status *out is not touched, so a caller that
// promises null on failure must set it beforehand.
long handOut(long status, const QString& text, char16_t** out)
{
    if (status == DVKT_OK)
        *out = sdk::newUtf16(text);
    return status;
}

// A PIN or PUK: ASCII digits, between min and max of them.
bool isCode(const char* code, size_t min, size_t max)
{
    if (!code)
        return false;
    // Looks at no more than max + 1 characters, enough to tell that a code is too long: with a max
    // of 8, a text of 12 digits counts as 9 and is refused.
    const size_t length = strnlen(code, max + 1);
    if (length < min || length > max)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // Compared with the ASCII digits directly, so the result does not depend on the locale.
        if (code[i] < '0' || code[i] > '9')
            return false;
    }
    return true;
}

}

extern "C" {

// The text is a new array for the caller to release. When the store reports anything but DVKT_OK,
// *value keeps what it held before the call.
long DVKT_GetSettings(const char16_t* section, const char16_t* key, char16_t** value)
{
    if (!section || !key || !value)
        return DVKT_ERR_INVALID_ARG;
    QString text;
    const long status = SettingsStore::instance().get(sdk::fromUtf16(section), sdk::fromUtf16(key), &text);
    return handOut(status, text, value);
}

// Only null pointers are refused here; an empty value is passed on to the store.
long DVKT_SetSettings(const char16_t* section, const char16_t* key, const char16_t* value)
{
    if (!section || !key || !value)
        return DVKT_ERR_INVALID_ARG;
    return SettingsStore::instance().set(sdk::fromUtf16(section), sdk::fromUtf16(key), sdk::fromUtf16(value));
}

long DVKT_GetIniSettings(const char16_t* section, const char16_t* key, char16_t** value)
{
    if (!section || !key || !value)
        return DVKT_ERR_INVALID_ARG;
    QString text;
    const long status = SettingsStore::instance().getIni(sdk::fromUtf16(section), sdk::fromUtf16(key), &text);
    return handOut(status, text, value);
}

long DVKT_GetUserDataDirectory(char16_t** path)
{
    if (!path)
        return DVKT_ERR_INVALID_ARG;
    return handOut(DVKT_OK, sdk::SdkPaths::userDataDirectory(), path);
}

// No buffer size is passed, so the caller's array must have room for the whole name with its
// terminating zero.
long DVKT_DevSrv_GetCustomizeName(char* name)
{
    if (!name)
        return DVKT_ERR_INVALID_ARG;
    DeviceService::instance().copyCustomizeName(name);
    return DVKT_OK;
}

long DVKT_DevSrv_GetAvailableDeviceList(DVKT_DEVICE_LIST* list)
{
    if (!list)
        return DVKT_ERR_INVALID_ARG;
    DeviceService::instance().fillDeviceList(list);
    return DVKT_OK;
}

long DVKT_DevSrv_GetRegisteredOperator(char* mcc, char* mnc)
{
    if (!mcc || !mnc)
        return DVKT_ERR_INVALID_ARG;
    // Here false means that there is no operator to report, which is a result of its own and not a
    // bad argument.
    return DeviceService::instance().copyOperator(mcc, mnc) ? DVKT_OK : DVKT_ERR_NOT_FOUND;
}

long DVKT_DevSrv_GetSimImsi(char* imsi)
{
    if (!imsi)
        return DVKT_ERR_INVALID_ARG;
    return DeviceService::instance().copyImsi(imsi) ? DVKT_OK : DVKT_ERR_NOT_FOUND;
}

long DVKT_DevSrv_GetDeviceStatus(DVKT_DEVICE_STATUS* status)
{
    if (!status)
        return DVKT_ERR_INVALID_ARG;
    DeviceService::instance().copyStatus(status);
    return DVKT_OK;
}

long DVKT_DevSrv_GetDeviceInfo(int info, char16_t** text)
{
    if (!text)
        return DVKT_ERR_INVALID_ARG;
    *text = nullptr;
    // The range check relies on the DVKT_INFO_ values running without gaps from the manufacturer
    // to the own number. *text is already null here, so it stays null on this and every later
    // failure.
    if (info < DVKT_INFO_MANUFACTURER || info > DVKT_INFO_OWN_NUMBER)
        return DVKT_ERR_INVALID_ARG;
    QString value;
    // value is filled while the arguments are evaluated. That works in whatever order this
    // happens, because handOut() takes the text by reference and reads it only once it runs.
    return handOut(DeviceService::instance().info(info, &value) ? DVKT_OK : DVKT_ERR_NOT_FOUND, value, text);
}

long DVKT_DevSrv_SendPin(const char* pin)
{
    if (!isCode(pin, DVKT_PIN_MIN, DVKT_PIN_MAX))
        return DVKT_ERR_INVALID_ARG;
    // isCode() has let only ASCII digits through, so Latin-1 converts them exactly.
    QStringList codes{QString::fromLatin1(pin)};
    return DeviceService::instance().unlock("SendPin", codes);
}

long DVKT_DevSrv_SendPuk(const char* puk, const char* newPin)
{
    // A PUK has a single valid length, so the same constant serves as min and max. Both codes are
    // checked before either is used.
    if (!isCode(puk, DVKT_PUK_SIZE, DVKT_PUK_SIZE) || !isCode(newPin, DVKT_PIN_MIN, DVKT_PIN_MAX))
        return DVKT_ERR_INVALID_ARG;
    // The order matters: the PUK first, then the PIN it sets.
    QStringList codes{QString::fromLatin1(puk), QString::fromLatin1(newPin)};
    return DeviceService::instance().unlock("SendPuk", codes);
}

long DVKT_DevSrv_RegisterDevInitEventCallback(DVKT_EVENT_CALLBACK callback)
{
    // The two event sources keep separate registrations, so a callback wanted on both is
    // registered with each call.
    return DeviceService::instance().registerCallback(DVKT_SOURCE_DEV_INIT, callback);
}

long DVKT_DevSrv_RegisterDevMgrCallback(DVKT_EVENT_CALLBACK callback)
{
    return DeviceService::instance().registerCallback(DVKT_SOURCE_DEV_MGR, callback);
}

long DVKT_DevSrv_UnRegisterDevInitEventCallback(DVKT_EVENT_CALLBACK callback)
{
    // Reports DVKT_OK whether or not the callback was registered.
    DeviceService::instance().unregisterCallback(DVKT_SOURCE_DEV_INIT, callback);
    return DVKT_OK;
}

long DVKT_DevSrv_UnRegisterDevMgrCallback(DVKT_EVENT_CALLBACK callback)
{
    DeviceService::instance().unregisterCallback(DVKT_SOURCE_DEV_MGR, callback);
    return DVKT_OK;
}

void DVKT_Control_SetDevices(const char* const* names, int count)
{
    std::vector<std::string> devices;
    // A null array or a count of 0 or less gives an empty list, which replaces the present one
    // too. Null entries are skipped: "A", null, "B" with a count of 3 gives two devices.
    for (int i = 0; names && i < count; ++i) {
        if (names[i])
            devices.emplace_back(names[i]);
    }
    DeviceService::instance().setDevices(devices);
}

void DVKT_Control_SetCustomizeName(const char* name)
{
    // Null counts as the empty name.
    DeviceService::instance().setCustomizeName(name ? name : "");
}

long DVKT_Control_SetOperator(const char* mccMnc)
{
    return DeviceService::instance().setOperator(mccMnc ? mccMnc : "") ? DVKT_OK : DVKT_ERR_INVALID_ARG;
}

void DVKT_Control_RaiseEvent(int source, int code)
{
    DeviceService::instance().raise(source, code);
}

void DVKT_Control_StartDetection(void)
{
    DeviceService::instance().startDetection();
}

void DVKT_Control_FlushEvents(void)
{
    DeviceService::instance().flush();
}

void DVKT_Control_SetInstallDirectory(const char16_t* path)
{
    // The folder is changed before the store is reset, so that the settings opened next come from
    // the new folder.
    sdk::SdkPaths::setInstallDirectory(sdk::fromUtf16(path));
    SettingsStore::instance().reset();
}

void DVKT_Control_Reset(void)
{
    SettingsStore::instance().reset();
    DeviceService::instance().reset();
    sdk::ConnectionService::instance().reset();
}

}
