// The contract of the Wi-Fi helper bundle "KLSF.bundle": the two classes it exports by name through
// the bundle's principal-class factory, their shared objects, and the delegate they report to.
//
// Every question answers a platform value: a dictionary whose "ReturnCode" is 0 on success, or a
// Boolean. An answer that is null means the helper had none. Objects are reference counted; the shared
// objects belong to the bundle until the matching cleanup function runs. Members may be called from any
// thread; the delegate is held weakly (the caller clears it before the delegate goes away) and is told
// about the computer's address on a thread of the helper's own.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>

// The computer's security modes of a Wi-Fi network, as "apsSecurityMode" gives them. This is the one
// numbering of the Wi-Fi layer; the engine's own tables map from it.
inline constexpr std::int64_t KLSFSecurityNone = 0;
inline constexpr std::int64_t KLSFSecurityWEPUnknownSize = 1; // WEP whose key size the helper cannot tell
inline constexpr std::int64_t KLSFSecurityWEPAnySize = 2;     // WEP, key size decided by the key's length
inline constexpr std::int64_t KLSFSecurityWEP40 = 3;
inline constexpr std::int64_t KLSFSecurityWEP104 = 4;
inline constexpr std::int64_t KLSFSecurityWPAPersonal = 5;
inline constexpr std::int64_t KLSFSecurityWPA2Personal = 6;
inline constexpr std::int64_t KLSFSecurityWPAEnterprise = 8;   // no printer can join these two
inline constexpr std::int64_t KLSFSecurityWPA2Enterprise = 10;

class KLSFAirPortDelegate {
public:
    // The computer got its address on the printer's setup network (texts "192.168.x.y", "255.255.255.0").
    virtual void CablelessSetupStarted(const platform::Value& ipAddress, const platform::Value& subnetMask) = 0;

protected:
    ~KLSFAirPortDelegate() = default;
};

class KLSFAirPort : public platform::Object {
public:
    // Dictionaries: "ReturnCode" and the Booleans "HasEnableNIC", "HasEnableWiredNIC",
    // "HasEnableWirelessNIC", "HasEnableWiFiDirect".
    virtual platform::Value GetNICAvailability() = 0;
    // "ReturnCode", "IsWirelessOn".
    virtual platform::Value GetWirelessLANStatus() = 0;
    // For the hardware type (null: any). Of a KLSFAirPort: "ReturnCode", "CanCablelessSetup",
    // "ESSIDName", "Is5GHz"; of a KLSFSimpleAPAirPortSetup: "ReturnCode", "CanSimpleAPSetup",
    // "CanAutoSetup".
    virtual platform::Value GetCablelessSetupCapabilityWithHWType(const platform::Value& hardwareType,
                                                                  bool ibssCheckOn) = 0;
    // "CanCablelessSetup".
    virtual platform::Value GetCablelessSetupCapabilityWithHWType2(const platform::Value& hardwareType) = 0;
    // "SSID", "Is5GHz" and, when asked for and stored, "Password".
    virtual platform::Value GetWirelessSSIDInfo(bool withPassword) = 0;
    // An array of dictionaries: "SSID", "Is5GHz", "Channel", "RSSI", "MACAddress", "HasPassword",
    // "HasSecurity", "IsAdhoc", "IsDirectSSID". Each call is one scan.
    virtual platform::Value GetSSIDList(const platform::Value& options) = 0;
    // "ReturnCode" 0 when the printer's setup network of the type is in range.
    virtual platform::Value CheckExistWAC2Network(const platform::Value& hardwareType) = 0;
    // "PropertyValue".
    virtual platform::Value GetDevicePropertyForXMLPath(const platform::Value& path, const platform::Value& name) = 0;
    virtual platform::Value GetVersion() = 0;
    // Pass phrases: an empty text means none stored.
    virtual platform::Value GetWirelessLANKeychainPassword() = 0;
    virtual platform::Value GetKeychainPassword(const platform::Value& name) = 0;

    virtual bool IsPCSupport5GHz() = 0;
    virtual bool IsSupported() = 0;
    virtual bool IsRequireAdminForAirPortControl() = 0;
    virtual bool IsCablelessSetupNow() = 0;
    virtual bool IsIBSSCreatedForCablelessSetup() = 0;
    virtual bool IsWiFiDirect5GHz() = 0;
    virtual bool IsSkipedConnectionWiFiDirect5GHz() = 0;
    // Kind 1 keeps pass phrases.
    virtual std::int64_t AirPortBundleKind() = 0;
    virtual std::int64_t ErrorLevel() = 0;

    // "apsESSID" (data), "apsBSSID", "apsSecurityMode" (a KLSFSecurity number), "apsIsIBSS", "apsPassword",
    // "apsPasswordRaw"; null when the computer is on no Wi-Fi network.
    virtual platform::Value GetCurrentWirelessProperty() = 0;
    virtual platform::Value GetCablelessSetupWirelessProperty() = 0;
    // For the network's raw name (data): "apsPasswordRaw", "apsPassword".
    virtual platform::Value GetKeychainPasswordWithESSID(const platform::Value& rawName) = 0;
    virtual bool HasKeychainPasswordWithESSID(const platform::Value& rawName) = 0;
    virtual bool CheckChannelTo5GHzBandWithWirelessProperty(const platform::Value& properties) = 0;
    virtual bool CheckIBSSAndWPAWithWirelessProperty(const platform::Value& properties) = 0;

    // The cableless steps. A refusal answers false; where an error is asked for it receives a
    // dictionary of Booleans ("IsExistIBSS", "kIsUserCanceledCFStr" ...).
    virtual bool SetOption(const platform::Value& options) = 0;
    virtual bool CheckBeforeCablelessSetupWithHWType(const platform::Value& hardwareType, platform::Value* error) = 0;
    virtual bool RunCablelessSetupWithHWType(const platform::Value& hardwareType) = 0;
    // "ESSIDName", "ESSIDPassword".
    virtual bool SetAirPortCablelessSetupWithProperty(const platform::Value& properties) = 0;
    virtual bool EndCablelessSetup() = 0;
    virtual bool CheckAfterCablelessSetup() = 0;
    virtual bool AbortAirPortCablelessSetup() = 0;

    // "IPAddress", "SubnetMask".
    virtual platform::Value GetCurrentIPAddressInfo(bool refresh) = 0;
    virtual void SetDelegate(KLSFAirPortDelegate* delegate) = 0;
    virtual KLSFAirPortDelegate* Delegate() = 0;
};

// The simple access-point setup: the same operations on the printer's own access point.
class KLSFSimpleAPAirPortSetup : public KLSFAirPort {
};

// The class methods, exported by the bundle's code under these names. The shared objects are made on
// first use and kept until cleanup; the pointers are borrowed.
extern "C" {
typedef KLSFAirPort* (*KLSFSharedObjectFunction)();
typedef void (*KLSFCleanupFunction)();
}
#define KLSF_SHARED_AIRPORT "KLSFAirPortSharedAirPort"
#define KLSF_CLEANUP_SHARED_AIRPORT "KLSFAirPortCleanupSharedAirPort"
#define KLSF_SHARED_SIMPLE_AP "KLSFSimpleAPAirPortSetupSharedSimpleAPAirPortSetup"
#define KLSF_CLEANUP_SHARED_SIMPLE_AP "KLSFSimpleAPAirPortSetupCleanupSharedSimpleAPAirPortSetup"
