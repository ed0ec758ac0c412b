// The facade's record of one discovered device interface. Every record the configuration
// manager makes is one of these (through CKLHBKNIFInfoFactory). It adds to the base record the
// queries that interpret the device's property tree, the per-command status table, a second tree
// of setup values the user is about to send (with their validation and the step that turns them
// into marked device properties), and the reworking of scan lists and addresses for the screens.
//
// No operation takes a lock: the managers call the queries from the command-end callbacks, after
// the command on the record's own thread wrote its results.
#pragma once

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/IKLECMNIFInfoFactoryIF.h>
#include <netsetup/managers/KLHBKTypes.h>

#include <atomic>
#include <map>

class IHBKFacadeIF;
class CKLECMProperty;

class CKLHBKNIFInfo : public CKLECMNIFInfo {
public:
    explicit CKLHBKNIFInfo(CKLCMApi* api = nullptr);
    ~CKLHBKNIFInfo() override;

    void* GetObject() override { return this; }
    void MakeQOSVDataSetList(std::list<CKLString>& names, _KLECM_CONNECT_TYPE type,
                             _KLECM_COMMAND command) const override;
    bool IsIPAddressAvailable() override { return !IsAutoIPAddressSetup(); }
    bool IsGetNetworkDiagnosisError() override;
    bool IsSupportSSIDTriggerScanForKLPC() override;
    bool IsSSIDTriggerScanStartedForKLPC() override;
    bool IsSSIDTriggerScanFinishedForKLPC() override;
    bool IsSupportPowerSavingModeForKLPC() override;
    bool IsPowerSavingModeForKLPC() override;
    int GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC() override;
    bool MakeRecoveryFromPowerSavingModePacketForKLPC() override;
    bool IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC() override;
    bool IsEnableAdminPasswordForQOCV() override;
    bool IsAdminPasswordAuthenticationSuccessForQOCV() override;
    // Keeps this record; takes the other's owner when this one has none and ORs the conflict flag.
    void MargeNIFInfo(CKLECMNIFInfo& other) override;

    virtual IHBKFacadeIF* GetOwnerKLHBKInstance() const { return m_owner.load(); }
    // The first of "KLPC.00_0005.HardwareType" and "KLPC.00_0007.HardwareType"; all ones when
    // neither exists.
    virtual uint32_t GetHardwareType() const;
    virtual bool IsVersionSupported() const { return m_versionSupported; }
    virtual void SetVersionSupported(bool flag) { m_versionSupported = flag; }
    // A record without owner (a dummy made by hand) has no limit to compare with: supported.
    virtual bool IsKLPCVersionSupported() const;
    virtual bool IsAuthenticationVersionSupported() const;
    virtual CKLString GetModelname() const;
    virtual CKLString GetDeviceFamily() const;
    virtual void SetDeviceFamily(const char* family) { m_deviceFamily = family ? family : ""; }
    virtual CKLString GetDisplayIPAddress() const;
    // The texts below read any value kind as text; an absent key gives the empty text.
    virtual CKLString GetCurrentIPAddress() const { return textOf("IPAddress"); }
    virtual CKLString GetNICName() const { return textOf("NICName"); }
    virtual bool IsCurrentTopologyWired() const;
    virtual bool IsCurrentTopologyWireless() const;
    virtual bool IsUDPUnicast() const;
    virtual bool IsWiredLANConnected() const;
    virtual bool IsWirelessLANConnected() const;
    virtual bool IsWiFiDirectConnected() const;
    virtual bool IsIPAddrssConflict() const;
    virtual bool IsAutoIPAddressSetup() const;
    virtual bool IsUsingAPIPA() const;
    virtual bool IsGetDetailComplete() const { return GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL) == 0; }
    virtual bool IsWiredLANSupport() const;
    virtual bool IsWirelessLANSupport() const;
    virtual bool IsWirelessLANType2Support() const;
    virtual bool IsPOSPrinter() const;
    virtual bool IsPrinterSupport() const;
    virtual bool IsScannerSupport() const;
    virtual bool IsStorageSupport() const;
    virtual bool IsExtStorageSupport() const;
    virtual bool IsWSDSupport() const;
    virtual bool IsWSDEnable() const;
    virtual bool GetDiagnosisData(std::map<_KLHBK_DIAGNOSIS_ITEM, _KLHBK_DIAGNOSIS_RESULT>& data) const;
    virtual CKLString GetCurrentValue(const char* key) const { return GetPropertyString(key); }
    virtual CKLString GetSetupValue(const char* key) const;
    virtual _KLHBK_RESULT CheckSetupValue(const char* key, const char* value, CKLString& message) const;
    virtual _KLHBK_RESULT CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                           CKLString& errorKey, CKLString& message, int* detail) const;
    virtual _KLHBK_RESULT SetSetupValue(const char* key, const char* value, CKLString& message);
    virtual bool ModifySetupValue(const char* key) const;
    virtual bool ModifySetupValues(_KLHBK_SETUP_ITEM_GROUP group) const;
    virtual void DeleteSetupValue(const char* key);
    virtual void DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group);
    virtual bool IsExistSetupValue(const char* key) const { return getConstSetupProperty(key) != nullptr; }
    // Writes and marks the device properties of the chosen setting areas (bits 1 to 128).
    virtual _KLHBK_RESULT MakeSetupData(uint32_t areas);
    virtual _KLHBK_RESULT MakeSSIDListRefreshCommandForKLPC();
    // 4 for a command number above 6.
    virtual _KLHBK_RESULT GetCommandStatus(_TARGETNIF_COMMAND command) const;
    virtual bool IsUserCreatedNIFInfo() const { return m_userCreated; }
    virtual void GetAuthenticationVersion(int& major, int& minor) const;
    virtual CKLString GetAuthenticationVersionString() const;
    virtual CKLString GetAuthenticationMACAddress() const;
    virtual void SetOwnerKLHBKInstance(IHBKFacadeIF* owner) { m_owner = owner; }
    virtual void SetIPAddrssConflict(bool flag) { m_conflict = flag; }
    // Ignored for a command number above 6.
    virtual void SetCommandStatus(_TARGETNIF_COMMAND command, _KLHBK_RESULT status);
    virtual void SetForceUDPBroadcast() { SetUnicast(KLECM_CONNECT_LAN_KLPC, false); }
    virtual void SetLastSetupConnectType(_KLECM_CONNECT_TYPE type) { m_lastSetupConnectType = type; }
    virtual _KLECM_CONNECT_TYPE GetLastSetupConnectType() const { return m_lastSetupConnectType; }
    virtual void ClearSetupProperty();
    // Most scan-list entries of one kind that make it into a screen table; the rest are dropped.
    static constexpr int kMaxSSIDEntries = 1024;
    virtual _KLHBK_RESULT CreateOptimizeSSIDList();
    virtual _KLHBK_RESULT ConvertCurrentSSID();
    virtual _KLHBK_RESULT ConvertDefaultGateway();
    virtual void SetUserCreatedNIFInfo(bool flag) { m_userCreated = flag; }

    bool IsEnableKLPC() const;
    bool IsOEMPOSPrinter() const;
    const CKLProperty* getConstSetupProperty(const char* key) const;
    CKLProperty* getSetupRootProperty();
    CKLProperty* getSetupProperty(const char* path, bool create);

protected:
    virtual bool convertIPv4AddressToUInt32(const char* text, uint32_t& value) const;
    // Kind 0 host, 1 mask, 2 gateway, 3 link-local; 0 or 5, throws 4 or 15.
    virtual _KLHBK_RESULT checkIPAddressFormat(const char* text, CKLString& message, int kind) const;
    virtual _KLHBK_RESULT checkMaskedAddress(const char* address, const char* mask, CKLString& message) const;
    virtual _KLHBK_RESULT checkMaskedAddressCompare(const char* address, const char* gateway, const char* mask,
                                                    CKLString& message) const;
    virtual uint32_t converAddressStrToUInt32(const char* text) const;
    virtual _KLHBK_RESULT checkSSIDFormat(const char* text, CKLString& message) const;
    virtual _KLHBK_RESULT checkWEPFormat(const char* text, CKLString& message, int length) const;
    virtual _KLHBK_RESULT checkWPAFormat(const char* text, CKLString& message, int length, bool security) const;
    virtual void checkIPAddressGroup(const KLHBKStringMap& values, CKLString& errorKey, CKLString& message,
                                     int* detail) const;
    virtual void checkWirelessLANGroup(const KLHBKStringMap& values, CKLString& errorKey, CKLString& message) const;
    virtual bool getSetupPropertyValue(const char* path, CKLVariant& value) const;
    virtual bool setSetupPropertyValue(const char* path, const CKLVariant& value);
    virtual CKLString getSetupPropertyString(const char* path) const;
    virtual bool setSetupPropertyString(const char* path, const char* text);
    // Throws a _KLHBK_RESULT on failure.
    virtual void makeSendProperty(const char* key);


private:
    CKLString textOf(const char* key) const;
    bool uintOf(const char* key, uint32_t& value) const;
    // The validation message: the facade's "WISPEL_TEMP" text with "%s" made `address`.
    void writeMessage(CKLString& message, const char* address) const;
    void optimizeKind(bool infrastructure);

    std::atomic<IHBKFacadeIF*> m_owner{nullptr};
    std::atomic<bool> m_userCreated{false};
    std::atomic<bool> m_conflict{false};
    CKLProperty* m_setupRoot = nullptr;
    CKLString m_deviceFamily;
    _KLECM_CONNECT_TYPE m_lastSetupConnectType = KLECM_CONNECT_LAN_KLPC;
    std::atomic<int32_t> m_commandStatus[TARGETNIF_COMMAND_COUNT];
    std::atomic<bool> m_versionSupported{true};
};

// Makes every device record of the configuration manager; while a cableless setup runs it gives
// each new record the display filter's hardware type as its filter properties.
class CKLHBKNIFInfoFactory : public IKLECMNIFInfoFactoryIF {
public:
    CKLECMNIFInfo* CreateNIFInfo(CKLECM* manager, CKLECMApi* api) override;
    void DestroyNIFInfo(CKLECM* manager, CKLECMApi* api, CKLECMNIFInfo* record) override;
    virtual void SetOwnerKLHBKInstance(IHBKFacadeIF* owner) { m_owner = owner; }
    virtual IHBKFacadeIF* GetOwnerKLHBKInstance() const { return m_owner; }

private:
    IHBKFacadeIF* m_owner = nullptr;
};
