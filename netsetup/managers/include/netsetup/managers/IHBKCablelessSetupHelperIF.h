// The cableless setup manager's view of the computer's Wi-Fi: one helper behind this interface, the
// manager's side that hears of the end of an asynchronous helper operation, and the bridge's side
// that a helper implements.
//
// An operation answers a _HBKCSH_PROCESS; on 2 the caller calls the operation's _StartThread twin
// with the same arguments and waits for the matching report. The caller keeps the records it handed
// in alive until that report has arrived or it has called AbortWirelessLANOperation, after which no
// report reaches it and no record of it is written.
#pragma once

#include <netsetup/managers/HBKCablelessSetupRecords.h>

class IHBKCablelessSetupHelperIF;

class IHBKCablelessSetupHelperCallbackIF {
public:
    virtual ~IHBKCablelessSetupHelperCallbackIF() = default;
    virtual void OnGetCurrentWirelessLANInfo(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) = 0;
    virtual void OnCheckBeforeCablelessSetupWithHWType(const IHBKCablelessSetupHelperIF* helper) = 0;
    virtual void OnChangeWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) = 0;
    virtual void OnRestoreWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) = 0;
    virtual void OnCreateWirelessLANConnection(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) = 0;
    virtual void OnGetUsableIPAddressInfo(const IHBKCablelessSetupHelperIF* helper, _HBKCSH_PROCESS process) = 0;
};

class IHBKCablelessSetupHelperIF {
public:
    virtual ~IHBKCablelessSetupHelperIF() = default;

    virtual bool Initialize() = 0;
    virtual void Terminate() = 0;
    virtual bool IsNICAvailable() const = 0;
    virtual bool IsWirelessLANEnabled() const = 0;
    virtual bool GetCablelessSetupCapability(const char* hardwareType, _HBKCSH_CAPABILITYINFO* info) const = 0;
    virtual _HBKCSH_PROCESS GetCurrentWirelessLANInfo(IHBKCablelessSetupHelperCallbackIF* callback,
                                                      _HBKCSH_WLANINFO* info, bool asynchronous) = 0;
    virtual void GetCurrentWirelessLANInfo_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                       _HBKCSH_WLANINFO* info, bool asynchronous) = 0;
    virtual _HBKCSH_PROCESS ChangeWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                        const char* hardwareType, bool* ibssExists,
                                                        bool* errorLevelHigh, _HBKCSH_WLANINFO* info) = 0;
    virtual void ChangeWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                         const char* hardwareType, bool* ibssExists,
                                                         bool* errorLevelHigh, _HBKCSH_WLANINFO* info) = 0;
    virtual _HBKCSH_PROCESS RestoreWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                         bool* errorLevelHigh) = 0;
    virtual void RestoreWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                          bool* errorLevelHigh) = 0;
    virtual _HBKCSH_PROCESS CreateWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF*,
                                                        const _HBKCSH_WLANSETUPINFO*, bool, bool)
    {
        return HBKCSH_PROCESS_FAILED;
    }
    virtual void CreateWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF*,
                                                         const _HBKCSH_WLANSETUPINFO*, bool, bool)
    {
    }
    virtual void AbortCreateWirelessLANConnection() {}
    virtual bool IsWirelessLANConnectionChanged() const = 0;
    virtual _HBKCSH_PROCESS GetUsableIPAddressInfo(IHBKCablelessSetupHelperCallbackIF* callback,
                                                   _HBKCSH_IPADDRESSINFO* info) = 0;
    virtual void GetUsableIPAddressInfo_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                    _HBKCSH_IPADDRESSINFO* info) = 0;
    virtual void AbortGetUsableIPAddressInfo() = 0;
    virtual bool GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh) = 0;
    virtual bool SetWACSetupOption(_HBKCSH_WACMODE mode, int totalSeconds, int searchSeconds) = 0;
    virtual void SetCheckWiFi5GHz(bool printerSupports5GHz, bool ssidGiven) = 0;
    virtual void SetSkipChangeWirelessLANConnection(bool skip) = 0;
    virtual bool IsWiFiDirect5GHz() = 0;
    virtual bool IsSkipedConnectionWiFiDirect5GHz() = 0;
    // Gives up a read, move or restore whose report did not come in time: the Wi-Fi helper is told
    // to abort, and a report that still comes writes no record and reaches no caller.
    virtual void AbortWirelessLANOperation() = 0;
};

// The bridge's reports, on its worker threads.
class IHBKCablelessSetupCocoaBridgeCallbackIF {
public:
    virtual ~IHBKCablelessSetupCocoaBridgeCallbackIF() = default;
    virtual void GetCurrentWirelessLANInfoCompleted(bool result, const _HBKCSH_WLANINFO* info) = 0;
    virtual void CheckBeforeCablelessSetupWithHWTypeCompleted() = 0;
    virtual void ChangeWirelessLANConnectionCompleted(bool result, bool ibssExists, const _HBKCSH_WLANINFO* info) = 0;
    virtual void ChangeWirelessLANConnectionCanceled() = 0;
    virtual void RestoreWirelessLANConnectionCompleted(bool result) = 0;
    virtual void CreateWirelessLANConnectionCompleted(bool) {}
    virtual void GetUsableIPAddressInfoCompleted(bool result, const char* ipAddress, const char* subnetMask) = 0;
};
