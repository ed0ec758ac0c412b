// Application sequence manager: what the sequence definition's conditions test, the state its
// procedures set, the run's setup-value preparation, and the choice of the definition file.
#include <netsetup/managers/CHBKAppSequenceManager.h>

#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

#include <list>
#include <new>

namespace {
constexpr const char* kSource = "HBKAppSequenceManager";
constexpr uint32_t kSecurityBits = 0x04 | 0x08 | 0x10;
bool isWEP(int mode) { return mode == 1 || mode == 2; }
bool isWPA(int mode) { return mode >= 3 && mode <= 5; }
} // namespace

// Conditions on the target device.

int CHBKAppSequenceManager::GetProbedNIFCount() const
{
    std::list<CKLString> addresses;
    getFW()->GetCommunicationManager()->GetProbeNIFInfoMACAddressList(addresses);
    return static_cast<int>(addresses.size());
}

bool CHBKAppSequenceManager::IsSupportedVersion() const
{
    CKLHBKNIFInfo* record = target();
    return !record || record->IsVersionSupported();
}

bool CHBKAppSequenceManager::IsGetDetailSuccess() const
{
    return status(TARGETNIF_COMMAND_GET_DETAIL) == 0 && IsSupportedVersion();
}

bool CHBKAppSequenceManager::IsSetDetailSuccess() const
{
    return status(TARGETNIF_COMMAND_CHECK_PASSWORD) == 0 && status(TARGETNIF_COMMAND_SET_DETAIL) == 0;
}

bool CHBKAppSequenceManager::IsSetDetailChecked() const
{
    auto pending = [](_KLHBK_RESULT s) { return s == KLHBK_RESULT_NOT_RUN || s == KLHBK_RESULT_RUNNING; };
    const _KLHBK_RESULT password = status(TARGETNIF_COMMAND_CHECK_PASSWORD);
    return !pending(status(TARGETNIF_COMMAND_SET_DETAIL)) || (password != KLHBK_RESULT_SUCCESS && !pending(password));
}

bool CHBKAppSequenceManager::IsRebootPollingChecked() const
{
    const _KLHBK_RESULT polling = status(TARGETNIF_COMMAND_REBOOT_POLLING);
    return polling != KLHBK_RESULT_NOT_RUN && polling != KLHBK_RESULT_RUNNING;
}

bool CHBKAppSequenceManager::IsUSBSequence() const
{
    CKLHBKNIFInfo* record = target();
    if (!record)
        return false;
    if (m_connectionMode == 1)
        return record->IsUSBConnected();
    return record->IsUSBConnected() && !record->IsLANConnected();
}

bool CHBKAppSequenceManager::IsUSBConnected() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsUSBConnected();
}

bool CHBKAppSequenceManager::IsUSBConnectedOnly() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsUSBConnected() && !record->IsLANConnected();
}

bool CHBKAppSequenceManager::IsWiredLANConnected() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsWiredLANConnected();
}

bool CHBKAppSequenceManager::IsNetworkTypeChanged() const
{
    CKLHBKNIFInfo* record = target();
    if (!record)
        return false;
    if (record->IsCurrentTopologyWired())
        return IsEnabledWiredNetwork() && (m_connectStyle == 2 || m_connectStyle == 3);
    if (record->IsCurrentTopologyWireless())
        return m_connectStyle == 1;
    return false;
}

bool CHBKAppSequenceManager::IsUnicast() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsUDPUnicast();
}

bool CHBKAppSequenceManager::IsAutoSSIDSettingWEPSecurity() const
{
    return m_ssidAutoState == 1 && isWEP(GetSetupValuefromSecurityMode());
}

bool CHBKAppSequenceManager::IsAutoSSIDSettingWPASecurity() const
{
    return m_ssidAutoState == 1 && isWPA(GetSetupValuefromSecurityMode());
}

bool CHBKAppSequenceManager::IsAutoSSIDSettingAutoSecurity() const
{
    return m_ssidAutoState == 1 && GetSetupValuefromSecurityMode() == 254;
}

bool CHBKAppSequenceManager::IsSelectedSecurityTypeWEP() const { return isWEP(GetSetupValuefromSecurityMode()); }
bool CHBKAppSequenceManager::IsSelectedSecurityTypeWPA() const { return isWPA(GetSetupValuefromSecurityMode()); }

bool CHBKAppSequenceManager::IsCablelessSettingError() const
{
    return (m_cablelessResult >= 1 && m_cablelessResult <= 16) || m_cablelessResult == 20;
}

bool CHBKAppSequenceManager::IsEnabledWiredNetwork() const
{
    CKLHBKNIFInfo* record = targetAddressRecord();
    return !record || !record->IsCurrentTopologyWired() || record->IsWiredLANSupport();
}

bool CHBKAppSequenceManager::IsEnabledWirelessNetwork() const
{
    CKLHBKNIFInfo* record = targetAddressRecord();
    return !record || !record->IsCurrentTopologyWireless() || record->IsWirelessLANSupport();
}

bool CHBKAppSequenceManager::IsStrageSupported() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsStorageSupport();
}

bool CHBKAppSequenceManager::IsCurrentTopologyWired() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsCurrentTopologyWired() && record->IsWiredLANSupport();
}

bool CHBKAppSequenceManager::IsCurrentTopologyWireless() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsCurrentTopologyWireless();
}

bool CHBKAppSequenceManager::IsAutoChangeNetworkCheck() const
{
    CKLString support = getFW()->GetTargetNIFInfoManager()->GetCurrentValue("KLPC.00_0100.SupportWLanSettings");
    if ((support.ToInt32(0) & 1) != 0)
        return true;
    if (m_appMode == 1 && m_navigationType != 0 && m_networkSettingMode != GetCurrentNetworkConnectionMode())
        return true;
    CKLHBKNIFInfo* record = target();
    if (!record)
        return true;
    if (record->IsCurrentTopologyWired())
        return !IsEnabledWiredNetwork() || !(m_connectStyle == 2 || m_connectStyle == 3);
    if (record->IsCurrentTopologyWireless())
        return m_connectStyle != 1;
    return true;
}

bool CHBKAppSequenceManager::IsWiredLANSupported() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsWiredLANSupport();
}

bool CHBKAppSequenceManager::IsWirelessLANSupported() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsWirelessLANSupport();
}

bool CHBKAppSequenceManager::IsCanDoAbortCablelessSetup() const
{
    return getFW()->GetCablelessSetupManager()->IsCanDoStop();
}

bool CHBKAppSequenceManager::IsWiFiDirectConnected() const
{
    CKLHBKNIFInfo* record = target();
    return record && record->IsWiFiDirectConnected();
}

bool CHBKAppSequenceManager::IsProductTypeCIJ() const { return getFW()->GetProductType() == 0; }

bool CHBKAppSequenceManager::IsNeedIPSettingForCIJ() const
{
    CKLHBKNIFInfo* record = target();
    return !record || !record->IsUDPUnicast() || record->IsUsingAPIPA();
}

int CHBKAppSequenceManager::GetSetupValuefromSecurityMode() const
{
    IHBKFacadeIF* facade = facadeOrNull();
    if (!facade)
        return 0;
    return facade->GetTargetNIFInfoManager()->GetSetupValue("KLPC.00_0064.SecurityMode").ToInt32(0);
}

// What the next SetDetail sends.

void CHBKAppSequenceManager::SetSendType(_KLHBK_SENDTYPE type)
{
    auto security = [&](uint32_t bit) { m_setupCategory = (m_setupCategory & ~kSecurityBits) | bit; };
    switch (type) {
    case 0:
        m_setupCategory = 0;
        break;
    case 1:
        m_setupCategory |= 0x01;
        break;
    case 2:
        m_setupCategory |= 0x02;
        break;
    case 3: {
        m_setupCategory |= 0x02;
        const int mode = GetSetupValuefromSecurityMode();
        if (mode == 0)
            security(0);
        else if (isWEP(mode))
            security(0x04);
        else if (isWPA(mode))
            security(0x08);
        else if (mode == 254)
            security(0x10);
        break;
    }
    case 4:
        security(0x04);
        break;
    case 5:
        security(0x08);
        break;
    case 6:
        security(0x10);
        break;
    case 7:
        m_setupCategory |= 0x20;
        break;
    case 8:
        m_setupCategory |= 0x40;
        break;
    default:
        break;
    }
}

void CHBKAppSequenceManager::CancelSendType(_KLHBK_SENDTYPE type)
{
    static constexpr uint32_t kCleared[] = {0xFFFFFFFFu, 0x01, 0x02, 0x02 | kSecurityBits, 0x04, 0x08, 0x10, 0x20, 0x40};
    if (type >= 0 && type <= 8)
        m_setupCategory &= ~kCleared[type];
}

// Procedures.

void CHBKAppSequenceManager::OnEnterPreConnectionSend()
{
    OnEnterPreNetworkSend();
    SaveWirelessSetting();
}

void CHBKAppSequenceManager::OnEnterPreNetworkSend()
{
    if (CKLHBKNIFInfo* record = targetAddressRecord()) {
        record->SetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD, KLHBK_RESULT_NOT_RUN);
        record->SetCommandStatus(TARGETNIF_COMMAND_SET_DETAIL, KLHBK_RESULT_NOT_RUN);
        record->SetCommandStatus(TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS, KLHBK_RESULT_NOT_RUN);
    }
    m_errorType = 0;
}

void CHBKAppSequenceManager::OnEnterPreRebootPolling()
{
    if (CKLHBKNIFInfo* record = targetAddressRecord()) {
        record->SetCommandStatus(TARGETNIF_COMMAND_REBOOT_POLLING, KLHBK_RESULT_NOT_RUN);
        record->SetCommandStatus(TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS, KLHBK_RESULT_NOT_RUN);
    }
    m_errorType = 0;
}

void CHBKAppSequenceManager::OnEnterPrePCSetting()
{
    m_errorType = 0;
    m_driverResultSet = false;
}

int CHBKAppSequenceManager::OnEnterPrePCSettingWithSupportForSkip()
{
    OnEnterPrePCSetting();
    if (!m_skipPCSetting)
        return ES_INVALID_ID;
    SetDriverSettingsResult(0);
    return 0;
}

int CHBKAppSequenceManager::SetWirelessEnable(bool enable)
{
    return writeTarget("KLPC.00_0069.EnableWirelessLAN", enable ? "1" : "0");
}

int CHBKAppSequenceManager::ResetWirelessEnable()
{
    CKLString current = getFW()->GetTargetNIFInfoManager()->GetCurrentValue("KLPC.00_0069.EnableWirelessLAN");
    return writeTarget("KLPC.00_0069.EnableWirelessLAN", current);
}

int CHBKAppSequenceManager::SetMemoryCardFullAccess()
{
    return writeTarget("KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "1");
}

int CHBKAppSequenceManager::SetMemoryCardReadOnly()
{
    return writeTarget("KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "0");
}

void CHBKAppSequenceManager::ClearAllNIFList()
{
    CHBKCommunicationManager* communication = getFW()->GetCommunicationManager();
    communication->StopProbe();
    communication->RemoveAllNIFInfo();
    m_probeTimeout = false;
    m_failedSetupResult = KLHBK_RESULT_SUCCESS;
}

void CHBKAppSequenceManager::ClearWirelessAutoSettingInfo()
{
    KLHBKQuietly(0, [&] {
        getFW()->GetTargetNIFInfoManager()->DeleteSetupValues(KLHBK_SETUP_ITEM_WIRELESS_LAN);
        return 0;
    });
}

void CHBKAppSequenceManager::SaveWirelessSetting()
{
    KLHBKQuietly(0, [&] {
        CHBKTargetNIFInfoManager* devices = getFW()->GetTargetNIFInfoManager();
        m_savedSSID = devices->GetSetupValue("KLPC.00_0094.SSID");
        // The key before goes from memory, not only out of sight.
        m_savedKey.Wipe();
        const int mode = GetSetupValuefromSecurityMode();
        if (isWEP(mode))
            m_savedKey = devices->GetSetupValue("UI.KLPC.WEPKeyInfo.WEPKey.0");
        else if (isWPA(mode))
            m_savedKey = devices->GetSetupValue("KLPC.00_0065.Password");
        else if (mode == 254)
            m_savedKey = devices->GetSetupValue("KLPC.00_006C.SecurityPassword");
        else
            m_savedKey.Clear();
        m_savedNetworkSettingMode = m_networkSettingMode;
        return 0;
    });
}

void CHBKAppSequenceManager::SetSSIDAutoSetupMode(_KLHBK_SSIDAUTOSETUP mode)
{
    m_ssidAutoMode = mode;
    m_ssidAutoState = 0;
    if (mode == 0)
        return;
    CHBKTargetNIFInfoManager* devices = getFW()->GetTargetNIFInfoManager();
    const CKLString ssid = devices->GetSetupValue("KLPC.00_0094.SSID");
    if (ssid.GetLength() == 0 || ssid.GetLength() > 32)
        return;
    auto keyState = [&](const char* key, auto fits) -> uint32_t {
        if (!devices->IsExistSetupValue(key))
            return 1;
        return fits(devices->GetSetupValue(key).GetLength()) ? 2 : 1;
    };
    const int security = GetSetupValuefromSecurityMode();
    if (security == 0)
        m_ssidAutoState = 2;
    else if (isWEP(security))
        m_ssidAutoState =
            keyState("UI.KLPC.WEPKeyInfo.WEPKey.0", [](int n) { return n == 5 || n == 10 || n == 13 || n == 26; });
    else if (isWPA(security))
        m_ssidAutoState = keyState("KLPC.00_0065.Password", [](int n) { return n >= 8 && n <= 64; });
    else if (security == 254)
        m_ssidAutoState = keyState("KLPC.00_006C.SecurityPassword", [](int n) { return n >= 5 && n <= 64; });
}

void CHBKAppSequenceManager::setNetworkDefault()
{
    m_connectionSettingChanged = false;
    m_probeTimeout = false;
    m_failedSetupResult = KLHBK_RESULT_SUCCESS;
    m_backToIP = false;
    m_errorType = 0;
    m_setupCategory = 0;
}

void CHBKAppSequenceManager::saveSettingsOfTheRun()
{
    SaveWirelessSetting();
    if (IsUSBSequence())
        if (CKLHBKNIFInfo* record = targetAddressRecord())
            record->SetLastSetupConnectType(KLECM_CONNECT_USB_QOSV);
}

void CHBKAppSequenceManager::SetNetworkDefaultEasy()
{
    setNetworkDefault();
    m_connectStyle = 2;
    saveSettingsOfTheRun();
}

void CHBKAppSequenceManager::SetNetworkDefaultAdvanced()
{
    setNetworkDefault();
    m_navigationType = 0;
    saveSettingsOfTheRun();
    CKLHBKNIFInfo* record = target();
    if (record && record->IsCurrentTopologyWireless()) {
        const int last = getFW()->GetTargetNIFInfoManager()->GetCurrentValue("KLPC.00_006B.LastSetupType").ToInt32(0);
        if (last >= 3 && last <= 7)
            m_connectStyle = 3;
    }
}

void CHBKAppSequenceManager::SequenceStatusReset()
{
    KLHBKQuietly(0, [&] {
        m_networkSettingMode = 0;
        m_ssidAutoMode = 0;
        m_ssidAutoState = 0;
        m_networkSettingSkipped = false;
        m_pcSettingSkipped = false;
        m_ssidEditMode = false;
        m_ssidListMode = 0;
        writeTarget("HBK.SEQMNG.SetupMenuType", "0");
        CKLHBKNIFInfo* address = targetAddressRecord();
        if (CKLHBKNIFInfo* record = target()) {
            if (record->IsCurrentTopologyWired()) {
                const bool wiredUnsupported = address && !address->IsWiredLANSupport();
                m_connectStyle = wiredUnsupported ? 3 : 1;
                m_networkSettingMode = wiredUnsupported ? 5 : 1;
            } else if (record->IsCurrentTopologyWireless()) {
                m_connectStyle = 2;
                m_networkSettingMode = 5;
            }
        }
        CKLString style;
        style.Int32ToString(m_connectStyle);
        writeTarget("HBK.SEQMNG.ConnectStyle", style);
        return 0;
    });
}

// The definition file.

HBKSequenceChoice CHBKAppSequenceManager::ChooseSequenceDefinition(int appMode, int productType, int destinationCode,
                                                                   int connectionMode, bool singleScannerModel)
{
    auto file = [](const char* name) { return HBKSequenceChoice{0, name, "", ""}; };
    auto refused = [](const char* field, const char* reason) {
        return HBKSequenceChoice{KLHBK_RESULT_UNSUPPORTED_GROUP, "", field, reason};
    };
    const int c = connectionMode;
    const bool cableless = c == 5 || c == 8;
    const bool simpleAP = c == 6 || c == 9;
    if (appMode == 1)
        return file("klres305.dat");
    if (appMode != 0)
        return refused("eAppMode", "is invalid.");
    if (c == 11)
        return file("klres320.dat");
    switch (productType) {
    case 0:
        if (cableless)
            return file("klres309.dat");
        if (simpleAP)
            return file("klres312.dat");
        if (c == 7)
            return refused("eConnectionType", "is not supported if eProductType=CIJ.");
        if (c == 10)
            return file(singleScannerModel ? "klres316.dat" : "klres315.dat");
        return file(destinationCode == 1 ? "klres307.dat" : "klres306.dat");
    case 1:
        if (cableless)
            return file("klres311.dat");
        if (simpleAP)
            return file("klres313.dat");
        if (c == 7)
            return file("klres314.dat");
        if (c == 10)
            return file("klres315.dat");
        return file("klres308.dat");
    case 2:
        if (c == 7)
            return file("klres314.dat");
        if (cableless || simpleAP || c == 10)
            return refused("eConnectionType", "is not supported if eProductType=BS.");
        return file("klres308.dat");
    default:
        return refused("eProductType", "is invalid.");
    }
}

IKLStream* CHBKAppSequenceManager::CreateSequenceInfoStream(const std::map<CKLString, CKLString>& info)
{
    auto fail = [&](_KLHBK_RESULT kept, _ES_RESULT thrown) -> IKLStream* {
        m_definitionResult = kept;
        throw thrown;
    };
    try {
        static const char* const kEntries[] = {"AppMode", "ProductType", "DestinationCode", "ConnectionType"};
        int values[4] = {};
        for (int k = 0; k < 4; ++k) {
            auto found = info.find(kEntries[k]);
            if (found == info.end()) {
                m_logger.WriteLogFormatEx(kSource, __LINE__,
                                          "[Runtime Error] CHBKAppSequenceManager::CreateSequenceInfoStream() "
                                          "parameter error. %s not found.",
                                          kEntries[k]);
                return fail(KLHBK_RESULT_INVALID_PARAMETER, ES_RESULT_INVALID_PARAMETER);
            }
            values[k] = found->second.ToInt32(-1);
        }
        const HBKSequenceChoice choice =
            ChooseSequenceDefinition(values[0], values[1], values[2], values[3], getFW()->IsSingleScannerModel());
        if (choice.result != 0) {
            m_logger.WriteLogFormatEx(
                kSource, __LINE__,
                "[Runtime Error] ESSV101:[Error] Sequence creation information is invalid. \"%s\" %s Creation "
                "Information [eAppMode=\"%d\"(0:Easy, 1:Advanced), eProductType=\"%d\"(0:CIJ, 1:BIJ/LP, 2:BS), "
                "eDestinationCode=\"%d\"(0:WW, 1:JP), eConnectionType=\"%d\"].",
                choice.field, choice.reason, values[0], values[1], values[2], values[3]);
            m_definitionResult = static_cast<_KLHBK_RESULT>(choice.result);
            throw static_cast<_KLHBK_RESULT>(choice.result);
        }
        const CKLString path =
            CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(getFW()->GetRootPath(), "Framework"), choice.file);
        if (!CKLFileUtility::IsExist(path, KLFU_EXIST_FILE)) {
            m_logger.WriteLogFormatEx(kSource, __LINE__,
                                      "[Runtime Error] CHBKAppSequenceManager::CreateSequenceInfoStream() runtime "
                                      "error. Sequence definition file is not found. FilePath:\"%s\".",
                                      static_cast<const char*>(path));
            return fail(KLHBK_RESULT_SETTINGS_MISSING, ES_RESULT_FILE_NOT_FOUND);
        }
        auto* stream = new (std::nothrow) CKLEEFileStream();
        if (!stream) {
            m_logger.WriteLogFormatEx(kSource, __LINE__,
                                      "[Runtime Error] CHBKAppSequenceManager::CreateSequenceInfoStream() allocate "
                                      "error. new CKLPFWKLEEFileStream failed.");
            return fail(KLHBK_RESULT_MEMORY_ERROR, ES_RESULT_NO_MEMORY);
        }
        stream->SetFilePath(path);
        return stream;
    } catch (EKLException* exception) {
        EKLException::Destroy(exception);
        m_definitionResult = KLHBK_RESULT_MEMORY_ERROR;
        return nullptr;
    }
}
