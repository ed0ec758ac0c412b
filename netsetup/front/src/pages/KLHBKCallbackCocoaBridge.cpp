// The facade's callbacks as owner calls with information dictionaries, and the bundle's strings.
#include <netsetup/front/KLHBKCallbackCocoaBridge.h>

#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

using platform::Value;

namespace {

// Takes the bridge's lock for one locked callback; without it the callback does nothing.
class BridgeLock {
public:
    explicit BridgeLock(CKLLockableObject& object) : m_object(object), m_taken(object.Lock()) {}
    ~BridgeLock()
    {
        if (m_taken)
            m_object.Unlock();
    }
    explicit operator bool() const { return m_taken; }

private:
    CKLLockableObject& m_object;
    bool m_taken;
};

} // namespace

Value KLHBKCallbackCocoaBridge::CommandDictionary(const CKLString& mac, int connectType, int result)
{
    Value info = Value::dictionary();
    std::string text = static_cast<const char*>(mac) ? static_cast<const char*>(mac) : "";
    info.set(PROPKEY_NIFInfoObject, text);
    info.set(PROPKEY_MACAddress, text);
    info.set(PROPKEY_ConnectType, Value::integer(connectType));
    info.set(PROPKEY_Result, Value::integer(result));
    return info;
}

void KLHBKCallbackCocoaBridge::OnInitialize(_KLHBK_RESULT result)
{
    if (m_owner)
        m_owner->OnInitializeWithResult(result);
}

void KLHBKCallbackCocoaBridge::OnTerminate()
{
    if (m_owner)
        m_owner->OnTerminate();
}

void KLHBKCallbackCocoaBridge::OnProbe(CKLHBKNIFInfo* record, CKLString mac, _KLHBK_CONNECT_TYPE type, bool unicast,
                                       bool updated)
{
    BridgeLock lock(*this);
    if (!lock || !m_owner)
        return;
    Value info = Value::dictionary();
    std::string text = static_cast<const char*>(mac) ? static_cast<const char*>(mac) : "";
    if (record)
        info.set(PROPKEY_NIFInfoObject, text);
    info.set(PROPKEY_MACAddress, text);
    info.set(PROPKEY_ConnectType, Value::integer(type));
    info.set(PROPKEY_IsUnicast, Value::boolean(unicast));
    info.set(PROPKEY_NIFInfoUpdated, Value::boolean(updated));
    m_owner->OnProbeWithNIFInfoProperty(record, info);
}

#define KL_COMMAND_CALLBACK(Name, Message)                                                                 \
    void KLHBKCallbackCocoaBridge::Name(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type,           \
                                        _KLHBK_RESULT result)                                              \
    {                                                                                                      \
        BridgeLock lock(*this);                                                                            \
        if (lock && m_owner)                                                                               \
            m_owner->Message(CommandDictionary(mac, type, result));                                       \
    }

KL_COMMAND_CALLBACK(OnGetListInfo, OnGetListInfoWithNIFInfoProperty)
KL_COMMAND_CALLBACK(OnGetDetail, OnGetDetailWithNIFInfoProperty)
KL_COMMAND_CALLBACK(OnGetWirelessLANInfo, OnGetWirelessLANInfoWithNIFInfoProperty)
KL_COMMAND_CALLBACK(OnCheckPassword, OnCheckPasswordWithNIFInfoProperty)
KL_COMMAND_CALLBACK(OnSetDetail, OnSetDetailWithNIFInfoProperty)
KL_COMMAND_CALLBACK(OnGetNetworkDiagnosis, OnGetNetworkDiagnosisWithNIFInfoProperty)
#undef KL_COMMAND_CALLBACK

void KLHBKCallbackCocoaBridge::OnCheckUnicast(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type,
                                              _KLHBK_RESULT result, bool unicast)
{
    BridgeLock lock(*this);
    if (!lock || !m_owner)
        return;
    Value info = CommandDictionary(mac, type, result);
    info.set(PROPKEY_IsUnicast, Value::boolean(unicast));
    m_owner->OnCheckUnicastWithNIFInfoProperty(info);
}

void KLHBKCallbackCocoaBridge::OnRebootPolling(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type,
                                               _KLHBK_RESULT result, bool flag)
{
    BridgeLock lock(*this);
    if (!lock || !m_owner)
        return;
    Value info = CommandDictionary(mac, type, result);
    info.set(PROPKEY_IsUnicast, Value::boolean(flag));
    m_owner->OnRebootPollingWithNIFInfoProperty(info);
}

void KLHBKCallbackCocoaBridge::OnInternalError(_KLHBK_ERROR error)
{
    if (m_owner)
        m_owner->OnInternalErrorWithInfoProperty(Value::dictionary({{PROPKEY_Error, Value::integer(error)}}));
}

void KLHBKCallbackCocoaBridge::OnExecuteCablelessSetup(_KLECS_RESULT result, CKLHBKNIFInfo* record,
                                                       _KLEASYAPP_EXIT_CODE exitCode)
{
    BridgeLock lock(*this);
    if (!lock || !m_owner)
        return;
    Value info = Value::dictionary();
    if (record) {
        CKLString mac = record->GetMACAddress();
        info.set(PROPKEY_NIFInfoObject, std::string(static_cast<const char*>(mac) ? static_cast<const char*>(mac) : ""));
    }
    info.set(PROPKEY_Result, Value::integer(result));
    info.set(PROPKEY_ExitCode, Value::integer(exitCode));
    m_owner->OnExecuteCablelessSetupWithNIFInfoProperty(record, info);
}

void KLHBKCallbackCocoaBridge::OnCablelessSetupProgress(_KLECS_STEP step)
{
    BridgeLock lock(*this);
    if (lock && m_owner)
        m_owner->OnCablelessSetupProgressWithInfoProperty(Value::dictionary({{PROPKEY_Step, Value::integer(step)}}));
}

void KLHBKCallbackCocoaBridge::OnUpdateButtonsInCablelessSetup()
{
    BridgeLock lock(*this);
    if (lock && m_owner)
        m_owner->OnUpdateButtonsInCablelessSetup();
}

int KLHBKCallbackCocoaBridge::OnCablelessSetupAlert(_KLECS_ALERTID alert)
{
    BridgeLock lock(*this);
    int answer = 0;
    if (!lock || !m_owner)
        return 0;
    if (!m_owner->OnCablelessSetupAlert(Value::dictionary({{PROPKEY_Result, Value::integer(alert)}}), answer))
        return 0;
    return answer;
}

CKLString KLHBKStringProviderCocoaBridge::GetString(const char* key) const
{
    std::string text = key ? key : "";
    platform::Ref<platform::Bundle> bundle = KLSFBundleHelper::GetLocalizeStringContainerBundle();
    if (!bundle)
        return CKLString(text.c_str());
    return CKLString(bundle->localizedString(text, "").c_str());
}
