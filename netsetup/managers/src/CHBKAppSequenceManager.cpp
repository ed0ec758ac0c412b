// Application sequence manager: life cycle, setup values, navigation, and the start-option and
// hardware-type checks. The conditions, procedures and the choice of definition file are in
// CHBKAppSequenceManagerProcs.cpp.
#include <netsetup/managers/CHBKAppSequenceManager.h>

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/managers/CESSequence.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/modules/CKLProperty.h>

#include <new>

namespace {
constexpr const char* kSource = "HBKAppSequenceManager";

bool isOwnKey(const char* key) { return key && CKLString(key).SubString(0, 10).CompareNoCase("HBK.SEQMNG") == 0; }
bool keyIs(const char* key, const char* name) { return CKLString(key).CompareNoCase(name) == 0; }
CKLString decimal(int64_t value)
{
    CKLString text;
    text.Int64ToString(value);
    return text;
}
} // namespace

CHBKAppSequenceManager::CHBKAppSequenceManager()
    : m_screenPages{{1001, 1},  {1002, 2},  {1010, 10}, {1011, 11}, {1012, 12}, {3700, 5},  {3900, 6},  {4000, 3},
                    {4100, 4},  {4300, 13}, {4400, 14}, {5200, 7},  {6000, 8},  {6100, 9},  {6101, 9},  {6102, 9}},
      m_screenPhases{{1001, 1}, {1002, 1}, {1010, 2}, {1011, 2}, {1012, 2}, {3700, 2}, {3900, 2}, {4000, 3},
                     {4100, 3}, {4300, 3}, {4400, 3}, {5200, 4}, {6000, 5}, {6100, 5}, {6101, 5}, {6102, 5}}
{
}

CHBKAppSequenceManager::~CHBKAppSequenceManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKAppSequenceManager::Initialize(IHBKFacadeIF* facade, _KLHBK_APPMODE appMode, const CKLXmlElement*,
                                        _KLHBK_CONNECTIONMODE connectionMode)
{
    m_initializeResult = KLHBK_RESULT_SUCCESS;
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        m_appMode = appMode;
        m_connectionMode = connectionMode;
        m_enabledGuideTypes = 31;
        m_selectedGuideType = appMode != 0 ? 5 : 0;
        resetRunState();
        if (facade->GetDestinationCode().CompareNoCase("JP") == 0)
            m_destinationCode = 1;
        openDebugLogFile();

        InfoMap info;
        info["AppMode"] = decimal(m_appMode);
        info["ProductType"] = decimal(facade->GetProductType());
        info["DestinationCode"] = decimal(m_destinationCode);
        info["ConnectionType"] = decimal(m_connectionMode);
        m_sequence = new (std::nothrow) CESSequence();
        if (!m_sequence)
            throw KLHBK_RESULT_ENGINE_ERROR;
        m_sequence->SetSequenceManager(this);
        m_sequence->SetProcProvider(this);
        m_sequence->SetSequenceInfoMap(&info);
        m_sequence->SetDebugLogger(&m_logger);
        // The engine answers 18 for any failure of the load; the manager's own code of a refused
        // choice or a missing file is the one that says what went wrong.
        m_definitionResult = KLHBK_RESULT_SUCCESS;
        if (_ES_RESULT built = m_sequence->CreateBaseSequence(); built != ES_RESULT_SUCCESS)
            throw m_definitionResult != KLHBK_RESULT_SUCCESS ? m_definitionResult : static_cast<_KLHBK_RESULT>(built);
        if (_ES_RESULT reset = m_sequence->ResetSequence(); reset != ES_RESULT_SUCCESS)
            throw static_cast<_KLHBK_RESULT>(reset);
        setInitialize(true);
    } catch (_KLHBK_RESULT result) {
        m_initializeResult = result;
        throw;
    } catch (...) {
        m_initializeResult = KLHBK_RESULT_ENGINE_ERROR;
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKAppSequenceManager::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        if (m_sequence) {
            m_sequence->Destroy();
            m_sequence = nullptr;
        }
        closeDebugLogFile();
        // A Wi-Fi key outlives no run.
        m_savedKey.Wipe();
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKAppSequenceManager::resetRunState()
{
    m_acceptEULA = false;
    m_navigationType = 0;
    m_ssidAutoState = 0;
    m_setupMenuType = 0;
    m_connectStyle = 2;
    m_skipPCSetting = false;
    m_errorType = 0;
    m_savedNetworkSettingMode = 0;
    m_destinationCode = 0;
    m_ssidEditMode = false;
    m_ssidAutoMode = 0;
    m_networkSettingMode = 0;
    m_setupCategory = 0;
    m_driverResult = 0;
    m_backToIP = false;
    m_networkSettingSkipped = false;
    m_ipMemoryCardSettingSkipped = false;
    m_pcSettingSkipped = false;
    m_driverResultSet = false;
    m_passwordCancelled = false;
    m_connectionSettingChanged = false;
    m_cablelessStep = 0;
    m_cablelessResult = 0;
    m_rememberedCategory = 0;
    m_wirelessSetupMethod = 0;
    m_failedSetupResult = KLHBK_RESULT_SUCCESS;
}

void CHBKAppSequenceManager::openDebugLogFile()
{
    IHBKFacadeIF* facade = getFW();
    const char* mode = m_appMode == 0 ? "Easy" : m_appMode == 1 ? "Advanced" : "Unknown";
    const int product = facade->GetProductType();
    const char* type = product == 0 ? "CIJ" : product == 1 ? "BIJ" : product == 2 ? "BS" : "Unknown";
    CKLString name = CKLDebugLogger::GetCurrentDateTimeString(false);
    name += mode;
    name += "_";
    name += facade->GetAppBootMode();
    name += "_";
    name += type;
    name += "_C";
    name += decimal(m_connectionMode);
    name += "_";
    name += facade->GetDestinationCode();
    name += ".log";
    m_logger.OpenLog(CKLFileUtility::MakeFilePath(CKLDebugLogger::GetDefaultDebugLogDir("Sequence", true), name),
                     true, true, false);
}

// Setup values.

CKLString CHBKAppSequenceManager::GetSetupValue(const char* key) const
{
    return KLHBKQuietly(CKLString(), [&] {
        return isOwnKey(key) ? GetSetupValueCore(key) : getFW()->GetTargetNIFInfoManager()->GetSetupValue(key);
    });
}

CKLString CHBKAppSequenceManager::GetSetupValueCore(const char* key) const
{
    return KLHBKQuietly(CKLString(), [&]() -> CKLString {
        if (!key)
            return CKLString();
        if (keyIs(key, "HBK.SEQMNG.NavigationType"))
            return decimal(m_selectedGuideType);
        if (keyIs(key, "HBK.SEQMNG.EnableNavigationType"))
            return decimal(m_enabledGuideTypes);
        if (keyIs(key, "HBK.SEQMNG.SetupMenuType"))
            return decimal(m_setupMenuType);
        if (keyIs(key, "HBK.SEQMNG.ConnectStyle"))
            return decimal(m_connectStyle);
        if (keyIs(key, "HBK.SEQMNG.SSIDManualMode"))
            return decimal(m_ssidEditMode ? 1 : 0);
        if (keyIs(key, "HBK.SEQMNG.SSIDListMode"))
            return decimal(m_ssidListMode);
        if (keyIs(key, "HBK.SEQMNG.SkipPCSetting"))
            return decimal(m_skipPCSetting ? 1 : 0);
        return CKLString();
    });
}

_KLHBK_RESULT CHBKAppSequenceManager::SetSetupValue(const char* key, const char* value, CKLString& message)
{
    return KLHBKResultOf([&] {
        if (isOwnKey(key))
            return static_cast<int>(SetSetupValueCore(key, value, message));
        return getFW()->GetTargetNIFInfoManager()->SetSetupValue(key, value, message);
    });
}

_KLHBK_RESULT CHBKAppSequenceManager::SetSetupValueCore(const char* key, const char* value, CKLString&)
{
    if (!key)
        return KLHBK_RESULT_SUCCESS;
    const uint32_t number = CKLString(value ? value : "").ToUInt32(0);
    if (keyIs(key, "HBK.SEQMNG.NavigationType"))
        SetSelectedGuideType(static_cast<_KLHBK_GUIDETYPE>(number));
    else if (keyIs(key, "HBK.SEQMNG.SetupMenuType"))
        SetSetupMenuTypeInt(static_cast<_KLHBK_SETUPMENUTYPE>(number));
    else if (keyIs(key, "HBK.SEQMNG.ConnectStyle"))
        return static_cast<_KLHBK_RESULT>(SetConnectStyleInt(static_cast<_KLHBK_CONNECTSTYLE>(number)));
    else if (keyIs(key, "HBK.SEQMNG.SSIDManualMode"))
        SetSSIDEditMode(number != 0);
    else if (keyIs(key, "HBK.SEQMNG.SSIDListMode"))
        SetSSIDListMode(number);
    else if (keyIs(key, "HBK.SEQMNG.SkipPCSetting"))
        SetSkipPCSetting(number != 0);
    return KLHBK_RESULT_SUCCESS;
}

_KLHBK_RESULT CHBKAppSequenceManager::CheckSetupValue(const char* key, const char* value, CKLString& message) const
{
    try {
        if (isOwnKey(key))
            return CheckSetupValueCore(key, value, message);
        return static_cast<_KLHBK_RESULT>(getFW()->GetTargetNIFInfoManager()->CheckSetupValue(key, value, message));
    } catch (...) {
        KLHBKSwallowCurrentException();
        return KLHBK_RESULT_INVALID_VALUE;
    }
}

_KLHBK_RESULT CHBKAppSequenceManager::CheckSetupValueCore(const char* key, const char* value, CKLString& message) const
{
    try {
        if (!key)
            return KLHBK_RESULT_SUCCESS;
        const int number = CKLString(value ? value : "").ToInt32(0);
        auto within = [&](int low, int high) { return number >= low && number <= high; };
        bool accepted = true;
        if (keyIs(key, "HBK.SEQMNG.EnableNavigationType"))
            accepted = within(0, 5);
        else if (keyIs(key, "HBK.SEQMNG.SetupMenuType") || keyIs(key, "HBK.SEQMNG.SkipPCSetting"))
            accepted = within(0, 1);
        else if (keyIs(key, "HBK.SEQMNG.ConnectStyle"))
            accepted = within(1, 3);
        else if (keyIs(key, "HBK.SEQMNG.SSIDListMode"))
            accepted = within(0, 2);
        if (accepted)
            return KLHBK_RESULT_SUCCESS;
        message = getFW()->GetStringEx("Wispel_TEMP");
        return KLHBK_RESULT_INVALID_VALUE;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return KLHBK_RESULT_INVALID_VALUE;
    }
}

_KLHBK_RESULT CHBKAppSequenceManager::CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                                       CKLString& errorKey, CKLString& message, int* detail) const
{
    try {
        return static_cast<_KLHBK_RESULT>(
            getFW()->GetTargetNIFInfoManager()->CheckSetupValues(group, values, errorKey, message, detail));
    } catch (...) {
        KLHBKSwallowCurrentException();
        return KLHBK_RESULT_INVALID_VALUE;
    }
}

void CHBKAppSequenceManager::DeleteSetupValue(const char* key)
{
    KLHBKQuietly(0, [&] {
        getFW()->GetTargetNIFInfoManager()->DeleteSetupValue(key);
        return 0;
    });
}

void CHBKAppSequenceManager::DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group)
{
    KLHBKQuietly(0, [&] {
        getFW()->GetTargetNIFInfoManager()->DeleteSetupValues(group);
        return 0;
    });
}

bool CHBKAppSequenceManager::IsSetupValueModify(const char* key) const
{
    CKLHBKNIFInfo* record = targetAddressRecord();
    if (!record || !key)
        return false;
    CKLProperty* property = record->getSetupProperty(key, false);
    return property && property->IsModify();
}

void CHBKAppSequenceManager::SetSetupValueModify(const char* key, bool modify)
{
    CKLHBKNIFInfo* record = targetAddressRecord();
    if (!record || !key)
        return;
    if (CKLProperty* property = record->getSetupProperty(key, false))
        property->SetModify(modify);
}

// Navigation.

CESSequence& CHBKAppSequenceManager::getSequenceRef() const
{
    if (!m_sequence)
        throw KLHBK_RESULT_NOT_INITIALIZED;
    return *m_sequence;
}

IESScreenInfoIF& CHBKAppSequenceManager::getCurrentScreenInfoRef() const
{
    IESScreenInfoIF* screen = getSequenceRef().GetCurrentScreenInfo();
    if (!screen)
        throw KLHBK_RESULT_ENGINE_ERROR;
    return *screen;
}

int CHBKAppSequenceManager::getCurrentScreenID() const
{
    // Pages ask from the main thread while the facade's ending thread may destroy the sequence.
    CKLThreadLock lock(const_cast<CHBKAppSequenceManager*>(this)->getAccessSyncObject());
    if (!lock.Lock())
        throw KLHBK_RESULT_ENGINE_ERROR;
    return getCurrentScreenInfoRef().GetScreenID();
}

int CHBKAppSequenceManager::getNextScreenID(int event, bool flag) const
{
    return getSequenceRef().GetNextScreenID(event, flag);
}

int CHBKAppSequenceManager::pageOf(int screenID) const
{
    auto found = m_screenPages.find(screenID);
    return found == m_screenPages.end() ? -2 : found->second;
}

int CHBKAppSequenceManager::GetCurrentPageID() const
{
    return KLHBKQuietly(-2, [&] { return pageOf(getCurrentScreenID()); });
}

int CHBKAppSequenceManager::GetNextPageID(int event, bool flag) const
{
    return KLHBKQuietly(-2, [&] { return pageOf(getNextScreenID(event, flag)); });
}

int CHBKAppSequenceManager::canGo(int event) const
{
    return KLHBKQuietly(-1, [&] {
        IESScreenEventIF* screenEvent = getCurrentScreenInfoRef().GetScreenEvent(event);
        if (!screenEvent)
            return -1;
        return screenEvent->IsActiveEvent() ? 1 : 0;
    });
}

int CHBKAppSequenceManager::doPage(int event)
{
    return KLHBKQuietly(-2, [&] {
        CESSequence& sequence = getSequenceRef();
        if (!IsCurrentScreenIDFailedGroup(getCurrentScreenID()))
            m_rememberedCategory = GetCategolyID();
        if (sequence.ExecuteScreenTransition(event) != ES_RESULT_SUCCESS)
            getFW()->OnInternalError(sequence.GetLastError());
        return GetCurrentPageID();
    });
}

int CHBKAppSequenceManager::GetCategolyID() const
{
    return KLHBKQuietly(-2, [&] {
        IESScreenInfoIF& screen = getCurrentScreenInfoRef();
        return IsCurrentScreenIDFailedGroup(screen.GetScreenID()) ? m_rememberedCategory : screen.GetRelatedStepID();
    });
}

ESEQ_PHASE_ID CHBKAppSequenceManager::GetPhaseID() const
{
    return KLHBKQuietly(0, [&] {
        auto found = m_screenPhases.find(getCurrentScreenID());
        return found == m_screenPhases.end() ? 0 : found->second;
    });
}

bool CHBKAppSequenceManager::IsNeedGetDetailRetry() const
{
    return KLHBKQuietly(false, [&] {
        const int screen = getCurrentScreenID();
        return screen == 6100 || screen == 6102;
    });
}

bool CHBKAppSequenceManager::GetCompleteButtonStatus() const
{
    return KLHBKQuietly(false, [&] {
        const int screen = getCurrentScreenID();
        return screen == 6000 || IsCurrentScreenIDFailedGroup(screen);
    });
}

bool CHBKAppSequenceManager::IsAfterNetworkSetting() const
{
    return KLHBKQuietly(false, [&] {
        const _KLHBK_RESULT polling = status(TARGETNIF_COMMAND_REBOOT_POLLING);
        return getCurrentScreenID() == 3900 &&
               (polling == KLHBK_RESULT_SUCCESS || polling == KLHBK_RESULT_NOT_RUN || polling == KLHBK_RESULT_RUNNING);
    });
}

int CHBKAppSequenceManager::GetLastSequenceError() const { return m_sequence ? m_sequence->GetLastError() : 1004; }

_KLHBK_RESULT CHBKAppSequenceManager::ConnectSetupSequence(const CKLHBKNIFInfo* record)
{
    return KLHBKResultOf([&] {
        if (!record)
            return static_cast<int>(KLHBK_RESULT_INVALID_PARAMETER);
        if (!m_sequence)
            return static_cast<int>(KLHBK_RESULT_NOT_INITIALIZED);
        return static_cast<int>(m_sequence->ConnectSetupSequence(record->GetDeviceFamily()));
    });
}

void CHBKAppSequenceManager::DisconnectSetupSequence()
{
    KLHBKQuietly(0, [&] {
        if (m_sequence)
            m_sequence->DisconnectSetupSequence();
        return 0;
    });
}

// Target device and its records.

CKLHBKNIFInfo* CHBKAppSequenceManager::target() const
{
    IHBKFacadeIF* facade = facadeOrNull();
    return facade ? facade->GetTargetNIFInfoManager()->GetTargetNIFInfo() : nullptr;
}

CKLHBKNIFInfo* CHBKAppSequenceManager::targetAddressRecord() const
{
    return KLHBKQuietly(static_cast<CKLHBKNIFInfo*>(nullptr), [&]() -> CKLHBKNIFInfo* {
        IHBKFacadeIF* facade = facadeOrNull();
        if (!facade)
            return nullptr;
        CKLString address = facade->GetTargetNIFInfoManager()->GetTargetNIFInfoMACAddress();
        if (address.GetLength() == 0)
            return nullptr;
        return dynamic_cast<CKLHBKNIFInfo*>(facade->GetCommunicationManager()->GetNIFInfo(address));
    });
}

int CHBKAppSequenceManager::writeTarget(const char* key, const char* value) const
{
    CKLString message;
    return getFW()->GetTargetNIFInfoManager()->SetSetupValue(key, value, message);
}

_KLHBK_RESULT CHBKAppSequenceManager::GetCurrentCommandStatus(_TARGETNIF_COMMAND command) const
{
    CKLHBKNIFInfo* record = target();
    return record ? record->GetCommandStatus(command) : KLHBK_RESULT_NOT_RUN;
}

int CHBKAppSequenceManager::SetConnectStyleInt(_KLHBK_CONNECTSTYLE style)
{
    m_connectStyle = style;
    m_networkSettingMode = style == 1 ? 1 : 5;
    return writeTarget("KLPC.00_0069.EnableWirelessLAN", style == 1 ? "0" : "1");
}

void CHBKAppSequenceManager::SetDriverSettingsResult(int result)
{
    m_driverResult = result;
    m_driverResultSet = true;
}

void CHBKAppSequenceManager::SetCablelessSetupProgressStep(_KLECS_STEP step)
{
    if (step == 0 || step == 2 || step == 5 || step == 9)
        m_cablelessStep = step;
}

uint32_t CHBKAppSequenceManager::GetCurrentNetworkConnectionMode() const
{
    CKLHBKNIFInfo* record = target();
    if (!record)
        return 0;
    if (record->IsCurrentTopologyWired())
        return 1;
    return record->IsCurrentTopologyWireless() ? 5 : 0;
}

const CKLString& CHBKAppSequenceManager::GetRootPath() const { return getFW()->GetRootPath(); }
CKLString CHBKAppSequenceManager::GetPathString(const char* path) const { return getFW()->GetPathString(path); }
CKLString CHBKAppSequenceManager::GetLocalizedPathString(const char* path, const char* language) const
{
    return getFW()->GetLocalizedPathString(path, language);
}

bool CHBKAppSequenceManager::IsIPConflict() const
{
    return KLHBKQuietly(false, [&] {
        CKLHBKNIFInfo* record = target();
        return record && record->IsIPAddrssConflict();
    });
}

bool CHBKAppSequenceManager::CheckModifyIPMemoryCardSetting() const
{
    return KLHBKQuietly(false, [&] {
        CKLHBKNIFInfo* record = target();
        if (!record)
            return false;
        return record->ModifySetupValues(KLHBK_SETUP_ITEM_IP) ||
               (record->IsStorageSupport() && record->ModifySetupValues(KLHBK_SETUP_ITEM_STORAGE));
    });
}

bool CHBKAppSequenceManager::CheckCableStyle() const
{
    return KLHBKQuietly(false, [&] {
        CKLHBKNIFInfo* record = target();
        if (!record)
            return false;
        if (record->IsCurrentTopologyWired())
            return m_networkSettingMode != 1;
        return record->IsCurrentTopologyWireless() && m_networkSettingMode == 1;
    });
}

// Start options.

int CHBKAppSequenceManager::CheckStartOption() const
{
    if (m_appMode == 0 && m_connectionMode == 0)
        return KLHBK_RESULT_UNSUPPORTED_GROUP;
    bool supported = true;
    switch (m_connectionMode) {
    case 1:
        supported = IsUSBSupportedbyHardwareType();
        break;
    case 2:
    case 11:
        supported = IsWirelessLANSupportedbyHardwareType();
        break;
    case 3:
        supported = IsWiredLANSupportedbyHardwareType();
        break;
    case 5:
    case 8:
        supported = IsCablelessSetupSupportedbyHardwareType();
        break;
    case 6:
    case 9:
        supported = IsSimpleAPSupportedbyHardwareType();
        break;
    default:
        break;
    }
    if (!supported)
        return KLHBK_RESULT_UNSUPPORTED_GROUP;
    const uint32_t mode = m_connectionMode;
    if (mode == 5 || mode == 6 || mode == 8 || mode == 9) {
        CKLHBKDeviceFilterInfo display;
        getFW()->GetCommunicationManager()->GetDisplayDeviceFilter(display);
        if (!display.IsEnableHardwareTypeFiltering())
            return KLHBK_RESULT_UNSUPPORTED_GROUP;
    }
    return KLHBK_RESULT_SUCCESS;
}

bool CHBKAppSequenceManager::CheckDeviceInfoSpecbyHardwareType(_KLHBK_CONNECTIONMODE mode) const
{
    IHBKFacadeIF* facade = getFW();
    if (facade->GetDeviceInfoFilePath().GetLength() > 0) {
        const char* property = nullptr;
        switch (mode) {
        case 1:
            property = "hu";
            break;
        case 2:
        case 5:
        case 8:
        case 11:
            property = "hw";
            break;
        case 3:
            property = "he";
            break;
        case 6:
        case 9:
            property = "hwd";
            break;
        default:
            return true;
        }
        CKLString value;
        return facade->GetDeviceProtertyFromXML(property, value) && value.GetLength() > 0 && value.ToBoolean(false);
    }
    if (m_appMode != 0)
        return true;
    const uint32_t c = m_connectionMode;
    switch (mode) {
    case 1:
        return c == 1;
    case 2:
        return c == 1 || c == 2 || c == 5 || c == 6 || c == 8 || c == 9;
    case 3:
        return c == 3;
    case 5:
        return c == 2 || c == 5 || c == 8;
    case 6:
        return c == 6 || c == 9;
    case 11:
        return c == 11;
    default:
        return false;
    }
}

bool CHBKAppSequenceManager::IsPrinterFoundForGetDetail() const
{
    if (m_appMode != 0)
        return false;
    IHBKFacadeIF* facade = getFW();
    const uint32_t c = facade->GetConnectionType();
    const int product = facade->GetProductType();
    if (c != 11 && (product == 1 || product == 2) && m_wirelessSetupMethod == 0) {
        if (!((c == 2 || c == 3) && facade->IsMACAddressFilteringCurrent()))
            return false;
    }
    return GetProbedNIFCount() == 1;
}
