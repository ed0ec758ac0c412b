// The Wi-Fi helper of the simple access-point setup: the cableless helper's operations on the
// shared KLSFSimpleAPAirPortSetup object, plus joining the printer's own access point.
#pragma once

#include <netsetup/managers/CHBKCablelessSetupHelper.h>

class CHBKSimpleAPSetupHelper final : public CHBKCablelessSetupHelper {
public:
    bool Initialize() override;
    bool GetCablelessSetupCapability(const char* hardwareType, _HBKCSH_CAPABILITYINFO* info) const override;
    _HBKCSH_PROCESS CreateWirelessLANConnection(IHBKCablelessSetupHelperCallbackIF* callback,
                                                const _HBKCSH_WLANSETUPINFO* accessPoint, bool, bool) override;
    void CreateWirelessLANConnection_StartThread(IHBKCablelessSetupHelperCallbackIF* callback,
                                                 const _HBKCSH_WLANSETUPINFO* accessPoint, bool, bool) override;
    void AbortCreateWirelessLANConnection() override;
    void SetCheckWiFi5GHz(bool printerSupports5GHz, bool ssidGiven) override;
    void SetSkipChangeWirelessLANConnection(bool skip) override;
    bool IsSkipedConnectionWiFiDirect5GHz() override;
    void CreateWirelessLANConnectionCompleted(bool result) override;

protected:
    KLSFAirPort* wifiObject() const override;
    bool restoreErrorLevelHigh(std::int64_t level) const override { return level == 3; }
    bool keepsMovedRecord() const override { return false; }
};
