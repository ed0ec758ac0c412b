// Records that cross between the cableless setup manager and its Wi-Fi helpers, and the reader that
// turns the Wi-Fi helper's description of a network into one.
#pragma once

#include <wifi-helper/KLSFAirPort.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>

// Why a network cannot be used for the setup; 0 = usable.
enum : std::uint32_t {
    HBKCSH_ERROR_NOT_USABLE = 0x1,
    HBKCSH_ERROR_SEVERAL_INTERFACES = 0x2,
    HBKCSH_ERROR_SSID_NOT_ASCII = 0x10,
    HBKCSH_ERROR_5GHZ = 0x40,
    HBKCSH_ERROR_UNSUPPORTED_SECURITY = 0x80,
    HBKCSH_ERROR_WEP_KEY_INDEX = 0x100,
    HBKCSH_ERROR_ADHOC_WPA = 0x200,
    HBKCSH_ERROR_NO_KEY = 0x1000,
};

// The computer's Wi-Fi network at one moment; text fields are NUL-terminated.
struct _HBKCSH_WLANINFO {
    std::uint32_t ErrorFlag;
    char SSID[33];
    std::uint32_t STAMode;       // 1 infrastructure, 0 ad hoc
    std::int32_t SecurityMode;   // the printer's numbering
    std::int32_t APSecurityMode; // the helper's number as it came
    std::uint8_t HasPassword;
    char Password[65];
};

// The network the computer must join, read from the printer's simple access point.
struct _HBKCSH_WLANSETUPINFO {
    char SSID[33];
    std::uint32_t STAMode;
    std::uint32_t SecurityMode; // the printer's numbering; 4 for a simple access point
    char Password[65];
};

// An IPv4 address and mask in dotted text.
struct _HBKCSH_IPADDRESSINFO {
    char IPAddress[16];
    char SubnetMask[16];
};

// The answer of the capability test.
struct _HBKCSH_CAPABILITYINFO {
    bool CanCablelessSetup;
    char ESSIDName[33];
};

// The state of one helper operation: 0 done, 1 failed, 2 goes on (call the _StartThread twin and
// wait for the report), 3 canceled by the user in the Wi-Fi helper's dialog.
using _HBKCSH_PROCESS = std::int32_t;
enum : _HBKCSH_PROCESS {
    HBKCSH_PROCESS_SUCCESS = 0,
    HBKCSH_PROCESS_FAILED = 1,
    HBKCSH_PROCESS_RUNNING = 2,
    HBKCSH_PROCESS_CANCELED = 3,
};
// 4 selects the helper's "WAC2" road, every other value "Cableless".
using _HBKCSH_WACMODE = std::int32_t;

// Zeroes a record's secrets and then the rest; the compiler may not drop it as a dead store.
void HBKCSHWipe(void* record, std::size_t size);
template <typename Record> void HBKCSHWipe(Record& record) { HBKCSHWipe(&record, sizeof record); }

// Copies at most `size` - 1 bytes of `text` and a terminator.
void HBKCSHCopyText(char* field, std::size_t size, const char* text);

// The printer's security number of a helper security number (KLSFSecurity...): WEP of unknown size -1,
// any size 6, 40-bit 1, 104-bit 2, WPA 3, WPA2 4, enterprise 255 (with `unsupported` set), else 254.
std::int32_t HBKCSHPrinterSecurityMode(std::int64_t helperMode, bool* unsupported);

// Fills `info` (zeroed first) from a current-network dictionary ("apsESSID" data, "apsBSSID",
// "apsSecurityMode", "apsIsIBSS", "apsPassword"). A missing or mistyped key, a name that is no ASCII or
// is longer than 32 bytes, or a pass phrase longer than 64 bytes sets the error bits instead of a
// value. `airPort`, when given, is asked about the 5 GHz band (when `check5GHz`) and WPA on ad hoc.
void HBKCSHReadWLanInfo(const platform::Value& properties, KLSFAirPort* airPort, bool check5GHz,
                        _HBKCSH_WLANINFO& info);

// Fills `info` (zeroed first) with the error bits of a refused move's error dictionary; a key that is
// missing or no Boolean changes nothing. `ibssExists` and `canceled` receive "IsExistIBSS" and
// "kIsUserCanceledCFStr" (false when absent).
void HBKCSHReadMoveError(const platform::Value& error, bool check5GHz, _HBKCSH_WLANINFO& info, bool* ibssExists,
                         bool* canceled);
