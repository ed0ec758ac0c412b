// Communication manager: configuration, device filters, probing and device records.
#include <netsetup/managers/CHBKCommunicationManager.h>

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/managers/CHBKAppSequenceManager.h>
#include <netsetup/managers/CHBKCablelessSetupManager.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <string>

namespace {
constexpr const char* kSource = "HBKCommunicationManager";

bool booleanAttribute(const CKLXmlElement* element, const char* name, bool fallback)
{
    CKLString text = element->GetAttribute(name);
    if (text.CompareNoCase("true") == 0)
        return true;
    if (text.CompareNoCase("false") == 0)
        return false;
    if (text.GetLength() > 0 && text.IsNumeric())
        return text.ToInt64(0) != 0;
    return fallback;
}

CKLString entryKey(int n, const char* field)
{
    std::string key = "Option.LocalDBCInfo." + std::to_string(n) + field;
    return CKLString(key.c_str());
}
}

CHBKCommunicationManager::CHBKCommunicationManager() = default;

CHBKCommunicationManager::~CHBKCommunicationManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCommunicationManager::Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element)
{
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        m_factory.SetOwnerKLHBKInstance(facade);
        const CKLXmlElement* support = nullptr;
        const CKLXmlElement* display = nullptr;
        const CKLXmlElement* fixed = nullptr;
        const CKLXmlElement* minimum = nullptr;
        const CKLXmlElement* conf = nullptr;
        if (element) {
            if (element->GetNodeName() != "CommunicationManager")
                throw KLHBK_RESULT_INVALID_PARAMETER;
            const CKLXmlNodeList* children = element->GetChildNodes();
            for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
                const IKLXmlNode* node = it.Current();
                if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
                    continue;
                auto* child = static_cast<const CKLXmlElement*>(node);
                CKLString name = child->GetNodeName();
                if (name == "SupportDeviceFiltering")
                    support = child;
                else if (name == "DisplayDeviceFiltering")
                    display = child;
                else if (name == "QOSVFixPropertyInfo")
                    fixed = child;
                else if (name == "C10MinimumSupportInfo")
                    minimum = child;
                else if (name == "KLECMConf")
                    conf = child;
            }
            if (support) {
                KLHBKDeviceFilterList list;
                analyzeSupportDeviceFilteringElement(support, list);
                CKLThreadLock filterLock(&m_filterSync);
                if (filterLock.Lock())
                    m_supportFilters = list;
            }
            if (display) {
                CKLHBKDeviceFilterInfo filter;
                analyzeDisplayDeviceFilteringElement(display, filter);
                CKLThreadLock filterLock(&m_filterSync);
                if (filterLock.Lock())
                    m_displayFilter = filter;
            }
            if (minimum) {
                unsigned int value = 0;
                if (!minimum->GetAttribute("hardwareType").HexStringToUInt32(value))
                    throw KLHBK_RESULT_INVALID_PARAMETER;
                m_minimumHardwareType = value;
            }
        }
        m_converter.Initialize(facade, fixed);
        KLECMOptionMap options;
        options["Initialize.RootDir"] = CKLFileUtility::MakeFilePath(facade->GetRootPath(), "Framework");
        options["Initialize.DisableLocalizeUtility"] = "true";
        options["Option.RecoveryFromPowerSavingMode.Enable"] = "true";
        if (conf)
            analyzeKLECMConfigElement(conf, options);
        if (m_ecm.Initialize(this, &m_factory, nullptr, &options) != KLECM_RESULT_SUCCESS)
            throw KLHBK_RESULT_ENGINE_ERROR;
        if (m_ecm.SetXMLConverter("IJCPv1:USB", &m_converter) != KLECM_RESULT_SUCCESS)
            throw KLHBK_RESULT_ENGINE_ERROR;
        setInitialize(true);
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKCommunicationManager::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock() || !isInitialize())
            return;
        withoutQueuedRemovals([&] { m_ecm.Terminate(); });
        endReaper();
        m_converter.Terminate();
        ClearSupportDeviceFilterList();
        ClearDisplayDeviceFilter();
        {
            CKLThreadLock filterLock(&m_filterSync);
            if (filterLock.Lock()) {
                m_supportFiltersCurrent.clear();
                m_displayFilterCurrent.Clear();
            }
        }
        {
            CKLThreadLock detectedLock(&m_detectedSync);
            if (detectedLock.Lock())
                m_detectedAddresses.clear();
        }
        {
            CKLThreadLock probedLock(&m_probedSync);
            if (probedLock.Lock())
                m_probedMACs.clear();
        }
        m_minimumHardwareType = 0;
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKCommunicationManager::analyzeSupportDeviceFilteringElement(const CKLXmlElement* element,
                                                                    KLHBKDeviceFilterList& list)
{
    list.clear();
    if (!booleanAttribute(element, "enable", true))
        return;
    const CKLXmlNodeList* children = element->GetChildNodes();
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        const IKLXmlNode* node = it.Current();
        if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE || node->GetNodeName() != "FilterInfo")
            continue;
        CKLHBKDeviceFilterInfo filter;
        analyzeFilterInfoElement(static_cast<const CKLXmlElement*>(node), filter);
        if (filter.IsEnableFilterInfo())
            list.push_back(filter);
    }
}

void CHBKCommunicationManager::analyzeDisplayDeviceFilteringElement(const CKLXmlElement* element,
                                                                    CKLHBKDeviceFilterInfo& filter)
{
    filter.Clear();
    if (!booleanAttribute(element, "enable", true))
        return;
    if (const CKLXmlElement* first = element->GetFirstElementByTagName("FilterInfo"))
        analyzeFilterInfoElement(first, filter);
}

void CHBKCommunicationManager::analyzeFilterInfoElement(const CKLXmlElement* element, CKLHBKDeviceFilterInfo& filter)
{
    filter.SetHardwareTypeFilter(element->GetAttribute("hardwareType"));
    filter.SetModelnameFilter(element->GetAttribute("modelname"));
}

void CHBKCommunicationManager::analyzeKLECMConfigElement(const CKLXmlElement* element, KLECMOptionMap& options)
{
    options.clear();
    const CKLXmlElement* map = element->GetFirstElementByTagName("PropertyMap");
    if (!map)
        return;
    const CKLXmlNodeList* children = map->GetChildNodes();
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        const IKLXmlNode* node = it.Current();
        if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE || node->GetNodeName() != "Property")
            continue;
        auto* property = static_cast<const CKLXmlElement*>(node);
        // Folder options may name the facade's own folders ("$(FWROOT_DIR)"), which only the
        // facade expands.
        CKLString value = property->GetAttribute("value");
        if (value.Find("$(") == 0)
            value = getFW()->GetPathString(value);
        options[property->GetAttribute("name")] = value;
    }
}

void CHBKCommunicationManager::SetCallbackNotification(bool notify)
{
    try {
        m_ecm.SetCallbackNotification(notify);
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

// ---- filters -------------------------------------------------------------------------------------

void CHBKCommunicationManager::SetSupportDeviceFilterList(const KLHBKDeviceFilterList& filters)
{
    KLHBKDeviceFilterList enabled;
    for (const CKLHBKDeviceFilterInfo& filter : filters)
        if (filter.IsEnableFilterInfo())
            enabled.push_back(filter);
    // One section: a reader never sees the list emptied but not yet refilled.
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        m_supportFilters.swap(enabled);
}

void CHBKCommunicationManager::ClearSupportDeviceFilterList()
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        m_supportFilters.clear();
}

void CHBKCommunicationManager::GetSupportDeviceFilterList(KLHBKDeviceFilterList& filters)
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        filters = m_supportFilters;
}

bool CHBKCommunicationManager::IsSupportDeviceFiltering()
{
    CKLThreadLock lock(&m_filterSync);
    return lock.Lock() && !m_supportFilters.empty();
}

void CHBKCommunicationManager::GetSupportDeviceFilterListCurrent(KLHBKDeviceFilterList& filters)
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        filters = m_supportFiltersCurrent;
}

bool CHBKCommunicationManager::IsSupportDeviceFilteringCurrent()
{
    CKLThreadLock lock(&m_filterSync);
    return lock.Lock() && !m_supportFiltersCurrent.empty();
}

void CHBKCommunicationManager::SetDisplayDeviceFilter(const CKLHBKDeviceFilterInfo& filter)
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        m_displayFilter = filter;
}

void CHBKCommunicationManager::ClearDisplayDeviceFilter()
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        m_displayFilter.Clear();
}

void CHBKCommunicationManager::GetDisplayDeviceFilter(CKLHBKDeviceFilterInfo& filter)
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        filter = m_displayFilter;
}

bool CHBKCommunicationManager::IsDisplayDeviceFiltering()
{
    CKLThreadLock lock(&m_filterSync);
    return lock.Lock() && m_displayFilter.IsEnableFilterInfo();
}

void CHBKCommunicationManager::GetDisplayDeviceFilterCurrent(CKLHBKDeviceFilterInfo& filter)
{
    CKLThreadLock lock(&m_filterSync);
    if (lock.Lock())
        filter = m_displayFilterCurrent;
}

bool CHBKCommunicationManager::IsDisplayDeviceFilteringCurrent()
{
    CKLThreadLock lock(&m_filterSync);
    return lock.Lock() && m_displayFilterCurrent.IsEnableFilterInfo();
}

bool CHBKCommunicationManager::IsMACAddressFilteringCurrent()
{
    CKLThreadLock lock(&m_filterSync);
    return lock.Lock() && m_displayFilterCurrent.IsEnableMACAddressFiltering();
}

// ---- probing and records --------------------------------------------------------------------------

void CHBKCommunicationManager::AddLocalDBCInfoOption(int count, KLECMOptionMap& options, bool withAddress) const
{
    options["Option.LocalDBCInfo.EnableMultiAddressDetection"] = "true";
    for (int n = 1; n <= count; ++n) {
        std::string module = "KLPC_LocalNetworkDBC_" + std::to_string(n) + ".UDP";
        options[entryKey(n, ".KLMDSockModulePath")] = module.c_str();
        if (withAddress) {
            std::string path = "LDBCAddress_" + std::to_string(n);
            options[entryKey(n, ".NIFInfoToAddressPath")] = path.c_str();
        } else {
            options.erase(entryKey(n, ".NIFInfoToAddressPath"));
        }
        options[entryKey(n, ".Enable")] = "true";
    }
}

void CHBKCommunicationManager::Probe()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        if (!isInitialize())
            throw KLHBK_RESULT_NOT_INITIALIZED;
        IHBKFacadeIF* facade = getFW();
        if (facade->GetCablelessSetupManager()->IsStarted())
            throw KLHBK_RESULT_RUNNING;
        if (!m_ecm.SetCallbackIF(this))
            throw KLHBK_RESULT_ENGINE_ERROR;
        withoutQueuedRemovals([&] { m_ecm.RemoveAllNIFInfo(); });
        CKLHBKDeviceFilterInfo display;
        {
            CKLThreadLock filterLock(&m_filterSync);
            if (filterLock.Lock()) {
                m_supportFiltersCurrent = m_supportFilters;
                m_displayFilterCurrent = m_displayFilter;
                display = m_displayFilter;
            }
        }
        {
            CKLThreadLock probedLock(&m_probedSync);
            if (probedLock.Lock())
                m_probedMACs.clear();
        }
        {
            CKLThreadLock detectedLock(&m_detectedSync);
            if (detectedLock.Lock())
                m_detectedAddresses.clear();
        }
        CHBKAppSequenceManager* sequence = facade->GetAppSequenceManager();
        _KLECM_PROBE_CONNECT_TYPE kind = KLECM_PROBE_CONNECT_ALL;
        switch (sequence->GetConnectionType()) {
        case 1:
            if (facade->IsSingleScannerModel()) {
                CKLString name = display.GetModelnameFilter();
                CKLString product = display.GetUSBPIDFilter();
                m_ecm.SetupScannerConfig(name, product);
            } else if (display.GetModelnameFilter().GetLength() > 0) {
                CKLString name = display.GetModelnameFilter();
                m_ecm.SetupPrinterConfig(name);
            }
            break;
        case 2:
        case 3:
            kind = (facade->GetUIOptionFlags() & 0x2000000) ? KLECM_PROBE_CONNECT_LAN : KLECM_PROBE_CONNECT_ALL;
            break;
        case 4:
        case 11:
            kind = KLECM_PROBE_CONNECT_LAN;
            break;
        case 10:
            kind = sequence->GetWirelessSetupMethodInt() == 1 ? KLECM_PROBE_CONNECT_USB : KLECM_PROBE_CONNECT_LAN;
            break;
        default:
            break;
        }
        KLECMOptionMap options;
        options["Option.Probe.EnableLocalDBCInfo"] = "true";
        AddLocalDBCInfoOption(5, options, false);
        if (m_ecm.Probe(kind, &options) != KLECM_RESULT_SUCCESS)
            throw KLHBK_RESULT_ENGINE_ERROR;
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKCommunicationManager::StopProbe()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (lock.Lock() && isInitialize())
            m_ecm.StopProbe();
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

void CHBKCommunicationManager::GetProbeNIFInfoMACAddressList(std::list<CKLString>& list)
{
    CKLThreadLock lock(&m_probedSync);
    if (lock.Lock())
        list = m_probedMACs;
}

void CHBKCommunicationManager::RemoveAllNIFInfo()
{
    try {
        {
            CKLThreadLock probedLock(&m_probedSync);
            if (probedLock.Lock())
                m_probedMACs.clear();
        }
        {
            CKLThreadLock detectedLock(&m_detectedSync);
            if (detectedLock.Lock())
                m_detectedAddresses.clear();
        }
        withoutQueuedRemovals([&] { m_ecm.RemoveAllNIFInfo(); });
    } catch (...) {
        KLHBKTranslateCurrentException(kSource, __LINE__);
    }
}

CKLECMNIFInfo* CHBKCommunicationManager::CreateDummyNIFInfo(const char* macAddress, const char* family,
                                                            const char* hardwareType, const char* modelName,
                                                            unsigned int supportDevice)
{
    CKLThreadLock lock(&m_probedSync);
    if (!lock.Lock() || !macAddress)
        return nullptr;
    for (const CKLString& known : m_probedMACs)
        if (known == macAddress)
            return nullptr;
    auto* record = dynamic_cast<CKLHBKNIFInfo*>(m_ecm.CreateDummyNIFInfo(macAddress));
    if (!record)
        return nullptr;
    record->SetOwnerKLHBKInstance(facadeOrNull());
    record->SetUserCreatedNIFInfo(true);
    if (family)
        record->SetDeviceFamily(family);
    if (hardwareType) {
        unsigned int value = 0;
        if (!CKLString(hardwareType).HexStringToUInt32(value))
            value = 0;
        CKLVariant number;
        number.Set(value);
        record->SetPropertyValue("KLPC.00_0005.HardwareType", number);
    }
    if (modelName)
        record->SetPropertyString("KLPC.02_0000_01.ModelName", modelName);
    CKLVariant bits;
    bits.Set(supportDevice);
    record->SetPropertyValue("SupportDevice", bits);
    m_probedMACs.push_back(macAddress);
    return record;
}

bool CHBKCommunicationManager::RegisterProbeNIFInfoMACAddress(const char* macAddress)
{
    if (!macAddress)
        return false;
    try {
        appendProbedMAC(macAddress);
        return true;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return false;
    }
}

void CHBKCommunicationManager::appendProbedMAC(const CKLString& mac)
{
    CKLThreadLock lock(&m_probedSync);
    if (!lock.Lock())
        return;
    for (const CKLString& known : m_probedMACs)
        if (known == mac)
            return;
    m_probedMACs.push_back(mac);
}
