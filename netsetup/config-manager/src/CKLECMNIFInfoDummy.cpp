// Device commands on dummy devices: a pause and a result chosen by the record's own
// "DebugMode.Dummy." properties, and for SetDetail the prepared values copied into the tree.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/modules/CKLProperty.h>

namespace {

const char* const kCommandNames[KLECM_COMMAND_COUNT] = {
    "CheckUnicast", "GetSupportInformation", "GetListInfo", "GetPowerMgmtState", "ExecutePowerMgmtCommand",
    "GetDetail", "RefreshSSIDList", "GetWirelessLANInfo", "CheckPassword", "SetDetail",
    "FactReset", "RebootPolling", "GetNetworkDiagnosis", "SetupWebService", "DeleteWebService",
};

// Default pause of every dummy command.
constexpr int kDefaultCommandSleep = 3000;

} // namespace

void CKLECMNIFInfo::applyDummySetDetail()
{
    CKLProperty* root = GetRootProperty();
    if (!root)
        return;
    bool applied = false;
    if (CKLProperty* values = GetProperty("DebugMode.Dummy.SetDetail", false)) {
        root->Marge(*values);
        applied = true;
    }
    CKLString prefix = GetPropertyString("DebugMode.Dummy.SetDetailPrefix");
    if (prefix.GetLength() > 0) {
        CKLString key("DebugMode.Dummy.SetDetail[");
        key += prefix;
        key += "]";
        if (CKLProperty* values = GetProperty(key, false)) {
            root->Marge(*values);
            applied = true;
        }
    }
    if (const CKLProperty* connect = GetConstProperty("DebugMode.Dummy.LAN.ConnectAfterSetDetail")) {
        bool connected = connect->ToBoolean(false);
        SetDiscovery(KLECM_CONNECT_LAN_KLPC, connected);
        SetLANConnected(connected);
    }
    if (const CKLProperty* unicast = GetConstProperty("DebugMode.Dummy.LAN.UnicastAfterSetDetail")) {
        bool flag = unicast->ToBoolean(false) && IsLANConnected();
        SetUnicast(KLECM_CONNECT_LAN_KLPC, flag);
        CKLVariant value;
        value.Set(flag);
        SetPropertyValue("LAN.UnicastFlag", value);
    }
    if (applied) {
        // A merge also copies the source node's own name onto the root.
        root->SetName(nullptr);
        ResetModify();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execDummyCommand(_KLECM_CONNECT_TYPE, _KLECM_COMMAND command)
{
    try {
        if (command == KLECM_COMMAND_SET_DETAIL)
            applyDummySetDetail();
        CKLString digits;
        digits.Int32ToString(command);
        CKLString sleepKey("DebugMode.Dummy.CommandSleep.");
        sleepKey += digits;
        const CKLProperty* sleep = GetConstProperty(sleepKey);
        sleepAllowStopCommand(sleep ? sleep->ToInt32(kDefaultCommandSleep) : kDefaultCommandSleep);
        if (command < 0 || command >= KLECM_COMMAND_COUNT)
            return KLECM_RESULT_SUCCESS;
        uint32_t count = ++m_dummyCounters[command];
        CKLString resultKey("DebugMode.Dummy.CommandResult.");
        resultKey += kCommandNames[command];
        resultKey += ".";
        digits.UInt32ToString(count);
        resultKey += digits;
        const CKLProperty* result = GetConstProperty(resultKey);
        return static_cast<_KLECM_RESULT>(result ? result->ToInt32(0) : 0);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}
