// The four tables that bind the procedure names of a sequence definition to functions: conditions,
// on-enter, on-leave and transition procedures. Each function is a thin adapter that reaches the
// manager behind the IESManagerIF it is handed and calls the manager's operation of its row.
//
// The tables are templates over the manager class M, so that the engine's tests bind the same names
// to a recording manager; the application's sequence manager is the one M in the product. The
// tables are filled by their constructors and never change, so lookups need no lock.
#pragma once

#include <netsetup/managers/IESManagerIF.h>

#include <map>

template <class F, class M> class TESProcProvider {
public:
    using Table = std::map<CKLString, F>;

    virtual ~TESProcProvider() { m_table.clear(); }

    // Exact lookup, letter case counting; null for a null or unknown name.
    virtual F GetProc(const char* name) const
    {
        if (!name)
            return nullptr;
        auto found = m_table.find(CKLString(name));
        return found == m_table.end() ? nullptr : found->second;
    }
    const Table& GetProcTable() const { return m_table; }

    // Both throw the engine's result 1 when the interface has no object behind it.
    static M& GetManager(IESManagerIF& manager)
    {
        void* object = manager.GetVoidPointer();
        if (!object)
            throw ES_RESULT_NOT_FOUND;
        return *static_cast<M*>(object);
    }
    static const M& GetConstManager(const IESManagerIF& manager)
    {
        const void* object = manager.GetConstVoidPointer();
        if (!object)
            throw ES_RESULT_NOT_FOUND;
        return *static_cast<const M*>(object);
    }

protected:
    Table m_table;
};

namespace es_detail {
// Names of a named-value parameter, compared without regard to letter case, first match wins.
struct NamedValue {
    const char* name;
    int value;
};
template <size_t N> int namedValue(const CKLString& param, const NamedValue (&names)[N])
{
    for (const NamedValue& entry : names)
        if (param.CompareNoCase(entry.name) == 0)
            return entry.value;
    return 0;
}
inline constexpr NamedValue kNavigationTypes[] = {
    {"USENAVIGATION_NONE", 0}, {"USENAVIGATION_WIRED", 2}, {"USENAVIGATION_WIRELESS", 3}};
inline constexpr NamedValue kMenuTypes[] = {{"SETUPMENU_ALL", 0}, {"SETUPMENU_PCSETTING", 1}};
inline constexpr NamedValue kSendTypes[] = {
    {"KLHBK_SENDTYPE_NONE", 0},          {"KLHBK_SENDTYPE_NETWORK", 1},       {"KLHBK_SENDTYPE_WIRELESS", 2},
    {"KLHBK_SENDTYPE_WIRELESS_AUTO", 3}, {"KLHBK_SENDTYPE_SECURITY_WEP", 4}, {"KLHBK_SENDTYPE_SECURITY_WPA", 5},
    {"KLHBK_SENDTYPE_SECURITY_AUTO", 6}, {"KLHBK_SENDTYPE_IP", 7},            {"KLHBK_SENDTYPE_MEMORYCARD", 8}};
inline constexpr NamedValue kErrorTypes[] = {
    {"KLHBK_ERRORTYPE_NOERROR", 0},        {"KLHBK_ERRORTYPE_CONNECTSEND", 1},
    {"KLHBK_ERRORTYPE_CONNECTPOLLING", 2}, {"KLHBK_ERRORTYPE_NETWORKSEND", 3},
    {"KLHBK_ERRORTYPE_NETWORKPOLLING", 4}, {"KLHBK_ERRORTYPE_PCSETTING", 5},
    {"KLHBK_ERRORTYPE_NOT_UNICAST_WIFI_DIRECT", 6}};
} // namespace es_detail

// The conditions that answer the manager's operation of the same name unchanged.
#define ES_SAME_NAME_CONDITIONS(X)                                                                                \
    X(IsAcceptEULA) X(IsProbeTimeout) X(IsFailedSetup) X(IsGetDetailSuccess) X(IsGetDetailRetrySuccess)          \
    X(IsSetDetailSuccess) X(IsSetDetailChecked) X(IsRebootPollingSuccess) X(IsRebootPollingChecked)              \
    X(IsPCSettingSuccess) X(IsPCSettingPreProbeSuccess) X(IsPCSettingChecked) X(IsSelectedUSBNavigation)         \
    X(IsSelectedWiredLANNavigation) X(IsSelectedWirelessLANNavigation) X(IsSelectedSecondPCNavigation)           \
    X(IsUSBSequence) X(IsUSBConnected) X(IsUSBConnectedOnly) X(IsWiredLANConnected) X(IsNetworkTypeChanged)      \
    X(IsUnicast) X(IsAutoSSIDSetting) X(IsAutoSSIDSettingPasswordMode) X(IsAutoSSIDSettingWEPSecurity)           \
    X(IsAutoSSIDSettingWPASecurity) X(IsAutoSSIDSettingAutoSecurity) X(IsSelectedMenuAllSetting)                 \
    X(IsSelectedNetworkTypeWired) X(IsSelectedNetworkTypeWirelessAuto) X(IsSelectedNetworkTypeWirelessManual)    \
    X(IsSelectedSecurityTypeNone) X(IsSelectedSecurityTypeWEP) X(IsSelectedSecurityTypeWPA)                      \
    X(IsSelectedSecurityTypeUnknown) X(IsNetworkSettingSkipped) X(IsIPSettingSkipped)                            \
    X(IsIPMemoryCardSendRequest) X(IsRetry) X(IsConnectionSettingSendError) X(IsConnectionSettingPollingError)   \
    X(IsConnectionSettingError) X(IsNetworkSettingError) X(IsCablelessSettingError) X(IsNIFPasswordCanceled)     \
    X(IsWindowsOS) X(IsEnabledWiredNetwork) X(IsEnabledWirelessNetwork) X(IsEnableBackIPorMemoryCard)            \
    X(IsEnableBackIP) X(IsStrageSupported) X(IsCurrentTopologyWired) X(IsCurrentTopologyWireless)                \
    X(IsAutoChangeNetworkCheck) X(IsWiredLANSupported) X(IsWirelessLANSupported) X(IsConnectionSettingChanged)   \
    X(IsCanDoAbortCablelessSetup) X(IsAdHocChangedCompleted) X(IsCablelessSettingPrinterFound)                   \
    X(IsExecuteCablelessSetupCompleted) X(IsCablelessSetupFailed) X(IsWiFiDirectConnected)                       \
    X(IsWirelessSetupMethodUSB) X(IsWirelessSetupMethodManual) X(IsWirelessSetupMethodWAC) X(IsProductTypeCIJ)   \
    X(IsDestinationCodeJP) X(IsNeedIPSettingForCIJ)

template <class M>
class CESConditionJudgmentProcProvider : public TESProcProvider<PESConditionJudgmentProc, M> {
    using Base = TESProcProvider<PESConditionJudgmentProc, M>;

public:
    CESConditionJudgmentProcProvider()
    {
#define ES_ADD(name) this->m_table[#name] = &CESConditionJudgmentProcProvider::name;
        ES_SAME_NAME_CONDITIONS(ES_ADD)
        ES_ADD(IsNIFProbed)
        ES_ADD(IsSingleNIFProbed)
        ES_ADD(AlwaysButtonDisable)
#undef ES_ADD
    }

#define ES_CONDITION(name)                                                                                        \
    static bool name(const IESManagerIF& manager) { return Base::GetConstManager(manager).name(); }
    ES_SAME_NAME_CONDITIONS(ES_CONDITION)
#undef ES_CONDITION
    static bool IsNIFProbed(const IESManagerIF& manager) { return Base::GetConstManager(manager).GetProbedNIFCount() > 0; }
    static bool IsSingleNIFProbed(const IESManagerIF& manager)
    {
        return Base::GetConstManager(manager).GetProbedNIFCount() == 1;
    }
    // Never true, and the manager is not asked.
    static bool AlwaysButtonDisable(const IESManagerIF&) { return false; }
};

template <class M> class CESOnEnterScreenProcProvider : public TESProcProvider<PESOnEnterScreenProc, M> {
    using Base = TESProcProvider<PESOnEnterScreenProc, M>;

public:
    CESOnEnterScreenProcProvider()
    {
        this->m_table["OnEnterAutoSkip"] = &OnEnterAutoSkip;
        this->m_table["OnEnterPreProbe"] = &OnEnterPreProbe;
        this->m_table["OnEnterPreConnectionSend"] = &OnEnterPreConnectionSend;
        this->m_table["OnEnterPreNetworkSend"] = &OnEnterPreNetworkSend;
        this->m_table["OnEnterPreRebootPolling"] = &OnEnterPreRebootPolling;
        this->m_table["OnEnterPrePCSetting"] = &OnEnterPrePCSetting;
        this->m_table["OnEnterPrePCSettingWithSupportForSkip"] = &OnEnterPrePCSettingWithSupportForSkip;
        this->m_table["OnEnterPreCablelessSetupOpening"] = &OnEnterPreCablelessSetupOpening;
    }

    // Passes the screen on in the direction it was entered.
    static int OnEnterAutoSkip(IESManagerIF&, int, int, int event) { return event; }
    static int OnEnterPreProbe(IESManagerIF& manager, int, int, int)
    {
        Base::GetManager(manager).ClearAllNIFList();
        return ES_INVALID_ID;
    }
    static int OnEnterPreConnectionSend(IESManagerIF& manager, int, int, int)
    {
        Base::GetManager(manager).OnEnterPreConnectionSend();
        return ES_INVALID_ID;
    }
    static int OnEnterPreNetworkSend(IESManagerIF& manager, int, int, int)
    {
        Base::GetManager(manager).OnEnterPreNetworkSend();
        return ES_INVALID_ID;
    }
    static int OnEnterPreRebootPolling(IESManagerIF& manager, int, int, int)
    {
        Base::GetManager(manager).OnEnterPreRebootPolling();
        return ES_INVALID_ID;
    }
    static int OnEnterPrePCSetting(IESManagerIF& manager, int, int, int)
    {
        Base::GetManager(manager).OnEnterPrePCSetting();
        return ES_INVALID_ID;
    }
    static int OnEnterPrePCSettingWithSupportForSkip(IESManagerIF& manager, int, int, int)
    {
        return Base::GetManager(manager).OnEnterPrePCSettingWithSupportForSkip();
    }
    static int OnEnterPreCablelessSetupOpening(IESManagerIF& manager, int, int, int)
    {
        M& m = Base::GetManager(manager);
        m.SetCablelessSetupProgressStep(0);
        m.SetCablelessSetupProgressResult(0);
        m.SetSendType(0);
        m.SetErrorType(0);
        return ES_INVALID_ID;
    }
};

template <class M> class CESOnLeaveScreenProcProvider : public TESProcProvider<PESOnLeaveScreenProc, M> {
    using Base = TESProcProvider<PESOnLeaveScreenProc, M>;

public:
    CESOnLeaveScreenProcProvider()
    {
        this->m_table["OnLeaveSettingSend"] = &OnLeaveSettingSend;
        this->m_table["OnLeaveConnectionSettingPassed"] = &OnLeaveConnectionSettingPassed;
        this->m_table["OnLeaveConnectionSettingChanged"] = &OnLeaveConnectionSettingChanged;
        this->m_table["OnLeaveCablelessSetupSend"] = &OnLeaveCablelessSetupSend;
        this->m_table["OnLeaveWirelessSetupMethod"] = &OnLeaveWirelessSetupMethod;
    }

    // Going back keeps what was gathered to send.
    static void OnLeaveSettingSend(IESManagerIF& manager, int, int, int event, bool)
    {
        if (event != 1)
            Base::GetManager(manager).SetSendType(0);
    }
    static void OnLeaveConnectionSettingPassed(IESManagerIF& manager, int, int, int event, bool)
    {
        if (event != 0)
            return;
        M& m = Base::GetManager(manager);
        m.SetSendType(0);
        m.SetErrorType(0);
    }
    static void OnLeaveConnectionSettingChanged(IESManagerIF& manager, int, int, int event, bool)
    {
        if (event == 0)
            Base::GetManager(manager).SetConnectionSettingChanged(true);
        else if (event == 1)
            Base::GetManager(manager).SetConnectionSettingChanged(false);
    }
    static void OnLeaveCablelessSetupSend(IESManagerIF& manager, int, int, int event, bool)
    {
        if (event != 0)
            return;
        M& m = Base::GetManager(manager);
        m.SetCablelessSetupProgressStep(0);
        m.SetSendType(0);
        m.SetErrorType(0);
    }
    static void OnLeaveWirelessSetupMethod(IESManagerIF& manager, int, int, int event, bool)
    {
        if (event != 0)
            return;
        M& m = Base::GetManager(manager);
        if (m.GetWirelessSetupMethodInt() == 3)
            m.SetCablelessSetupProgressResult(0);
    }
};

// Procedures with a Boolean parameter (the core string's reading, default false) and procedures
// that ignore their parameter: each calls the manager's operation of the same name.
#define ES_BOOLEAN_TRANSITIONS(X)                                                                                 \
    X(SetNetworkSettingSkipped) X(SetIPMemoryCardSettingSkipped) X(SetPCSettingSkipped) X(SetNIFPasswordCanceled) \
    X(SetWirelessEnable) X(SetEnableBackIPStatus)
#define ES_PLAIN_TRANSITIONS(X)                                                                                   \
    X(ResetWirelessEnable) X(SetNetworkDefaultEasy) X(SetNetworkDefaultAdvanced) X(SetMemoryCardFullAccess)       \
    X(SetMemoryCardReadOnly) X(ClearWirelessAutoSettingInfo) X(SetForceWiredLANForEasy)

template <class M>
class CESOnScreenTransitionProcProvider : public TESProcProvider<PESOnScreenTransitionProc, M> {
    using Base = TESProcProvider<PESOnScreenTransitionProc, M>;

public:
    CESOnScreenTransitionProcProvider()
    {
#define ES_ADD(name) this->m_table[#name] = &CESOnScreenTransitionProcProvider::name;
        ES_ADD(SetNavigationType)
        ES_ADD(SetMenuType)
        ES_ADD(SetSendType)
        ES_ADD(CancelSendType)
        ES_ADD(SetErrorType)
        ES_BOOLEAN_TRANSITIONS(ES_ADD)
        ES_PLAIN_TRANSITIONS(ES_ADD)
#undef ES_ADD
    }

#define ES_NAMED(name, names)                                                                                     \
    static void name(IESManagerIF& manager, int, int, int, const CKLString& param)                                \
    {                                                                                                             \
        Base::GetManager(manager).name(es_detail::namedValue(param, es_detail::names));                           \
    }
    ES_NAMED(SetNavigationType, kNavigationTypes)
    ES_NAMED(SetMenuType, kMenuTypes)
    ES_NAMED(SetSendType, kSendTypes)
    ES_NAMED(CancelSendType, kSendTypes)
    ES_NAMED(SetErrorType, kErrorTypes)
#undef ES_NAMED
#define ES_BOOLEAN(name)                                                                                          \
    static void name(IESManagerIF& manager, int, int, int, const CKLString& param)                                \
    {                                                                                                             \
        Base::GetManager(manager).name(param.ToBoolean(false));                                                   \
    }
    ES_BOOLEAN_TRANSITIONS(ES_BOOLEAN)
#undef ES_BOOLEAN
#define ES_PLAIN(name)                                                                                            \
    static void name(IESManagerIF& manager, int, int, int, const CKLString&) { Base::GetManager(manager).name(); }
    ES_PLAIN_TRANSITIONS(ES_PLAIN)
#undef ES_PLAIN
};

// ES_SAME_NAME_CONDITIONS, ES_BOOLEAN_TRANSITIONS and ES_PLAIN_TRANSITIONS stay defined: a manager
// that stands in for the application's one (in tests) lists its operations from them.
