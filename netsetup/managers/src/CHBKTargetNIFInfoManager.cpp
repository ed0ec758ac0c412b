// Target-device manager.
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>

#include <netsetup/managers/CHBKAppSequenceManager.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

CHBKTargetNIFInfoManager::~CHBKTargetNIFInfoManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKTargetNIFInfoManager::Initialize(IHBKFacadeIF* facade, const CKLXmlElement*)
{
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        setInitialize(true);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKTargetNIFInfoManager", __LINE__);
    }
}

void CHBKTargetNIFInfoManager::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock() || !isInitialize())
            return;
        ClearTargetNIFInfo();
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKTargetNIFInfoManager", __LINE__);
    }
}

CKLString CHBKTargetNIFInfoManager::GetTargetNIFInfoMACAddress() const
{
    CKLThreadLock lock(&m_macSync);
    lock.Lock();
    return m_targetMAC;
}

CKLHBKNIFInfo* CHBKTargetNIFInfoManager::getTargeNIFInfo() const
{
    if (!isInitialize())
        throw KLHBK_RESULT_NOT_INITIALIZED;
    auto* record = dynamic_cast<CKLHBKNIFInfo*>(
        getFW()->GetCommunicationManager()->GetNIFInfo(GetTargetNIFInfoMACAddress()));
    if (!record)
        throw KLHBK_RESULT_NO_DEVICE;
    return record;
}

CKLHBKNIFInfo* CHBKTargetNIFInfoManager::GetTargetNIFInfo() const
{
    return KLHBKQuietly(static_cast<CKLHBKNIFInfo*>(nullptr), [&] { return getTargeNIFInfo(); });
}

void CHBKTargetNIFInfoManager::SetTargetNIFInfo(const char* macAddress)
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock() || !isInitialize() || !macAddress)
            return;
        if (GetTargetNIFInfoMACAddress().GetLength() > 0 && GetTargetNIFInfoMACAddress().CompareNoCase(macAddress) == 0)
            return;
        IHBKFacadeIF* facade = getFW();
        auto* record = dynamic_cast<CKLHBKNIFInfo*>(facade->GetCommunicationManager()->GetNIFInfo(macAddress));
        if (!record)
            return;
        CHBKAppSequenceManager* sequence = facade->GetAppSequenceManager();
        if (sequence->ConnectSetupSequence(record) != KLHBK_RESULT_SUCCESS) {
            facade->OnInternalError(sequence->GetLastSequenceError());
            return;
        }
        {
            CKLThreadLock macLock(&m_macSync);
            macLock.Lock();
            m_targetMAC = record->GetMACAddress();
        }
        sequence->SequenceStatusReset();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKTargetNIFInfoManager::ClearTargetNIFInfo()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        {
            CKLThreadLock macLock(&m_macSync);
            macLock.Lock();
            m_targetMAC.Clear();
        }
        if (IHBKFacadeIF* facade = facadeOrNull())
            facade->GetAppSequenceManager()->DisconnectSetupSequence();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

CKLString CHBKTargetNIFInfoManager::GetCurrentValue(const char* path) const
{
    return KLHBKQuietly(CKLString(), [&] { return getTargeNIFInfo()->GetCurrentValue(path); });
}

CKLString CHBKTargetNIFInfoManager::GetSetupValue(const char* path) const
{
    return KLHBKQuietly(CKLString(), [&] { return getTargeNIFInfo()->GetSetupValue(path); });
}

int CHBKTargetNIFInfoManager::CheckSetupValue(const char* path, const char* value, CKLString& message) const
{
    return KLHBKResultOf([&] { return getTargeNIFInfo()->CheckSetupValue(path, value, message); });
}

int CHBKTargetNIFInfoManager::CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                               CKLString& errorKey, CKLString& message, int* detail) const
{
    return KLHBKResultOf(
        [&] { return getTargeNIFInfo()->CheckSetupValues(group, values, errorKey, message, detail); });
}

int CHBKTargetNIFInfoManager::SetSetupValue(const char* path, const char* value, CKLString& message)
{
    return KLHBKResultOf([&] { return getTargeNIFInfo()->SetSetupValue(path, value, message); });
}

void CHBKTargetNIFInfoManager::DeleteSetupValue(const char* path)
{
    KLHBKQuietly(0, [&] {
        getTargeNIFInfo()->DeleteSetupValue(path);
        return 0;
    });
}

void CHBKTargetNIFInfoManager::DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group)
{
    KLHBKQuietly(0, [&] {
        getTargeNIFInfo()->DeleteSetupValues(group);
        return 0;
    });
}

bool CHBKTargetNIFInfoManager::IsExistSetupValue(const char* path)
{
    return KLHBKQuietly(false, [&] { return getTargeNIFInfo()->IsExistSetupValue(path); });
}

_KLECM_CONNECT_TYPE CHBKTargetNIFInfoManager::getConnectType(CKLHBKNIFInfo& record, _KLHBK_COMMAND command,
                                                             _KLHBK_USE_CONNECT_TYPE use) const
{
    if (use == KLHBK_USE_CONNECT_USB)
        return KLECM_CONNECT_USB_QOSV;
    if (use == KLHBK_USE_CONNECT_NETWORK)
        return KLECM_CONNECT_LAN_KLPC;
    auto usbWhenConnected = [&] { return record.IsUSBConnected() ? KLECM_CONNECT_USB_QOSV : KLECM_CONNECT_LAN_KLPC; };
    switch (command) {
    case KLECM_COMMAND_CHECK_PASSWORD:
    case KLECM_COMMAND_SET_DETAIL:
        return getFW()->GetAppSequenceManager()->GetPhaseID() == 2 ? usbWhenConnected() : KLECM_CONNECT_LAN_KLPC;
    case KLECM_COMMAND_REBOOT_POLLING:
        return KLECM_CONNECT_LAN_KLPC;
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
        return KLECM_CONNECT_USB_QOSV;
    default:
        return usbWhenConnected();
    }
}

template <typename Start>
int CHBKTargetNIFInfoManager::runCommand(_TARGETNIF_COMMAND slot, CKLHBKNIFInfo& record, Start&& start)
{
    // Starting a command stops the record's running one without a report: its slot ends stopped.
    for (int other = 0; other < TARGETNIF_COMMAND_COUNT; ++other)
        if (record.GetCommandStatus(static_cast<_TARGETNIF_COMMAND>(other)) == KLHBK_RESULT_RUNNING)
            record.SetCommandStatus(static_cast<_TARGETNIF_COMMAND>(other), KLHBK_RESULT_STOPPED);
    record.SetCommandStatus(slot, KLHBK_RESULT_RUNNING);
    int result = start();
    if (result != 0)
        record.SetCommandStatus(slot, static_cast<_KLHBK_RESULT>(result));
    return result;
}

int CHBKTargetNIFInfoManager::GetDetail(_KLHBK_USE_CONNECT_TYPE use)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        getFW()->GetCommunicationManager()->StopProbe();
        record->ClearSetupProperty();
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_GET_DETAIL, use);
        return runCommand(TARGETNIF_COMMAND_GET_DETAIL, *record, [&] { return record->GetDetail(type, nullptr); });
    });
}

int CHBKTargetNIFInfoManager::GetDetailRetry(_KLHBK_USE_CONNECT_TYPE)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        record->ClearSetupProperty();
        KLECMOptionMap options;
        options["Option.RefreshNetworkInfo.RoutingInfo"] = "true";
        options["Option.RefreshNetworkInfo.UnicastInfo"] = "true";
        options["Option.RebootPolling.EnableLocalDBCInfo"] = "true";
        getFW()->GetCommunicationManager()->AddLocalDBCInfoOption(5, options, true);
        _KLECM_CONNECT_TYPE type = record->GetLastSetupConnectType();
        if (type == KLECM_CONNECT_LAN_KLPC)
            record->SetForceUDPBroadcast();
        return runCommand(TARGETNIF_COMMAND_GET_DETAIL_RETRY, *record,
                          [&] { return record->GetDetail(type, &options); });
    });
}

int CHBKTargetNIFInfoManager::GetWirelessLANInfo(_KLHBK_USE_CONNECT_TYPE use)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        if (record->IsSupportSSIDTriggerScanForKLPC())
            if (_KLHBK_RESULT made = record->MakeSSIDListRefreshCommandForKLPC(); made != KLHBK_RESULT_SUCCESS)
                return static_cast<int>(made);
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_GET_WIRELESS_LAN_INFO, use);
        int result = runCommand(TARGETNIF_COMMAND_GET_WIRELESS_LAN_INFO, *record,
                                [&] { return record->GetWirelessLANInfo(type, nullptr); });
        if (result != 0)
            record->SetPropertyString("UI.SSIDList.RefreshFlag", "true");
        return result;
    });
}

int CHBKTargetNIFInfoManager::CheckPassword(_KLHBK_USE_CONNECT_TYPE use, const char* password)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_CHECK_PASSWORD, use);
        return runCommand(TARGETNIF_COMMAND_CHECK_PASSWORD, *record,
                          [&] { return record->CheckPassword(type, password, nullptr); });
    });
}

int CHBKTargetNIFInfoManager::SetDetail(_KLHBK_USE_CONNECT_TYPE use, const char* userName, const char* password)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        IHBKFacadeIF* facade = getFW();
        CHBKAppSequenceManager* sequence = facade->GetAppSequenceManager();
        uint32_t flags = sequence->GetSetupCategory();
        if (facade->GetConnectionType() != 11)
            flags |= 0x80;
        if (_KLHBK_RESULT made = record->MakeSetupData(flags); made != KLHBK_RESULT_SUCCESS)
            return static_cast<int>(made);
        record->SetPropertyString("DebugMode.Dummy.SetDetailPrefix", sequence->GetPhaseID() == 2 ? "Connect" : "Network");
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_SET_DETAIL, use);
        record->SetLastSetupConnectType(type);
        return runCommand(TARGETNIF_COMMAND_SET_DETAIL, *record,
                          [&] { return record->SetDetail(type, userName, password, nullptr); });
    });
}

int CHBKTargetNIFInfoManager::RebootPolling(_KLHBK_USE_CONNECT_TYPE use)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        IHBKFacadeIF* facade = getFW();
        record->ClearSetupProperty();
        KLECMOptionMap options;
        options["Option.RebootPolling.FirstWait"] = "12000";
        options["Option.RebootPolling.ExecGetNetworkDiagnosis"] = "true";
        options["Option.GetNetworkDiagnosis.ExecUDPTest"] = "false";
        options["Option.RebootPolling.EnableLocalDBCInfo"] = "true";
        facade->GetCommunicationManager()->AddLocalDBCInfoOption(5, options, true);
        if (facade->GetAppSequenceManager()->GetPhaseID() == 2) {
            options["Option.RebootPolling.ExecGetDetail"] = "true";
            options["Option.RebootPolling.WaitForAutoIP"] = "30000";
        }
        record->SetIPAddrssConflict(false);
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_REBOOT_POLLING, use);
        return runCommand(TARGETNIF_COMMAND_REBOOT_POLLING, *record,
                          [&] { return record->RebootPolling(type, &options); });
    });
}

int CHBKTargetNIFInfoManager::GetNetworkDiagnosis(_KLHBK_USE_CONNECT_TYPE use)
{
    return KLHBKResultOf([&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        _KLECM_CONNECT_TYPE type = getConnectType(*record, KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, use);
        return runCommand(TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS, *record,
                          [&] { return record->GetNetworkDiagnosis(type, nullptr); });
    });
}

void CHBKTargetNIFInfoManager::StopCommand()
{
    KLHBKQuietly(0, [&] {
        CKLHBKNIFInfo* record = getTargeNIFInfo();
        record->StopCommand();
        for (int slot = 0; slot < TARGETNIF_COMMAND_COUNT; ++slot)
            if (record->GetCommandStatus(static_cast<_TARGETNIF_COMMAND>(slot)) == KLHBK_RESULT_RUNNING)
                record->SetCommandStatus(static_cast<_TARGETNIF_COMMAND>(slot), KLHBK_RESULT_STOPPED);
        return 0;
    });
}

bool CHBKTargetNIFInfoManager::IsGetDetailComplete() const
{
    return KLHBKQuietly(false, [&] { return getTargeNIFInfo()->IsGetDetailComplete(); });
}
