// The configuration manager's built-in option table, built once per process.
#include <netsetup/config-manager/CKLECM.h>

#include <netsetup/config-manager/KLECMResult.h>

#include <mutex>
#include <vector>

namespace {

struct KLECMCommandDefaults {
    const char* name;
    const char* timeout;
    const char* retry;
};

// In the order of _KLECM_TIMEOUT_TYPE.
const KLECMCommandDefaults kCommandDefaults[] = {
    {"CheckUnicast", "2600", "4"},          {"GetSupportInformation", "3000", "7"},
    {"GetListInfo", "3000", "7"},           {"GetPowerMgmtState", "3000", "7"},
    {"ExecutePowerMgmtCommand", "3000", "7"}, {"GetDetail", "3000", "7"},
    {"RefreshSSIDList", "3000", "7"},       {"GetWirelessLANInfo", "3000", "7"},
    {"CheckPassword", "3000", "7"},         {"Unlock", "3000", "7"},
    {"Lock", "3000", "7"},                  {"SetDetail", "3000", "7"},
    {"FactReset", "3000", "7"},             {"RebootPolling", "3000", "0"},
    {"GetNetworkDiagnosis", "3000", "0"},
};

const char* const kOtherDefaults[][2] = {
    {"Initialize.RootDir", "$(DEFAULT_DIR)/Settings"},
    {"Initialize.DisableLocalizeUtility", "false"},
    {"Initialize.DefaultLangDir", "Default"},
    {"Initialize.BinDefineFile", "klres200.dat"},
    {"Initialize.XMLDefineFileConfFile", "klres201.dat"},
    {"Initialize.QOSVManager.Disable", "false"},
    {"Initialize.USBDriverWrapper.Disable", "false"},
    {"Initialize.DummyProbe.RootDir", "$(DEFAULT_DIR)/DummyProbe"},
    {"Initialize.DummyProbe.PropertyInfoFile", "PropertyInfo.xml"},
    {"Initialize.DummyProbe.PrinterListFile", "PrinterList.xml"},
    {"Config.NIFPropTree.FromIPAddressPath", "IPAddress"},
    {"Config.NIFPropTree.FromPortPath", "Port"},
    {"Config.NIFPropTree.BindIPAddressPath", "BindIPAddress"},
    {"Config.NIFPropTree.LDBCAddress", "LDBCAddress"},
    {"Option.Probe.ModuleInstanceName", "Probe"},
    {"Option.Probe.PacketListName", "Probe"},
    {"Option.Probe.SkipGetSupportInformation", "false"},
    {"Option.Probe.OmitGetMoreInfo", "false"},
    {"Option.Probe.EnableBindAddress", "false"},
    {"Option.Probe.EnableLocalDBCInfo", "false"},
    {"Option.LocalDBCInfo.EnableMultiAddressDetection", "false"},
    {"Option.CheckUnicast.NonUnicastDeviceFiltering", "false"},
    {"Option.GetWirelessLANInfo.SSIDScanInterval", "2000"},
    {"Option.GetWirelessLANInfo.SSIDScanTimeout", "60000"},
    {"Option.Unlock.UnlockTimeoutCoefficient", "12000"},
    {"Option.RebootPolling.ModuleInstanceName", "RebootPolling"},
    {"Option.RebootPolling.EnableBindAddress", "false"},
    {"Option.RebootPolling.EnableLocalDBCInfo", "false"},
    {"Option.RebootPolling.FirstWait", "15000"},
    {"Option.RebootPolling.SecondWait", "15000"},
    {"Option.RebootPolling.SecondRetryWait", "5000"},
    {"Option.RebootPolling.WaitForAutoIP", "180000"},
    {"Option.RebootPolling.WaitCancelRem", "30000"},
    {"Option.RebootPolling.FirstResponseTimeout", "180000"},
    {"Option.RebootPolling.MaxTimeout", "300000"},
    {"Option.RebootPolling.ExecGetDetail", "false"},
    {"Option.RebootPolling.ExecGetNetworkDiagnosis", "false"},
    {"Option.RebootPolling.WaitForGetNetworkDiagnosis", "120000"},
    {"Option.RebootPolling.ExecRebootPollingExtension", "false"},
    {"Option.RebootPolling.CompletedInFirstResponse", "false"},
    {"Option.GetNetworkDiagnosis.FirstWait", "5000"},
    {"Option.GetNetworkDiagnosis.PollingInterval", "5000"},
    {"Option.GetNetworkDiagnosis.ExecUDPTest", "true"},
    {"Option.GetNetworkDiagnosis.UDPTestInterval", "15000"},
    {"Option.GetNetworkDiagnosis.MaxTimeout", "100000"},
    {"Option.SetupWebService.FirstWait", "5000"},
    {"Option.SetupWebService.PollingInterval", "5000"},
    {"Option.SetupWebService.MaxTimeout", "300000"},
    {"Option.DeleteWebService.FirstWait", "5000"},
    {"Option.DeleteWebService.PollingInterval", "5000"},
    {"Option.DeleteWebService.MaxTimeout", "300000"},
    {"Option.RefreshNetworkInfo.RoutingInfo", "false"},
    {"Option.RefreshNetworkInfo.UnicastInfo", "false"},
    {"Option.RecoveryFromPowerSavingMode.Enable", "false"},
    {"Option.RecoveryFromPowerSavingMode.Interval", "5000"},
    {"Option.RecoveryFromPowerSavingMode.Timeout", "120000"},
    {"Option.QOCV.CheckMACAddress", "false"},
    {"Option.QOCV.SetData.ReceiverFault.RetryCount", "0"},
    {"Option.QOCV.SetData.ReceiverFault.Interval", "5000"},
};

KLECMOptionMap& defaultTable()
{
    static KLECMOptionMap table;
    return table;
}

void buildDefaultTable(KLECMOptionMap& table)
{
    for (const auto& entry : kOtherDefaults)
        table[CKLString(entry[0])] = CKLString(entry[1]);
    for (const auto& command : kCommandDefaults) {
        CKLString base("Option.");
        base += command.name;
        base += ".";
        CKLString key = base;
        key += "PacketListName";
        table[key] = CKLString(command.name);
        key = base;
        key += "Timeout";
        table[key] = CKLString(command.timeout);
        key = base;
        key += "Retry";
        table[key] = CKLString(command.retry);
    }
}

} // namespace

const CKLString& KLECMEmptyString()
{
    static const CKLString empty;
    return empty;
}

const KLECMOptionMap& CKLECM::GetDefaultProperties()
{
    static std::once_flag built;
    try {
        std::call_once(built, [] { buildDefaultTable(defaultTable()); });
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return defaultTable();
}

const CKLString& CKLECM::GetDefaultProperty(const char* key)
{
    if (!key)
        return KLECMEmptyString();
    const KLECMOptionMap& table = GetDefaultProperties();
    auto found = table.find(CKLString(key));
    return found == table.end() ? KLECMEmptyString() : found->second;
}

const char* CKLECM::GetTimeoutKey(_KLECM_TIMEOUT_TYPE type, bool retry)
{
    static const std::vector<CKLString> keys = [] {
        std::vector<CKLString> made;
        for (const auto& command : kCommandDefaults) {
            for (const char* word : {".Timeout", ".Retry"}) {
                CKLString key("Option.");
                key += command.name;
                key += word;
                made.push_back(key);
            }
        }
        return made;
    }();
    int index = static_cast<int>(type);
    if (index < 0 || index >= KLECM_TIMEOUT_COUNT)
        return "";
    return keys[static_cast<size_t>(index * 2 + (retry ? 1 : 0))];
}
