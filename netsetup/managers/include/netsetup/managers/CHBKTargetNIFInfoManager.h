// Keeps the device the setup works on (the target, named by MAC address and looked up anew in the
// communication manager's records on every call) and runs the setup's device commands on it,
// marking each command's status slot 24 while it runs.
#pragma once

#include <netsetup/managers/CHBKManagerBase.h>

class CKLHBKNIFInfo;

class CHBKTargetNIFInfoManager : public CHBKManagerBase {
public:
    CHBKTargetNIFInfoManager() = default;
    ~CHBKTargetNIFInfoManager() override;

    virtual void Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element);
    virtual void Terminate();
    virtual CKLHBKNIFInfo* GetTargetNIFInfo() const;
    virtual CKLString GetTargetNIFInfoMACAddress() const;
    // Failures are caught inside: the target stays; a refused sequence goes to OnInternalError.
    virtual void SetTargetNIFInfo(const char* macAddress);
    virtual void ClearTargetNIFInfo();
    virtual CKLString GetCurrentValue(const char* path) const;
    virtual CKLString GetSetupValue(const char* path) const;
    virtual int CheckSetupValue(const char* path, const char* value, CKLString& message) const;
    virtual int CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values, CKLString& errorKey,
                                 CKLString& message, int* detail) const;
    virtual int SetSetupValue(const char* path, const char* value, CKLString& message);
    virtual void DeleteSetupValue(const char* path);
    virtual void DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group);
    virtual bool IsExistSetupValue(const char* path);
    virtual int GetDetail(_KLHBK_USE_CONNECT_TYPE use);
    virtual int GetDetailRetry(_KLHBK_USE_CONNECT_TYPE use);
    virtual int GetWirelessLANInfo(_KLHBK_USE_CONNECT_TYPE use);
    virtual int CheckPassword(_KLHBK_USE_CONNECT_TYPE use, const char* password);
    virtual int SetDetail(_KLHBK_USE_CONNECT_TYPE use, const char* userName, const char* password);
    virtual int RebootPolling(_KLHBK_USE_CONNECT_TYPE use);
    virtual int GetNetworkDiagnosis(_KLHBK_USE_CONNECT_TYPE use);
    // Stops the target's command and makes every running slot 17.
    virtual void StopCommand();
    virtual bool IsGetDetailComplete() const;
    // Throws 2 when not initialised, 19 when the device is gone.
    virtual CKLHBKNIFInfo* getTargeNIFInfo() const;
    virtual _KLECM_CONNECT_TYPE getConnectType(CKLHBKNIFInfo& record, _KLHBK_COMMAND command,
                                               _KLHBK_USE_CONNECT_TYPE use) const;

private:
    template <typename Start>
    int runCommand(_TARGETNIF_COMMAND slot, CKLHBKNIFInfo& record, Start&& start);

    mutable CKLThreadSync m_macSync;
    CKLString m_targetMAC;
};
