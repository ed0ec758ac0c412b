// The two adapters the facade handle hands the facade: a callback bridge that turns every facade
// callback into one call, with an information dictionary, on an owner; and a string provider that
// answers texts from the bundle's localized strings.
//
// The bridge calls its owner synchronously on the facade's calling thread. The information
// dictionaries never carry a record pointer: "NIFInfoObject" holds the device's MAC address, since
// records may be gone by the time the main thread reads a notification; the record itself is passed
// beside the dictionary for use during the call only.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/managers/IKLHBKCallbackIF.h>
#include <netsetup/managers/IKLHBKStringProviderIF.h>

#include <platform/core/Value.h>

class CKLHBKNIFInfo;

inline constexpr const char* PROPKEY_NIFInfoObject = "NIFInfoObject";
inline constexpr const char* PROPKEY_MACAddress = "MACAddress";
inline constexpr const char* PROPKEY_ConnectType = "ConnectType";
inline constexpr const char* PROPKEY_Result = "Result";
inline constexpr const char* PROPKEY_IsUnicast = "IsUnicast";
inline constexpr const char* PROPKEY_NIFInfoUpdated = "NIFInfoUpdated";
inline constexpr const char* PROPKEY_Error = "Error";
inline constexpr const char* PROPKEY_ExitCode = "ExitCode";
inline constexpr const char* PROPKEY_Step = "Step";

// What an owner of a bridge answers. Each default tells the bridge that the owner does not take
// that message (false), and the bridge then does nothing.
class IKLHBKCallbackOwner {
public:
    virtual ~IKLHBKCallbackOwner() = default;
    virtual bool OnInitializeWithResult(int) { return false; }
    virtual bool OnTerminate() { return false; }
    // `record` is valid for the call only.
    virtual bool OnProbeWithNIFInfoProperty(CKLHBKNIFInfo*, const platform::Value&) { return false; }
    virtual bool OnCheckUnicastWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnGetListInfoWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnGetDetailWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnGetWirelessLANInfoWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnCheckPasswordWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnSetDetailWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnRebootPollingWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnGetNetworkDiagnosisWithNIFInfoProperty(const platform::Value&) { return false; }
    virtual bool OnInternalErrorWithInfoProperty(const platform::Value&) { return false; }
    virtual bool OnExecuteCablelessSetupWithNIFInfoProperty(CKLHBKNIFInfo*, const platform::Value&) { return false; }
    virtual bool OnCablelessSetupProgressWithInfoProperty(const platform::Value&) { return false; }
    virtual bool OnUpdateButtonsInCablelessSetup() { return false; }
    // False: not taken; the facade is answered 0.
    virtual bool OnCablelessSetupAlert(const platform::Value&, int& answer)
    {
        answer = 0;
        return false;
    }
};

class KLHBKCallbackCocoaBridge : public IKLHBKCallbackIF, public CKLLockableObject {
public:
    explicit KLHBKCallbackCocoaBridge(IKLHBKCallbackOwner* owner) : m_owner(owner) {}
    IKLHBKCallbackOwner* Owner() const { return m_owner; }

    void OnInitialize(_KLHBK_RESULT result) override;
    void OnTerminate() override;
    void OnProbe(CKLHBKNIFInfo* record, CKLString mac, _KLHBK_CONNECT_TYPE type, bool unicast, bool updated) override;
    void OnCheckUnicast(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result,
                        bool unicast) override;
    void OnGetListInfo(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnGetDetail(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnGetWirelessLANInfo(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnCheckPassword(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnSetDetail(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnRebootPolling(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result,
                         bool flag) override;
    void OnGetNetworkDiagnosis(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override;
    void OnInternalError(_KLHBK_ERROR error) override;
    void OnExecuteCablelessSetup(_KLECS_RESULT result, CKLHBKNIFInfo* record, _KLEASYAPP_EXIT_CODE exitCode) override;
    void OnCablelessSetupProgress(_KLECS_STEP step) override;
    void OnUpdateButtonsInCablelessSetup() override;
    int OnCablelessSetupAlert(_KLECS_ALERTID alert) override;

    // The dictionary of a command callback: "NIFInfoObject" and "MACAddress" (the MAC text),
    // "ConnectType", "Result".
    static platform::Value CommandDictionary(const CKLString& mac, int connectType, int result);

private:
    IKLHBKCallbackOwner* m_owner;
};

// Texts from the bundle's localized strings; a key without an entry answers itself.
class KLHBKStringProviderCocoaBridge : public IKLHBKStringProviderIF {
public:
    CKLString GetString(const char* key) const override;
    CKLString GetLangCode() const override { return CKLString(); }
    bool IsRightToLeftLanguage() const override { return false; }
};
