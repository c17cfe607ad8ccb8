// Control calls of the device-service SDK, for tests, the demo and the
// reference device manager only: they stand in for the real hardware.
#ifndef CANOPY_SDK_CONTROL_H
#define CANOPY_SDK_CONTROL_H

#include "sdk.h"

#ifdef __cplusplus
extern "C" {
#endif

// Event sources an event can be raised on.
#define DVKT_SOURCE_DEV_INIT 0
#define DVKT_SOURCE_DEV_MGR 1

// Replaces the list of present devices (local 8-bit model names).
SDK_EXPORT void DVKT_Control_SetDevices(const char* const* names, int count);
// Sets the operator customization name the device reports.
SDK_EXPORT void DVKT_Control_SetCustomizeName(const char* name);
// Sets the network the SIM is registered with, written as in the devices
// file: the three-digit MCC followed by the two- or three-digit MNC, e.g.
// "26201". Null or the empty text means no network. Any other text is
// refused with DVKT_ERR_INVALID_ARG and changes nothing; 0 when taken.
SDK_EXPORT long DVKT_Control_SetOperator(const char* mccMnc);
// Queues an event for delivery on the SDK's event thread; returns at once.
SDK_EXPORT void DVKT_Control_RaiseEvent(int source, int code);
// Looks for devices: re-reads the devices file of the user-data folder when
// there is one (its devices and network replace the present ones), then reports DVKT_EVENT_DEV_DETECTED when at least one device
// is present, else DVKT_EVENT_DEV_DEVICE_INVALID, on the DEV_INIT source.
SDK_EXPORT void DVKT_Control_StartDetection(void);
// Waits until every queued event has been delivered.
SDK_EXPORT void DVKT_Control_FlushEvents(void);
// Sets the installation folder whose config/ holds the defaults and INI
// files; null returns to the folder of the SDK library itself.
SDK_EXPORT void DVKT_Control_SetInstallDirectory(const char16_t* path);
// Writes pending settings, forgets the open stores, the devices, the
// customize name, the network and the connection's state, so the next call
// starts over from the environment (CANOPY_USER_DATA) and the files.
SDK_EXPORT void DVKT_Control_Reset(void);

#ifdef __cplusplus
}
#endif

#endif
