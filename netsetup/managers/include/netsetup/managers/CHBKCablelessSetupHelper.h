// The cableless setup's Wi-Fi helper: every operation goes through one bridge it owns, or through
// the Wi-Fi helper bundle's shared objects. CHBKSimpleAPSetupHelper (its own header) changes the few
// operations in which the simple access-point setup differs.
//
// Requests come from the manager's setup thread, one at a time; completions arrive on the bridge's
// worker threads. The caller's records and the callback stored by a request sit under one lock,
// which a completion holds while it writes them and reports, and AbortWirelessLANOperation takes to
// forget them: after it returns, no completion of the given-up request touches the caller.
#pragma once

#include <netsetup/managers/HBKCablelessSetupCocoaBridge.h>
#include <netsetup/managers/IHBKCablelessSetupHelperIF.h>

#include <platform/core/Object.h>

#include <mutex>

class CHBKCablelessSetupHelper : public IHBKCablelessSetupHelperIF, public IHBKCablelessSetupCocoaBridgeCallbackIF {
public:
    CHBKCablelessSetupHelper() = default;
    ~CHBKCablelessSetupHelper() override;

    // False when the Wi-Fi helper bundle has no shared KLSFAirPort.
    bool Initialize() override;
    void Terminate() override;
    bool IsNICAvailable() const override;
    bool IsWirelessLANEnabled() const override;
    bool GetCablelessSetupCapability(const char* hardwareType, _HBKCSH_CAPABILITYINFO* info) const override;
    _HBKCSH_PROCESS GetCurrentWirelessLANInfo(IHBKCablelessSetupHelperCallbackIF* callback, _HBKCSH_WLANINFO* info,
                                              bool asynchronous) override;
    void GetCurrentWirelessLANInfo_StartThread(IHBKCablelessSetupHelperCallbackIF* callback, _HBKCSH_WLANINFO* info,
                                               bool asynchronous) override;
    _HBKCSH_PROCESS ChangeWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback, const char* hardwareType,
                                                bool* ibssExists, bool* errorLevelHigh, _HBKCSH_WLANINFO* info) override;
    void ChangeWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback, const char* hardwareType,
                                                 bool* ibssExists, bool* errorLevelHigh, _HBKCSH_WLANINFO* info) override;
    _HBKCSH_PROCESS RestoreWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                 bool* errorLevelHigh) override;
    void RestoreWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                  bool* errorLevelHigh) override;
    bool IsWirelessLANConnectionChanged() const override;
    _HBKCSH_PROCESS GetUsableIPAddressInfo(IHBKCablelessSetupHelperCallbackIF* callback,
                                           _HBKCSH_IPADDRESSINFO* info) override;
    void GetUsableIPAddressInfo_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                            _HBKCSH_IPADDRESSINFO* info) override;
    void AbortGetUsableIPAddressInfo() override;
    bool GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh) override;
    bool SetWACSetupOption(_HBKCSH_WACMODE mode, int totalSeconds, int searchSeconds) override;
    void SetCheckWiFi5GHz(bool printerSupports5GHz, bool ssidGiven) override;
    void SetSkipChangeWirelessLANConnection(bool) override {}
    bool IsWiFiDirect5GHz() override;
    bool IsSkipedConnectionWiFiDirect5GHz() override { return false; }
    void AbortWirelessLANOperation() override;

    void GetCurrentWirelessLANInfoCompleted(bool result, const _HBKCSH_WLANINFO* info) override;
    void CheckBeforeCablelessSetupWithHWTypeCompleted() override;
    void ChangeWirelessLANConnectionCompleted(bool result, bool ibssExists, const _HBKCSH_WLANINFO* info) override;
    void ChangeWirelessLANConnectionCanceled() override;
    void RestoreWirelessLANConnectionCompleted(bool result) override;
    void GetUsableIPAddressInfoCompleted(bool result, const char* ipAddress, const char* subnetMask) override;

    bool IsCheckWiFi5GHz() const { return m_bCheckWiFi5GHz; }
    HBKCablelessSetupCocoaBridge* GetBridge() const { return m_objBridge.get(); }

protected:
    // The Wi-Fi object of moves, restores, creates and state queries.
    virtual KLSFAirPort* wifiObject() const;
    // Whether a failed restore ended at a high error level.
    virtual bool restoreErrorLevelHigh(std::int64_t level) const { return level >= 3; }
    // Whether the move's completion copies the reported record (else it zeroes the stored one).
    virtual bool keepsMovedRecord() const { return true; }
    // Stores the callback and the caller's records of one request.
    void storeRequest(IHBKCablelessSetupHelperCallbackIF* callback, _HBKCSH_WLANINFO* info, bool* ibssExists,
                      bool* errorLevelHigh, _HBKCSH_IPADDRESSINFO* address);

    platform::Ref<HBKCablelessSetupCocoaBridge> m_objBridge;
    std::mutex m_requestMutex;
    IHBKCablelessSetupHelperCallbackIF* m_pCallbackIF = nullptr;
    _HBKCSH_WLANINFO* m_pWLanInfo = nullptr;
    bool* m_pbExistIBSS = nullptr;
    bool* m_pbErrorLevelHigh = nullptr;
    _HBKCSH_IPADDRESSINFO* m_pIPAddressInfo = nullptr;
    bool m_bCheckWiFi5GHz = false;
};
