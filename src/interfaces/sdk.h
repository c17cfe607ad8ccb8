// The device-service SDK: settings store, installation INI values, the
// user-data folder, the device list and device events.
// Texts are zero-terminated UTF-16; every text handed out is a new char16_t
// array that the caller releases with delete[]. A status of 0 is success.
#ifndef CANOPY_SDK_H
#define CANOPY_SDK_H

#include <stdint.h>

#if defined(CANOPY_SDK_BUILD)
#define SDK_EXPORT __attribute__((visibility("default")))
#else
#define SDK_EXPORT
#endif

#define DVKT_OK 0L
#define DVKT_ERR_INVALID_ARG 1L
#define DVKT_ERR_NOT_FOUND 2L
#define DVKT_ERR_STORE 3L
#define DVKT_ERR_ALREADY_REGISTERED 4L
// The SIM refused the PIN or PUK it was given.
#define DVKT_ERR_WRONG_CODE 5L
// The device did not carry out the call.
#define DVKT_ERR_FAILED 6L

// Device event codes.
#define DVKT_EVENT_DEV_DEVICE_INVALID 6016
#define DVKT_EVENT_DEV_REJECT 6601
#define DVKT_EVENT_DEV_DETECTED 6606
// A present device went away.
#define DVKT_EVENT_DEV_REMOVED 6607
// A present device changed: its model, its network, its SIM or its state.
#define DVKT_EVENT_DEV_CHANGED 6608
// The device in use tells another status (DVKT_DevSrv_GetDeviceStatus) or
// other facts of itself (DVKT_DevSrv_GetDeviceInfo): its signal, its
// network's state, its SIM's lock, its names and numbers.
#define DVKT_EVENT_DEV_STATUS_CHANGED 6609

#define DVKT_CUSTOMIZE_NAME_SIZE 129
#define DVKT_MAX_DEVICES 64
#define DVKT_DEVICE_NAME_SIZE 128
// Buffers for the registered network's codes: up to three digits and the
// terminating zero byte each.
#define DVKT_MCC_SIZE 4
#define DVKT_MNC_SIZE 4
// Buffer for the SIM's IMSI: up to 15 digits and the terminating zero byte.
#define DVKT_IMSI_SIZE 16

// The device in use is the first present device.
// Signal quality in percent (0-100), or unknown.
#define DVKT_SIGNAL_UNKNOWN (-1)
// The fastest access technology in use, by mobile generation.
#define DVKT_TECH_UNKNOWN 0
#define DVKT_TECH_2G 2
#define DVKT_TECH_3G 3
#define DVKT_TECH_4G 4
#define DVKT_TECH_5G 5
// Where the device stands with the network.
#define DVKT_REG_UNKNOWN 0
#define DVKT_REG_IDLE 1       // not registered, not searching
#define DVKT_REG_SEARCHING 2
#define DVKT_REG_DENIED 3
#define DVKT_REG_HOME 4       // registered with the home network
#define DVKT_REG_ROAMING 5    // registered with another network
// What the SIM waits for before it can be used.
#define DVKT_LOCK_UNKNOWN 0
#define DVKT_LOCK_NONE 1
#define DVKT_LOCK_SIM_PIN 2
#define DVKT_LOCK_SIM_PUK 3
#define DVKT_LOCK_OTHER 4     // another code (a network or PIN2 lock, say)
#define DVKT_RETRIES_UNKNOWN (-1)
// A PIN has 4 to 8 digits, a PUK 8.
#define DVKT_PIN_MIN 4
#define DVKT_PIN_MAX 8
#define DVKT_PUK_SIZE 8

// The facts DVKT_DevSrv_GetDeviceInfo gives.
#define DVKT_INFO_MANUFACTURER 1
#define DVKT_INFO_MODEL 2
#define DVKT_INFO_REVISION 3      // firmware revision
#define DVKT_INFO_IMEI 4
#define DVKT_INFO_IMSI 5
#define DVKT_INFO_OPERATOR_NAME 6 // the registered network's name as the network gives it
#define DVKT_INFO_OWN_NUMBER 7    // the SIM's own telephone number

typedef struct DVKT_DEVICE_STATUS {
    int32_t signalQuality;  // 0-100 or DVKT_SIGNAL_UNKNOWN
    int32_t technology;     // DVKT_TECH_...
    int32_t registration;   // DVKT_REG_...
    int32_t lock;           // DVKT_LOCK_...
    // The tries left for the code the lock asks for (for the PIN while the
    // SIM is unlocked), or DVKT_RETRIES_UNKNOWN.
    int32_t retries;
} DVKT_DEVICE_STATUS;

// One present device: 8 bytes for the SDK's own use, then the model name as
// local 8-bit text ending in a zero byte.
typedef struct DVKT_DEVICE_ENTRY {
    unsigned char reserved[8];
    char name[DVKT_DEVICE_NAME_SIZE];
} DVKT_DEVICE_ENTRY;

// The caller's zeroed record: the count, then up to 64 entries.
typedef struct DVKT_DEVICE_LIST {
    uint32_t count;
    DVKT_DEVICE_ENTRY devices[DVKT_MAX_DEVICES];
} DVKT_DEVICE_LIST;

#ifdef __cplusplus
static_assert(sizeof(DVKT_DEVICE_LIST) == 8708, "device record layout");
extern "C" {
#endif

// An event function: called with the event code on a thread of the SDK's own.
// Events are delivered while a Qt application object exists.
typedef bool (*DVKT_EVENT_CALLBACK)(int enNotifyType, void* data);

SDK_EXPORT long DVKT_GetSettings(const char16_t* section, const char16_t* key, char16_t** value);
SDK_EXPORT long DVKT_SetSettings(const char16_t* section, const char16_t* key, const char16_t* value);
SDK_EXPORT long DVKT_GetIniSettings(const char16_t* section, const char16_t* key, char16_t** value);
SDK_EXPORT long DVKT_GetUserDataDirectory(char16_t** path);

SDK_EXPORT long DVKT_DevSrv_GetCustomizeName(char* name);
SDK_EXPORT long DVKT_DevSrv_GetAvailableDeviceList(DVKT_DEVICE_LIST* list);
// The network the SIM is registered with: its mobile country code (three
// digits) into mcc and its mobile network code (two or three digits, leading
// zeros kept: "01" is not "1") into mnc, as ASCII text ending in a zero
// byte; both buffers hold DVKT_MCC_SIZE / DVKT_MNC_SIZE bytes. Status 0 on
// success; DVKT_ERR_NOT_FOUND, with both buffers set to the empty text, when
// no network is known; DVKT_ERR_INVALID_ARG for a null buffer.
SDK_EXPORT long DVKT_DevSrv_GetRegisteredOperator(char* mcc, char* mnc);
// The IMSI of the SIM in the device, as ASCII digits ending in a zero byte,
// into a buffer of DVKT_IMSI_SIZE bytes. Status 0 on success;
// DVKT_ERR_NOT_FOUND, with the buffer set to the empty text, while no IMSI
// is known; DVKT_ERR_INVALID_ARG for a null buffer.
SDK_EXPORT long DVKT_DevSrv_GetSimImsi(char* imsi);

// The status of the device in use into the caller's record. Status 0 with
// every field known or unknown (no device: all unknown);
// DVKT_ERR_INVALID_ARG for a null record.
SDK_EXPORT long DVKT_DevSrv_GetDeviceStatus(DVKT_DEVICE_STATUS* status);
// One fact (DVKT_INFO_...) of the device in use as a new UTF-16 text,
// cleaned as every device text is. Status 0 with the text;
// DVKT_ERR_NOT_FOUND, with a null text, while the device does not tell it;
// DVKT_ERR_INVALID_ARG for an unknown fact or a null pointer.
SDK_EXPORT long DVKT_DevSrv_GetDeviceInfo(int info, char16_t** text);
// Gives the SIM of the device in use its PIN (ASCII digits), or its PUK
// and a new PIN, and returns once the SIM has answered (at most some 20 s);
// the lock and the tries left are current then (DVKT_DevSrv_GetDeviceStatus).
// The SDK keeps no copy of the codes. Status 0 when the SIM took them;
// DVKT_ERR_WRONG_CODE when it refused them; DVKT_ERR_INVALID_ARG for a code
// that is not 4-8 digits (a PUK 8) and DVKT_ERR_NOT_FOUND without a SIM,
// both without asking the SIM; DVKT_ERR_FAILED otherwise.
SDK_EXPORT long DVKT_DevSrv_SendPin(const char* pin);
SDK_EXPORT long DVKT_DevSrv_SendPuk(const char* puk, const char* newPin);

// The DevInit source reports the outcome of a detection: DVKT_EVENT_DEV_DETECTED
// with at least one device present, else DVKT_EVENT_DEV_DEVICE_INVALID. The
// DevMgr source reports devices that arrive (DVKT_EVENT_DEV_DETECTED), go away
// (DVKT_EVENT_DEV_REMOVED) or change (DVKT_EVENT_DEV_CHANGED,
// DVKT_EVENT_DEV_STATUS_CHANGED) later on.
SDK_EXPORT long DVKT_DevSrv_RegisterDevInitEventCallback(DVKT_EVENT_CALLBACK callback);
SDK_EXPORT long DVKT_DevSrv_RegisterDevMgrCallback(DVKT_EVENT_CALLBACK callback);
// Unregistering waits until no call of that function is running (unless it is
// called from inside that very call), so the caller may unload right after.
SDK_EXPORT long DVKT_DevSrv_UnRegisterDevInitEventCallback(DVKT_EVENT_CALLBACK callback);
SDK_EXPORT long DVKT_DevSrv_UnRegisterDevMgrCallback(DVKT_EVENT_CALLBACK callback);

// Connecting the device in use. With ModemManager's modems the system's
// NetworkManager makes the connection; with the devices file there is no
// modem, and the connection is only simulated. Every change of the state or
// of NetworkManager's presence is raised as DVKT_EVENT_NET_CHANGED on the
// DevMgr source.
#define DVKT_EVENT_NET_CHANGED 6620

// How a connection can be made (DVKT_NET_STATUS.mode).
#define DVKT_NET_NO_SERVICE 0  // NetworkManager is not on the system bus: none can
#define DVKT_NET_SERVICE 1     // through NetworkManager
#define DVKT_NET_SIMULATED 2   // a simulated one, for the devices file

// The connection's state: NetworkManager's active-connection states.
#define DVKT_NET_STATE_UNKNOWN 0
#define DVKT_NET_STATE_ACTIVATING 1
#define DVKT_NET_STATE_ACTIVATED 2
#define DVKT_NET_STATE_DEACTIVATING 3
#define DVKT_NET_STATE_DEACTIVATED 4

// Why the state changed: NetworkManager's reasons (0 to 14, as its
// StateChanged signal gives them), and the SDK's own from 100 on.
#define DVKT_NET_REASON_UNKNOWN 0
#define DVKT_NET_REASON_NONE 1
#define DVKT_NET_REASON_USER_DISCONNECTED 2
#define DVKT_NET_REASON_DEVICE_DISCONNECTED 3
#define DVKT_NET_REASON_SERVICE_STOPPED 4
#define DVKT_NET_REASON_IP_CONFIG_INVALID 5
#define DVKT_NET_REASON_CONNECT_TIMEOUT 6
#define DVKT_NET_REASON_SERVICE_START_TIMEOUT 7
#define DVKT_NET_REASON_SERVICE_START_FAILED 8
#define DVKT_NET_REASON_NO_SECRETS 9
#define DVKT_NET_REASON_LOGIN_FAILED 10
#define DVKT_NET_REASON_CONNECTION_REMOVED 11
#define DVKT_NET_REASON_DEPENDENCY_FAILED 12
#define DVKT_NET_REASON_DEVICE_REALIZE_FAILED 13
#define DVKT_NET_REASON_DEVICE_REMOVED 14
// NetworkManager refused the request (DVKT_Net_GetError has its words).
#define DVKT_NET_REASON_REFUSED 100
// NetworkManager has no device for the modem.
#define DVKT_NET_REASON_NO_DEVICE 101
// NetworkManager left the system bus.
#define DVKT_NET_REASON_SERVICE_GONE 102

// The IP versions of a profile.
#define DVKT_NET_IP_V4 0
#define DVKT_NET_IP_V6 1
#define DVKT_NET_IP_V4V6 2

typedef struct DVKT_NET_PROFILE {
    const char16_t* name;      // the connection's name
    const char16_t* apn;
    const char16_t* user;      // may be empty
    const char16_t* password;  // may be empty; the SDK keeps no copy
    int32_t ipType;            // DVKT_NET_IP_...
} DVKT_NET_PROFILE;

typedef struct DVKT_NET_STATUS {
    int32_t mode;         // DVKT_NET_NO_SERVICE, _SERVICE or _SIMULATED
    int32_t state;        // DVKT_NET_STATE_...
    int32_t reason;       // DVKT_NET_REASON_... of the last change
    int64_t activatedMs;  // when it was activated (ms since the epoch), 0 while not
} DVKT_NET_STATUS;

// The connection's status into the caller's record. Status 0;
// DVKT_ERR_INVALID_ARG for a null record.
SDK_EXPORT long DVKT_Net_GetStatus(DVKT_NET_STATUS* status);
// NetworkManager's own words on the request it refused last, as a new UTF-16
// text (outside text: show it as plain text); empty when there are none.
SDK_EXPORT long DVKT_Net_GetError(char16_t** text);
// The network interface that carries the connection while it is up (the
// modem's NetworkManager device's IpInterface, e.g. "wwan0"), as a new UTF-16
// text; empty while not connected, when simulated or not known.
SDK_EXPORT long DVKT_Net_GetInterface(char16_t** name);
// Starts connecting the device in use with the profile and returns at once;
// the state follows in events. Status 0 when started; DVKT_ERR_NOT_FOUND
// without a modem; DVKT_ERR_INVALID_ARG for a null profile or text.
SDK_EXPORT long DVKT_Net_Connect(const DVKT_NET_PROFILE* profile);
// Starts ending the connection; returns at once.
SDK_EXPORT long DVKT_Net_Disconnect(void);

// Text messages of the device in use (ModemManager's Messaging): every
// change of the list (a message that arrived, was read in, changed its
// state or went) is raised as DVKT_EVENT_SMS_CHANGED on the DevMgr source,
// the end of a send or a delete as DVKT_EVENT_SMS_DONE. Reading changes
// nothing on the modem or the SIM.
#define DVKT_EVENT_SMS_CHANGED 6630
#define DVKT_EVENT_SMS_DONE 6631
// The USSD session of the device in use changed: its state, the network's
// answer or request, or the end of a request (DVKT_Ussd_GetStatus).
#define DVKT_EVENT_USSD_CHANGED 6640

// A request to the device that has not ended yet.
#define DVKT_ERR_PENDING 7L

// A message's state: ModemManager's.
#define DVKT_SMS_STATE_UNKNOWN 0
#define DVKT_SMS_STATE_STORED 1     // written, not sent
#define DVKT_SMS_STATE_RECEIVING 2  // parts still to come
#define DVKT_SMS_STATE_RECEIVED 3
#define DVKT_SMS_STATE_SENDING 4
#define DVKT_SMS_STATE_SENT 5
// Its texts (DVKT_Sms_GetText).
#define DVKT_SMS_NUMBER 1
#define DVKT_SMS_TEXT 2

typedef struct DVKT_SMS_INFO {
    int32_t id;           // the SDK's number for the message while it lasts
    int32_t state;        // DVKT_SMS_STATE_...
    int64_t timestampMs;  // when the network took it (ms since the epoch), 0 unknown
} DVKT_SMS_INFO;

// The messages of the device in use, in the order the modem lists them: up
// to capacity records into infos, and the number of messages into count.
// Status 0; DVKT_ERR_INVALID_ARG for a null pointer or a negative capacity.
SDK_EXPORT long DVKT_Sms_GetList(DVKT_SMS_INFO* infos, int32_t capacity, int32_t* count);
// A message's number or text (DVKT_SMS_...) as a new UTF-16 text, cleaned
// as device text (line breaks kept in the text). DVKT_ERR_NOT_FOUND for a
// message that is gone.
SDK_EXPORT long DVKT_Sms_GetText(int32_t id, int field, char16_t** text);
// Starts writing and sending a message and returns at once with a ticket;
// DVKT_EVENT_SMS_DONE follows when it ended. DVKT_ERR_NOT_FOUND without a
// modem; DVKT_ERR_INVALID_ARG for an empty number or text.
SDK_EXPORT long DVKT_Sms_Send(const char16_t* number, const char16_t* text, int32_t* ticket);
// Starts deleting a message from the modem and its storage; as above.
SDK_EXPORT long DVKT_Sms_Delete(int32_t id, int32_t* ticket);
// How the request of a ticket ended: 0 done, DVKT_ERR_PENDING while under
// way, DVKT_ERR_FAILED when the modem refused it, DVKT_ERR_NOT_FOUND for an
// unknown ticket.
SDK_EXPORT long DVKT_Sms_GetResult(int32_t ticket);

// The USSD session's state: ModemManager's.
#define DVKT_USSD_UNKNOWN 0
#define DVKT_USSD_IDLE 1
#define DVKT_USSD_ACTIVE 2          // a request is under way
#define DVKT_USSD_USER_RESPONSE 3   // the network waits for an answer
// Why the last request failed.
#define DVKT_USSD_ERR_NONE 0
#define DVKT_USSD_ERR_NO_SERVICE 1  // no modem, or one without USSD
#define DVKT_USSD_ERR_BUSY 2        // another session is under way
#define DVKT_USSD_ERR_NETWORK 3     // the network did not answer or refused
#define DVKT_USSD_ERR_FAILED 4      // the modem could not carry it out

typedef struct DVKT_USSD_STATUS {
    int32_t state;    // DVKT_USSD_...
    int32_t pending;  // 1 while a request of ours waits for its answer
    int32_t error;    // DVKT_USSD_ERR_... of the last request
} DVKT_USSD_STATUS;

// The session's status into the caller's record; the network's last answer
// or request (outside text, cleaned, lines kept) as a new UTF-16 text.
SDK_EXPORT long DVKT_Ussd_GetStatus(DVKT_USSD_STATUS* status, char16_t** answer);
// Starts a session with the code, answers the network's request, or ends
// the session; each returns at once, DVKT_EVENT_USSD_CHANGED follows.
// DVKT_ERR_NOT_FOUND without a modem; DVKT_ERR_INVALID_ARG for an empty text.
SDK_EXPORT long DVKT_Ussd_Initiate(const char16_t* code);
SDK_EXPORT long DVKT_Ussd_Respond(const char16_t* answer);
SDK_EXPORT long DVKT_Ussd_Cancel(void);

#ifdef __cplusplus
}
#endif

#endif
