// Interface numbers for QueryInterface and GetPlugin, and the CLSIDs of the
// plug-ins the core library refers to by value.
#ifndef CANOPY_PLUGINIDS_H
#define CANOPY_PLUGINIDS_H

namespace InterfaceNo {
constexpr int Self = 0;                   // GetPlugin only: the plug-in object itself
constexpr int Service = 4097;             // 0x1001: device manager, call, layout, Tierpick
constexpr int MainFrameService = 4113;    // 0x1011: IMainFrameUIService
constexpr int NotifyService = 8209;       // 0x2011: INotifyService
constexpr int UICommand = 12289;          // 0x3001: IUICommandPlugin
constexpr int Contacts = 16401;           // 0x4011: IContacts
constexpr int NetConnectSetting = 28689;  // 0x7011: INetConnectSetting
}

namespace Clsid {
constexpr char DeviceManager[] = "8772F2BF-3227-4203-AFDD-DBAD1E9D1F98";
constexpr char MainFrame[] = "D754AE84-535F-4c18-85F8-F154CFE34DDF";
constexpr char NotifyService[] = "C986A689-A5F6-4215-84BD-39BA626F1F57";
constexpr char CallUI[] = "58A0343A-93DB-4ea2-92B4-C51589629381";
constexpr char NotBulkLoadedA[] = "FCDC307E-06DC-4dfa-AC83-834D0E306D48";
constexpr char NotBulkLoadedB[] = "D2AB6727-AF80-4ef7-B37E-F217803B85A4";
constexpr char Tierpick[] = "AB3E0A87-107B-406c-9DB8-812B27AC92EF";
constexpr char NetConnectSetting[] = "84CC0B43-5AEB-4de3-9FA1-98B97D73E13E";
}

#endif
