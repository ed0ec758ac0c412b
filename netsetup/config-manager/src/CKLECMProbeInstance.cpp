// Discovery and the device-record list of the configuration manager.
#include <netsetup/config-manager/CKLECMProbeInstance.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/config-manager/IKLECMUSBConnectionIF.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>
#include <netsetup/config-manager/IQOSVOperationIF.h>
#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/modules/CKLMargeConditionList.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTargetList.h>

namespace {
// Where the configuration protocol leaves the MAC address of a device that answered.
const char* const kProbedMACAddressPath = "KLPC.00_0010.MACAddress";
} // namespace

CKLString CKLECMProbeInstance::KeyOf(const char* mac)
{
    // The roads write one address in different forms ("0026AB0A0B0C", "00:26:ab:0a:0b:0c"): the
    // key is the upper-case text without separators, so one device keeps one record.
    std::string key;
    for (const char* p = mac ? mac : ""; *p; ++p) {
        if (*p == ':' || *p == '-')
            continue;
        key += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 'a' + 'A') : *p;
    }
    return CKLString(key.c_str());
}

CKLECMProbeInstance::~CKLECMProbeInstance()
{
    try {
        Terminate();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECMProbeInstance::Initialize(CKLECM* manager, IKLECMCallbackIF* callback)
{
    if (!manager || !callback)
        throw KLECM_RESULT_INVALID_PARAMETER;
    m_manager = manager;
    m_callback = callback;
    CKLECMApi* api = manager->GetKLECMApi();
    // Answers of one device through several roads become one record.
    CKLMargeConditionList* conditions = api->GetMargeConditionList();
    if (conditions && conditions->GetCount() == 0)
        conditions->Add()->SetPropertyPath(kProbedMACAddressPath);
    m_list = api->CreateTargetList();
    m_dummyProbe.Initialize(manager, this);
    m_usbProbe.Initialize(manager, this);
}

void CKLECMProbeInstance::Terminate()
{
    if (!m_manager)
        return;
    StopProbe();
    m_usbProbe.Terminate();
    m_dummyProbe.Terminate();
    ClearNIFList();
    if (m_list) {
        m_list->Destroy();
        m_list = nullptr;
    }
    m_manager = nullptr;
    m_callback = nullptr;
}

void CKLECMProbeInstance::StartProbe(_KLECM_PROBE_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    StopProbe();
    ClearNIFList();
    if (m_manager)
        m_manager->GetUSBDriverWrapper()->RemoveConnections();
    {
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            throw KLECM_RESULT_INTERNAL_ERROR;
        m_hasOptions = options != nullptr;
        m_options = options ? *options : KLECMOptionMap();
    }
    if (static_cast<uint32_t>(type) >= 3)
        throw KLECM_RESULT_INVALID_PARAMETER;
    if (!m_manager || !m_callback)
        throw KLECM_RESULT_NOT_INITIALIZED;
    if (type == KLECM_PROBE_CONNECT_ALL || type == KLECM_PROBE_CONNECT_LAN) {
        const KLECMOptionMap* map = m_hasOptions ? &m_options : nullptr;
        CKLModuleParamCollection params;
        // A probe aimed at one address instead of the broadcast.
        const CKLString& toAddress = m_manager->getOption("Option.Probe.ToAddress", map, nullptr);
        if (toAddress.GetLength() > 0)
            params.GetParam("toAddress", true)->Set(toAddress);
        int toPort = m_manager->getOptionInt("Option.Probe.ToPort", map);
        if (toPort > 0)
            params.GetParam("toPort", true)->Set(toPort);
        CKLString packetList = m_manager->getOption("Option.Probe.PacketListName", map, nullptr);
        CKLString instanceName = m_manager->getOption("Option.Probe.ModuleInstanceName", map, nullptr);
        // The extra socket paths of the probe, aimed at the directed broadcasts of subnets; an answer
        // through one of them leaves its address in the device's record. A set-up that fails leaves
        // the network out of this run, not the USB and dummy probes.
        KLECMOptionMap bindAddresses;
        KLECMOptionMap localDBCAddresses;
        bool ready = true;
        if (m_manager->getOptionBoolean("Option.Probe.EnableBindAddress", map))
            ready = m_manager->SetupBindAddressInfo(bindAddresses, instanceName, map, nullptr);
        if (m_manager->getOptionBoolean("Option.Probe.EnableLocalDBCInfo", map) &&
            !m_manager->SetupLocalDBCInfo(localDBCAddresses, instanceName, map, nullptr))
            ready = false;
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            throw KLECM_RESULT_INTERNAL_ERROR;
        m_bindAddresses = std::move(bindAddresses);
        m_localDBCAddresses = std::move(localDBCAddresses);
        m_followedUp.clear();
        if (ready) {
            m_networkProbing = true;
            m_networkProbe = m_manager->GetKLECMApi()->Probe(this, m_list, packetList, instanceName, &params);
        }
    }
    if (type == KLECM_PROBE_CONNECT_ALL || type == KLECM_PROBE_CONNECT_USB)
        m_usbProbe.StartUSBProbe();
    m_dummyProbe.StartDummyProbe();
}

void CKLECMProbeInstance::StopProbe()
{
    CKLModuleInstance* probe = nullptr;
    {
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return;
        probe = m_networkProbe;
        m_networkProbe = nullptr;
        m_networkProbing = false;
        // Destroying under the lock keeps a late end report from destroying it a second time.
        if (probe)
            probe->Destroy();
    }
    // Outside the lock: the dummy and USB threads may be reporting under it.
    m_usbProbe.StopUSBProbe();
    m_dummyProbe.StopDummyProbe();
    CKLThreadLock lock(&m_sync);
    if (lock.Lock()) {
        m_options.clear();
        m_hasOptions = false;
        m_bindAddresses.clear();
        m_localDBCAddresses.clear();
    }
}

bool CKLECMProbeInstance::IsRunningProbeProcess()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return false;
    // The network probe counts until the run is stopped, also once its function has ended.
    return m_networkProbing || m_dummyProbe.IsStarted() || m_usbProbe.IsStarted();
}

CKLECMNIFInfo* CKLECMProbeInstance::GetNIFInfo(const char* key)
{
    CKLThreadLock lock(&m_sync);
    if (!key || !lock.Lock())
        return nullptr;
    auto found = m_keyTable.find(KeyOf(key));
    return found == m_keyTable.end() ? nullptr : found->second;
}

void CKLECMProbeInstance::ClearNIFList()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    m_keyTable.clear();
    m_followedUp.clear();
    if (m_list)
        m_list->RemoveAll();
}

void CKLECMProbeInstance::DestroyNIFInfo(CKLECMNIFInfo* record)
{
    CKLThreadLock lock(&m_sync);
    if (!record || !lock.Lock())
        return;
    for (auto it = m_keyTable.begin(); it != m_keyTable.end(); ++it) {
        if (it->second == record) {
            m_keyTable.erase(it);
            break;
        }
    }
    m_followedUp.erase(record);
    record->Destroy(false);
}

CKLECMNIFInfo* CKLECMProbeInstance::CreateDummyNIFInfo(const char* key)
{
    CKLThreadLock lock(&m_sync);
    if (!key || !m_manager || !m_list || !lock.Lock())
        return nullptr;
    if (m_keyTable.count(KeyOf(key)))
        return nullptr;
    CKLECMNIFInfo* record = nullptr;
    try {
        record = dynamic_cast<CKLECMNIFInfo*>(CKLECM::newTargetFunc(m_manager->GetKLECMApi()));
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    if (!record)
        throw KLECM_RESULT_INTERNAL_ERROR;
    record->SetApi(m_manager->GetKLECMApi());
    record->SetOwnerKLECMInstance(m_manager);
    record->SetOwnerProbeInstance(this);
    m_list->Add(record);
    record->SetMACAddress(key);
    record->SetDummyNIFInfo(true);
    m_keyTable[KeyOf(key)] = record;
    return record;
}

void CKLECMProbeInstance::SetupPrinterConfig(CKLString& printerName)
{
    if (m_manager)
        m_manager->GetUSBDriverWrapper()->SetupPrinterConfig(printerName);
}

void CKLECMProbeInstance::SetupScannerConfig(CKLString& scannerName, CKLString& productId)
{
    if (m_manager)
        m_manager->GetUSBDriverWrapper()->SetupScannerConfig(scannerName, productId);
}

bool CKLECMProbeInstance::registerRecord(CKLECMNIFInfo* record)
{
    CKLString mac = record->GetMACAddress();
    if (mac.GetLength() == 0) {
        mac = record->GetPropertyString("MACAddress");
        if (mac.GetLength() == 0)
            mac = record->GetPropertyString(kProbedMACAddressPath);
    }
    if (mac.GetLength() == 0)
        return false;
    record->SetMACAddress(mac);
    record->SetPropertyString("MACAddress", mac);
    m_keyTable[KeyOf(mac)] = record;
    return true;
}

void CKLECMProbeInstance::OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget* target, CKLCallbackInfo* info)
{
    CKLECMNIFInfo* answered = dynamic_cast<CKLECMNIFInfo*>(target);
    CKLECMNIFInfo* record = answered;
    IKLECMCallbackIF* callback = nullptr;
    {
        CKLThreadLock lock(&m_sync);
        if (!answered || !m_manager || !lock.Lock() || !m_networkProbing || answered->IsStopProbe())
            return;
        // The receive thread merges later answers into the answering target under that target's
        // lock; it is read here under the same lock. Taken before a known record's lock, never after.
        CKLObjectLock reading(answered);
        CKLString mac = answered->GetMACAddress();
        if (mac.GetLength() == 0)
            mac = answered->GetPropertyString(kProbedMACAddressPath);
        auto known = mac.GetLength() ? m_keyTable.find(KeyOf(mac)) : m_keyTable.end();
        if (known != m_keyTable.end() && known->second != answered) {
            // A device already known (found over USB, or by another road) keeps its record: the
            // answer is folded into it and the answering record leaves the probe. A record
            // delivered again is the same object and is never merged into itself.
            record = known->second;
            // Under the record's own lock: the USB probe may be filling the same record.
            CKLObjectLock hold(record);
            record->MargeNIFInfo(*answered);
            answered->StopProbe();
        } else if (known == m_keyTable.end() && !registerRecord(answered)) {
            // A device without MAC address cannot be told apart from the others. A record delivered
            // again is registered already: its MAC address is not written again while the USB road
            // reports the record.
            return;
        }
        record->SetOwnerKLECMInstance(m_manager);
        record->SetOwnerProbeInstance(this);
        record->SetDiscovery(KLECM_CONNECT_LAN_KLPC, true);
        record->SetLANConnected(true);
        // Later answers of the same device only refresh its tree.
        if (!m_followedUp.insert(record).second)
            return;
        if (info && !recordAnsweringAddress(*record, info->GetInstanceName())) {
            // No place for the address: the device stays in the list, unreported.
            m_followedUp.erase(record);
            return;
        }
        if (optionBoolean("Option.Probe.OmitGetMoreInfo")) {
            if (record->IsStopProbe())
                return;
            callback = m_callback;
        }
    }
    if (callback) {
        // Reported as it answered, without a command.
        callback->OnProbe(record, KLECM_CONNECT_LAN_KLPC, false, false);
        return;
    }
    followUp(record, KLECM_COMMAND_CHECK_UNICAST);
}

bool CKLECMProbeInstance::recordAnsweringAddress(CKLECMNIFInfo& record, const CKLString& instance)
{
    // The bind address wins over the local directed broadcast of the same path; once a record has
    // one, the address it was first reached on stays.
    const KLECMOptionMap* sources[2] = {nullptr, nullptr};
    if (optionBoolean("Option.Probe.EnableBindAddress"))
        sources[0] = &m_bindAddresses;
    if (optionBoolean("Option.Probe.EnableLocalDBCInfo"))
        sources[1] = &m_localDBCAddresses;
    for (const KLECMOptionMap* addresses : sources) {
        if (!addresses || record.IsLocalNetworkDBCEnable())
            continue;
        auto found = addresses->find(instance);
        if (found == addresses->end())
            continue;
        CKLObjectLock hold(&record);
        // Read from the manager's own table: a run's options never move it.
        CKLProperty* node = record.GetProperty(m_manager->GetProperty("Config.NIFPropTree.LDBCAddress"), true);
        if (!node)
            return false;
        node->Set(found->second);
        record.SetLocalNetworkDBCEnable(true);
    }
    return true;
}

bool CKLECMProbeInstance::optionBoolean(const char* key) const
{
    return m_manager && m_manager->getOptionBoolean(key, m_hasOptions ? &m_options : nullptr);
}

void CKLECMProbeInstance::followUp(CKLECMNIFInfo* record, _KLECM_COMMAND next)
{
    IKLECMCallbackIF* callback = nullptr;
    {
        CKLThreadLock lock(&m_sync);
        if (!record || !lock.Lock() || !m_networkProbing || !m_followedUp.count(record))
            return;
        if (next == KLECM_COMMAND_GET_SUPPORT_INFORMATION && optionBoolean("Option.Probe.SkipGetSupportInformation"))
            next = KLECM_COMMAND_GET_LIST_INFO;
        if (next != KLECM_COMMAND_NONE) {
            const KLECMOptionMap* options = m_hasOptions ? &m_options : nullptr;
            if (record->StartCommandAsync(next, KLECM_CONNECT_LAN_KLPC, this, options) == KLECM_RESULT_SUCCESS)
                return;
        }
        callback = m_callback;
    }
    // A record whose probe was stopped is not reported.
    if (callback && !record->IsStopProbe())
        callback->OnProbe(record, KLECM_CONNECT_LAN_KLPC, record->IsUnicast(KLECM_CONNECT_LAN_KLPC), false);
}

void CKLECMProbeInstance::dropFollowUp(CKLECMNIFInfo* record)
{
    CKLThreadLock lock(&m_sync);
    if (lock.Lock())
        m_followedUp.erase(record);
}

void CKLECMProbeInstance::OnCheckUnicast(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE, _KLECM_RESULT result, bool)
{
    // A device that cannot be reached afterwards (or is filtered out as not unicast) is not reported.
    if (result != KLECM_RESULT_SUCCESS)
        return;
    followUp(record, KLECM_COMMAND_GET_SUPPORT_INFORMATION);
}

void CKLECMProbeInstance::OnGetSupportInformation(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE, _KLECM_RESULT result)
{
    // A device whose first reads fail is not reported with half a record; a later answer tries again.
    if (result != KLECM_RESULT_SUCCESS && result != KLECM_RESULT_NOT_SUPPORTED)
        return dropFollowUp(record);
    followUp(record, KLECM_COMMAND_GET_LIST_INFO);
}

void CKLECMProbeInstance::OnGetListInfo(CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE, _KLECM_RESULT result)
{
    if (result != KLECM_RESULT_SUCCESS)
        return dropFollowUp(record);
    followUp(record, KLECM_COMMAND_NONE);
}

void CKLECMProbeInstance::endNetworkProbe(CKLModuleInstance* instance)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock() || !instance || instance != m_networkProbe)
        return;
    m_networkProbe = nullptr;
    instance->Destroy();
}

void CKLECMProbeInstance::OnDone(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*)
{
    endNetworkProbe(instance);
}

void CKLECMProbeInstance::OnStop(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*)
{
    endNetworkProbe(instance);
}

void CKLECMProbeInstance::OnTimeout(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*)
{
    endNetworkProbe(instance);
}

void CKLECMProbeInstance::OnException(CKLCMApi*, CKLModuleInstance* instance, CKLTarget*, CKLCallbackInfo*)
{
    endNetworkProbe(instance);
}

void CKLECMProbeInstance::OnDummyProbe(CKLECMDummyProbe*, CKLECMNIFInfo* probed, _KLECM_CONNECT_TYPE type)
{
    CKLECMNIFInfo* record = nullptr;
    IKLECMCallbackIF* callback = nullptr;
    {
        CKLThreadLock lock(&m_sync);
        if (!probed || !m_manager || !m_list || !lock.Lock())
            return;
        CKLString mac = probed->GetMACAddress();
        // A device already known is neither replaced nor reported again.
        if (m_keyTable.count(KeyOf(mac)))
            return;
        record = dynamic_cast<CKLECMNIFInfo*>(CKLECM::newTargetFunc(m_manager->GetKLECMApi()));
        if (!record)
            throw KLECM_RESULT_INTERNAL_ERROR;
        record->SetApi(m_manager->GetKLECMApi());
        m_list->Add(record);
        m_keyTable[KeyOf(mac)] = record;
        record->SetOwnerKLECMInstance(m_manager);
        record->SetOwnerProbeInstance(this);
        record->SetMACAddress(mac);
        record->MargeNIFInfo(*probed);
        record->ResetModify();
        callback = m_callback;
    }
    if (callback)
        callback->OnProbe(record, type, record->IsUnicast(type), false);
}

void CKLECMProbeInstance::OnUSBProbe(CKLECMUSBProbe* probe, IKLECMUSBConnectionIF* connection)
{
    IQOSVEndPointIF* endPoint = nullptr;
    CKLECMNIFInfo* made = nullptr;
    bool stopped = false;
    bool unicast = false;
    try {
        if (probe != &m_usbProbe || !connection)
            throw KLECM_RESULT_INVALID_PARAMETER;
        if (!m_manager || !m_list)
            throw KLECM_RESULT_INTERNAL_ERROR;
        if (connection->GetConnectionName() != "IJCPv1:USB")
            throw KLECM_RESULT_NOT_SUPPORTED;
        endPoint = m_manager->GetQOSVManager()->CreateEndPoint("IJCPv1:USB", connection, nullptr);
        if (!endPoint || !endPoint->GetXMLConverter())
            throw KLECM_RESULT_NOT_SUPPORTED;
        std::list<CKLString> names{CKLString("NWDataInfo")};
        CKLMemoryStream answer;
        bool fault = false;
        _KLECM_RESULT result = endPoint->GetOperation()->GetData(*endPoint, names, answer, fault);
        if (result != KLECM_RESULT_SUCCESS)
            throw result;
        CKLXmlDocument document;
        document.Load(answer);
        CKLString mac = endPoint->GetXMLConverter()->GetMACAddress(document);
        // Devices that name no MAC address are told apart by their connection, not made one.
        CKLString key = KeyOf(mac);
        if (key.GetLength() == 0) {
            key = "USB:";
            key += connection->GetConnectionID();
        }
        CKLECMNIFInfo* record = nullptr;
        {
            CKLThreadLock lock(&m_sync);
            if (!lock.Lock())
                throw KLECM_RESULT_INTERNAL_ERROR;
            auto found = m_keyTable.find(key);
            if (found != m_keyTable.end()) {
                record = found->second;
                if (record->IsStopProbe() || record->IsUSBConnected()) {
                    endPoint->Destroy();
                    return;
                }
            } else {
                record = dynamic_cast<CKLECMNIFInfo*>(CKLECM::newTargetFunc(m_manager->GetKLECMApi()));
                if (!record)
                    throw KLECM_RESULT_INTERNAL_ERROR;
                record->SetApi(m_manager->GetKLECMApi());
                m_list->Add(record);
                m_keyTable[key] = record;
                made = record;
            }
        }
        {
            CKLObjectLock lock(record);
            if (made) {
                if (!record->GetOwnerKLECMInstance())
                    record->SetOwnerKLECMInstance(m_manager);
                if (!record->GetOwnerProbeInstance())
                    record->SetOwnerProbeInstance(this);
                record->SetMACAddress(mac);
            }
            record->SetDiscovery(KLECM_CONNECT_USB_QOSV, true);
            record->SetUSBConnection(connection);
            if (!record->SetPropertyString("USB.ModelName", connection->GetModelName()))
                throw KLECM_RESULT_INTERNAL_ERROR;
            result = record->CheckUnicastOverUSB();
            if (result != KLECM_RESULT_SUCCESS)
                throw result;
            result = endPoint->GetXMLConverter()->CreatePropertyTree(document, *record, KLECM_CONNECT_USB_QOSV,
                                                                     KLECM_COMMAND_GET_LIST_INFO,
                                                                     QOSV_OPERATION_GET_DATA);
            if (result != KLECM_RESULT_SUCCESS)
                throw result;
            record->ResetModify();
            record->SetUSBConnected(true);
            // Read under the record's lock: a network answer may be merging into the record meanwhile.
            stopped = record->IsStopProbe();
            unicast = record->IsUnicast(KLECM_CONNECT_USB_QOSV);
        }
        endPoint->Destroy();
        endPoint = nullptr;
        if (m_callback && !stopped)
            m_callback->OnProbe(record, KLECM_CONNECT_USB_QOSV, unicast, false);
    } catch (...) {
        KLECMSwallowCurrentException();
        if (endPoint)
            endPoint->Destroy();
        if (made) {
            CKLThreadLock lock(&m_sync);
            if (lock.Lock()) {
                for (auto it = m_keyTable.begin(); it != m_keyTable.end(); ++it) {
                    if (it->second == made) {
                        m_keyTable.erase(it);
                        break;
                    }
                }
                m_list->RemoveAt(made, true);
            }
        }
    }
}
