// Device record of the facade: capability and state queries, command statuses, the factory.
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <netsetup/config-manager/CKLECMApi.h>
#include <netsetup/config-manager/CKLECMProperty.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CKLHBKDeviceFilterInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

#include <new>

namespace {
uint32_t u32(const CKLProperty* p) { return p ? p->ToUInt32(0) : 0; }
uint16_t u16(const CKLProperty* p) { return p ? p->ToUShort(0) : 0; }
uint8_t u8(const CKLProperty* p) { return p ? p->ToByte(0) : 0; }
}

CKLHBKNIFInfo::CKLHBKNIFInfo(CKLCMApi* api) : CKLECMNIFInfo(api)
{
    for (auto& status : m_commandStatus)
        status = KLHBK_RESULT_NOT_RUN;
}

CKLHBKNIFInfo::~CKLHBKNIFInfo()
{
    if (m_setupRoot)
        m_setupRoot->Destroy();
}

CKLString CKLHBKNIFInfo::textOf(const char* key) const
{
    const CKLProperty* node = GetConstProperty(key);
    return node ? node->ToString("") : CKLString();
}

bool CKLHBKNIFInfo::uintOf(const char* key, uint32_t& value) const
{
    const CKLProperty* node = GetConstProperty(key);
    if (!node)
        return false;
    value = node->ToUInt32(0);
    return true;
}

uint32_t CKLHBKNIFInfo::GetHardwareType() const
{
    uint32_t value = 0;
    if (uintOf("KLPC.00_0005.HardwareType", value) || uintOf("KLPC.00_0007.HardwareType", value))
        return value;
    return 0xFFFFFFFFu;
}

bool CKLHBKNIFInfo::IsWiredLANSupport() const { return u32(GetConstProperty("KLPC.00_0008.SupportTopology")) & 1; }

bool CKLHBKNIFInfo::IsWirelessLANSupport() const
{
    uint32_t topology = 0;
    uint32_t type2 = 0;
    if (!uintOf("KLPC.00_0008.SupportTopology", topology) || !(topology & 4))
        return false;
    if (!uintOf("KLPC.00_0008.SupportTopologyType2", type2))
        return false;
    if (type2 == 1 || type2 == 2)
        return true;
    uint32_t type3 = 0;
    return type2 == 256 && uintOf("KLPC.00_0008.SupportTopologyType3", type3) && (type3 & 0x3F);
}

bool CKLHBKNIFInfo::IsWirelessLANType2Support() const
{
    uint32_t topology = 0;
    uint32_t type2 = 0;
    uint32_t type3 = 0;
    return uintOf("KLPC.00_0008.SupportTopology", topology) && (topology & 4) &&
           uintOf("KLPC.00_0008.SupportTopologyType2", type2) && type2 == 256 &&
           uintOf("KLPC.00_0008.SupportTopologyType3", type3) && (type3 & 0x3F);
}

bool CKLHBKNIFInfo::IsPrinterSupport() const { return u32(GetConstProperty("SupportDevice")) & 3; }
bool CKLHBKNIFInfo::IsScannerSupport() const { return u32(GetConstProperty("SupportDevice")) & 8; }
bool CKLHBKNIFInfo::IsStorageSupport() const { return u32(GetConstProperty("SupportDevice")) & 0x10; }

bool CKLHBKNIFInfo::IsExtStorageSupport() const
{
    return IsStorageSupport() && (u32(GetConstProperty("KLPC.00_0100.SupportStrageDeviceFunction")) & 1);
}

bool CKLHBKNIFInfo::IsWSDSupport() const
{
    return KLHBKQuietly(false, [&] {
        const CKLProperty* rally = GetConstProperty("KLPC.00_0100.SupportWindowsRallyFunction");
        if (rally && !(u32(rally) & 1))
            return false;
        const CKLProperty* nic = GetConstProperty("KLPC.00_0080.NICSupportRally");
        return nic && (u16(nic) & 1);
    });
}

bool CKLHBKNIFInfo::IsWSDEnable() const
{
    return KLHBKQuietly(false, [&] {
        const CKLProperty* enable = GetConstProperty("KLPC.00_0081.EnableWSD");
        return IsWSDSupport() && enable && enable->ToBoolean(false);
    });
}

bool CKLHBKNIFInfo::IsSupportSSIDTriggerScanForKLPC()
{
    return u16(GetConstProperty("KLPC.00_0100.SupportWLanSettings")) & 2;
}

bool CKLHBKNIFInfo::IsSupportPowerSavingModeForKLPC()
{
    return (u16(GetConstProperty("KLPC.00_0100.SupportPowerMgmtFunction")) & 1) &&
           u16(GetConstProperty("KLPC.00_0110.PowerMgmtCommandSupport")) != 0;
}

bool CKLHBKNIFInfo::IsPowerSavingModeForKLPC()
{
    const CKLProperty* state = GetConstProperty("KLPC.00_0110.CurrentPowerState");
    return IsSupportPowerSavingModeForKLPC() && state && u8(state) == 1;
}

int CKLHBKNIFInfo::GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC()
{
    const CKLProperty* time = GetConstProperty("KLPC.00_0110.WakeupTime");
    return IsSupportPowerSavingModeForKLPC() && time ? time->ToInt32(0) : 0;
}

bool CKLHBKNIFInfo::MakeRecoveryFromPowerSavingModePacketForKLPC()
{
    return KLHBKQuietly(false, [&] {
        if (!IsSupportPowerSavingModeForKLPC())
            return false;
        CKLProperty* node = GetProperty("KLPC.00_0111.PowerMgmtCommand", true);
        if (!node)
            return false;
        node->Set(static_cast<unsigned char>(1));
        return true;
    });
}

bool CKLHBKNIFInfo::IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC()
{
    const CKLProperty* reply = GetConstProperty("KLPC.00_0111.PowerMgmtCommandReply");
    return IsSupportPowerSavingModeForKLPC() && reply && u8(reply) == 0;
}

bool CKLHBKNIFInfo::IsSSIDTriggerScanStartedForKLPC()
{
    const CKLProperty* reply = GetConstProperty("KLPC.00_005A.SSIDListRefreshReply");
    return reply && u8(reply) < 2;
}

bool CKLHBKNIFInfo::IsSSIDTriggerScanFinishedForKLPC()
{
    auto kindDone = [&](const char* supportKey, const char* levelKey, bool& applies) {
        const CKLProperty* support = GetConstProperty(supportKey);
        applies = support && (u8(support) & 2);
        const CKLProperty* level = GetConstProperty(levelKey);
        return level && u8(level) < 255;
    };
    bool applies = false;
    bool infrastructure = true;
    bool done = kindDone("KLPC.00_0100.SupportESSIDList", "KLPC.00_0056.SignalLevelType", applies);
    if (applies)
        infrastructure = done;
    done = kindDone("KLPC.00_0100.SupportIBSSIDList", "KLPC.00_0058.SignalLevelType", applies);
    return applies ? infrastructure && done : infrastructure;
}

bool CKLHBKNIFInfo::IsEnableAdminPasswordForQOCV()
{
    const CKLProperty* lock = GetConstProperty("QOSV.AUTHENTICATIONDataInfo.AdminLock");
    return lock && lock->ToInt32(0) != 0;
}

bool CKLHBKNIFInfo::IsAdminPasswordAuthenticationSuccessForQOCV()
{
    const CKLProperty* result = GetConstProperty("QOSV.AUTHENTICATIONDataInfo.AdminLockAuthResult");
    return result && result->ToInt32(0) != 0;
}

bool CKLHBKNIFInfo::IsPOSPrinter() const
{
    const CKLProperty* kind = GetConstProperty("KLPC.00_0000");
    if (!kind)
        return false;
    uint16_t value = u16(kind);
    if (value == 0xE000)
        return u32(GetConstProperty("SupportDevice")) & 4;
    if (value == 0)
        return textOf("NICName").Find("YF") == 0;
    return false;
}

bool CKLHBKNIFInfo::IsOEMPOSPrinter() const
{
    return IsPOSPrinter() && textOf("KLPC.03_0000_01.InterfaceName") == "YF-K47R";
}

bool CKLHBKNIFInfo::IsEnableKLPC() const
{
    uint32_t support = 0;
    bool found = uintOf("KLPC.00_0005.NICSupportOperation", support) ||
                 uintOf("KLPC.00_0007.NICSupportOperation", support);
    uint32_t enable = 0;
    if (!uintOf("KLPC.00_0005.NICEnableOperation", enable) && !uintOf("KLPC.00_0007.NICEnableOperation", enable))
        enable = 0;
    if (found)
        return (support & enable) & 2;
    uint32_t kind = 0;
    if (!uintOf("KLPC.00_0000", kind))
        return false;
    if ((kind & ~0xFFFu) != 0xE000)
        return true;
    return u32(GetConstProperty("SupportDevice")) != 0;
}

bool CKLHBKNIFInfo::IsCurrentTopologyWired() const { return u32(GetConstProperty("KLPC.00_0008.CurrentTopology")) & 1; }
bool CKLHBKNIFInfo::IsCurrentTopologyWireless() const
{
    return u32(GetConstProperty("KLPC.00_0008.CurrentTopology")) & 4;
}
bool CKLHBKNIFInfo::IsWiredLANConnected() const { return IsLANConnected() && IsCurrentTopologyWired(); }
bool CKLHBKNIFInfo::IsWirelessLANConnected() const { return IsLANConnected() && IsCurrentTopologyWireless(); }

bool CKLHBKNIFInfo::IsWiFiDirectConnected() const
{
    uint32_t mode = 0;
    return IsWirelessLANConnected() && uintOf("KLPC.00_0093.STAMode", mode) && (mode == 3 || mode == 4);
}

bool CKLHBKNIFInfo::IsUDPUnicast() const
{
    return IsLANConnected() && IsUnicast(KLECM_CONNECT_LAN_KLPC) && !IsIPAddrssConflict();
}

bool CKLHBKNIFInfo::IsIPAddrssConflict() const
{
    try {
        const CKLProperty* node = GetConstProperty("KLPC.00_0017.ConflictIPAddress");
        if (node) {
            CKLString text = node->ToIPv4Address("0.0.0.0").GetAddress();
            if (text != "0.0.0.0" && text != "255.255.255.255")
                return true;
        }
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    return m_conflict;
}

bool CKLHBKNIFInfo::IsAutoIPAddressSetup() const
{
    const CKLProperty* node = GetConstProperty("KLPC.00_0010.NICAutoIP");
    return node && !(u16(node) & 0x8000);
}

bool CKLHBKNIFInfo::IsUsingAPIPA() const
{
    if (!IsAutoIPAddressSetup() || !GetConstProperty("IPAddress"))
        return false;
    CKLString message;
    return checkIPAddressFormat(GetCurrentIPAddress(), message, 3) == 0;
}

CKLString CKLHBKNIFInfo::GetDisplayIPAddress() const
{
    if (IsUDPUnicast() && GetConstProperty("IPAddress"))
        return GetCurrentIPAddress();
    if (IHBKFacadeIF* owner = m_owner.load())
        return owner->GetStringEx("");
    return CKLString();
}

CKLString CKLHBKNIFInfo::GetAuthenticationMACAddress() const
{
    return KLHBKQuietly(CKLString(), [&] { return textOf("QOSV.AUTHENTICATIONDataInfo.MACAddress"); });
}

CKLString CKLHBKNIFInfo::GetAuthenticationVersionString() const
{
    return KLHBKQuietly(CKLString(), [&] {
        if (!GetConstProperty("QOSV.AUTHENTICATIONDataInfo.AdminLock"))
            return CKLString("0.0");
        return textOf("QOSV.AUTHENTICATIONDataInfo.Version");
    });
}

void CKLHBKNIFInfo::GetAuthenticationVersion(int& major, int& minor) const
{
    IHBKFacadeIF::MakeAuthenticationVersion(GetAuthenticationVersionString(), major, minor);
}

bool CKLHBKNIFInfo::IsKLPCVersionSupported() const
{
    IHBKFacadeIF* owner = m_owner.load();
    if (!owner)
        return true;
    bool answer = true;
    try {
        unsigned char maximum = 0;
        owner->GetSupportKLPCTypeVersion(maximum);
        if (const CKLProperty* type = GetConstProperty("KLPC.00_0100.KLPCType"); maximum != 0 && type)
            answer = u8(type) <= maximum;
        if (const CKLProperty* auth = GetConstProperty("KLPC.00_0100.SupportPasswordAuthType"))
            if (static_cast<uint16_t>(auth->ToShort(0)) >= 2)
                answer = false;
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    return answer;
}

bool CKLHBKNIFInfo::IsAuthenticationVersionSupported() const
{
    IHBKFacadeIF* owner = m_owner.load();
    if (!owner)
        return false;
    return KLHBKQuietly(false, [&] {
        int maxMajor = -1, maxMinor = -1, major = -1, minor = -1;
        owner->GetSupportAuthenticationVersion(maxMajor, maxMinor);
        GetAuthenticationVersion(major, minor);
        if (maxMajor == -1 || maxMinor == -1 || major == -1 || minor == -1)
            return false;
        if (maxMajor == 0 && maxMinor == 0)
            return true;
        if (major != maxMajor)
            return major < maxMajor;
        return minor <= maxMinor;
    });
}

CKLString CKLHBKNIFInfo::GetModelname() const
{
    if (IsPOSPrinter()) {
        CKLString name = textOf("KLPC.03_0000_01.ModelName");
        return name.GetLength() > 0 ? name : CKLString("WQ Printer");
    }
    CKLString name;
    if (GetConstProperty("KLPC.02_0000_01.ModelName")) {
        name = textOf("KLPC.02_0000_01.ModelName");
    } else if (GetConstProperty("KLPC.04_0000.ModelName")) {
        name = textOf("KLPC.04_0000.ModelName");
        name.Trim();
    } else {
        name = textOf("KLPC.05_0000.ModelName");
    }
    if (name.CompareNoCase("Printer") != 0 && name.CompareNoCase("Scanner") != 0)
        return name;
    name.Clear();
    if (IHBKFacadeIF* owner = m_owner.load()) {
        CKLString localized = owner->GetStringEx("NIFLIST_ITEM_NETWORK_DEVICE");
        if (localized.CompareNoCase("NIFLIST_ITEM_NETWORK_DEVICE") != 0)
            name = localized;
    }
    return name.GetLength() > 0 ? name : CKLString("Network Device");
}

CKLString CKLHBKNIFInfo::GetDeviceFamily() const
{
    if (m_deviceFamily.GetLength() > 0)
        return m_deviceFamily;
    bool wired = IsWiredLANSupport();
    bool wireless = IsWirelessLANSupport();
    if (wired && wireless)
        return CKLString("MultipleLAN");
    if (wired)
        return CKLString("WiredLAN");
    return CKLString(wireless ? "WirelessLAN" : "Unknown");
}

bool CKLHBKNIFInfo::GetDiagnosisData(std::map<_KLHBK_DIAGNOSIS_ITEM, _KLHBK_DIAGNOSIS_RESULT>& data) const
{
    data.clear();
    CKLString text = GetSetupValue("QOSV.DIAGNOSISDataInfo.DiagnosisData");
    if (text.GetLength() == 0)
        return false;
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        char marker[3] = {letter, '-', '\0'};
        int at = text.Find(marker);
        if (at < 0)
            continue;
        int start = at + 2;
        int comma = text.Find(',', start);
        CKLString value = comma < 0 ? text.SubString(start) : text.SubString(start, comma - start);
        data[letter] = value.ToInt32(-1);
    }
    return !data.empty();
}

bool CKLHBKNIFInfo::IsGetNetworkDiagnosisError()
{
    std::map<_KLHBK_DIAGNOSIS_ITEM, _KLHBK_DIAGNOSIS_RESULT> data;
    if (!GetDiagnosisData(data))
        return false;
    for (const auto& [item, result] : data)
        if (result != 0 && !(item == 'H' && result == 11))
            return true;
    return false;
}

_KLHBK_RESULT CKLHBKNIFInfo::GetCommandStatus(_TARGETNIF_COMMAND command) const
{
    if (command < 0 || command >= TARGETNIF_COMMAND_COUNT)
        return KLHBK_RESULT_INVALID_PARAMETER;
    return static_cast<_KLHBK_RESULT>(m_commandStatus[command].load());
}

void CKLHBKNIFInfo::SetCommandStatus(_TARGETNIF_COMMAND command, _KLHBK_RESULT status)
{
    if (command >= 0 && command < TARGETNIF_COMMAND_COUNT)
        m_commandStatus[command] = status;
}

void CKLHBKNIFInfo::MargeNIFInfo(CKLECMNIFInfo& other)
{
    try {
        if (auto* record = dynamic_cast<CKLHBKNIFInfo*>(&other)) {
            if (!m_owner.load())
                m_owner = record->m_owner.load();
            if (record->m_conflict)
                m_conflict = true;
        }
        CKLECMNIFInfo::MargeNIFInfo(other);
    } catch (...) {
        KLHBKTranslateCurrentException("KLHBKNIFInfo", __LINE__);
    }
}

CKLECMNIFInfo* CKLHBKNIFInfoFactory::CreateNIFInfo(CKLECM*, CKLECMApi* api)
{
    auto* record = new CKLHBKNIFInfo(api);
    if (!api || !m_owner)
        return record;
    try {
        if (!m_owner->GetCablelessSetupManager()->IsStarted())
            return record;
        CKLHBKDeviceFilterInfo filter;
        m_owner->GetCommunicationManager()->GetDisplayDeviceFilter(filter);
        uint32_t hardwareType = filter.GetHardwareTypeFilterUInt32();
        unsigned char all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        CKLVariant mac;
        mac.Set(all, 6);
        CKLVariant type;
        type.Set(static_cast<unsigned int>(hardwareType ? hardwareType : 0xFFFFFFFFu));
        if (!record->SetPropertyValue("KLPC.07_0000.MACAddressFilter", mac) ||
            !record->SetPropertyValue("KLPC.07_0000.HardwareTypeFilter", type))
            throw KLHBK_RESULT_ENGINE_ERROR;
        return record;
    } catch (...) {
        delete record;
        throw;
    }
}

void CKLHBKNIFInfoFactory::DestroyNIFInfo(CKLECM*, CKLECMApi*, CKLECMNIFInfo* record) { delete record; }
