// The "ConnectionType" numbers of the messages between the setup assistant and the network-setup bundle:
// the setup kinds a request starts and the other requests the bundle serves. One table, which both sides
// read; a new type is one more line of it.
#pragma once

// name, number, whether it starts a setup
#define WISPEL_CONNECTION_TYPES(X)                                                                           \
    X(USB, 1, true)                                                                                          \
    X(WirelessLAN, 2, true)                                                                                  \
    X(WiredLAN, 3, true)                                                                                     \
    X(NetworkSetupWithSearch, 4, true)                                                                       \
    X(Cableless, 8, true)                                                                                    \
    X(SimpleAccessPoint, 9, true)                                                                            \
    X(WirelessLANThroughDirect, 11, true)                                                                     \
    X(Initialize, 10000, false)                                                                              \
    X(Terminate, 10001, false)                                                                               \
    X(Probe, 10002, false)                                                                                   \
    X(NetworkInfo, 10003, false)                                                                             \
    X(ScannerSettings, 10004, false)                                                                         \
    X(ScanAddDevice, 10005, false)                                                                           \
    X(ScanResetPreferredDevice, 10006, false)                                                                \
    X(ScanCheckPairing, 10007, false)                                                                        \
    X(SSIDList, 10008, false)

namespace WispelConnection {

#define WISPEL_CONNECTION_CONSTANT(name, number, setup) inline constexpr int name = number;
WISPEL_CONNECTION_TYPES(WISPEL_CONNECTION_CONSTANT)
#undef WISPEL_CONNECTION_CONSTANT

// A type that starts a setup (1, 2, 3, 4, 8, 9 and 11).
constexpr bool IsSetup(int type)
{
#define WISPEL_CONNECTION_SETUP(name, number, setup)                                                         \
    if (type == number)                                                                                      \
        return setup;
    WISPEL_CONNECTION_TYPES(WISPEL_CONNECTION_SETUP)
#undef WISPEL_CONNECTION_SETUP
    return false;
}

// Each type as the messages carry it: decimal text.
namespace Text {
#define WISPEL_CONNECTION_TEXT(name, number, setup) inline constexpr const char* name = #number;
WISPEL_CONNECTION_TYPES(WISPEL_CONNECTION_TEXT)
#undef WISPEL_CONNECTION_TEXT
} // namespace Text

} // namespace WispelConnection
