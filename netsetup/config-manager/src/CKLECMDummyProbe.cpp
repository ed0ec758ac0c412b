// The dummy probe: reading the dummy files and reporting the devices they describe.
#include <netsetup/config-manager/CKLECMDummyProbe.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/IKLECMDummyProbeCallbackIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Longest hex value a dummy property may hold, in bytes.
constexpr int kMaxDummyBytes = 64 * 1024;

std::mutex g_hostMutex;
std::string g_namespaceHost = "schemas.norvo.example";

const char* const kPropertyInfoPath = "/norvo-net/2009/05/dummy-property-info";
const char* const kPrinterListPath = "/norvo-net/2009/05/dummy-printer-list";

bool isElement(CKLXmlElement& element, const char* localName, const CKLString& uri)
{
    return element.GetLocalName() == localName && element.GetNamespaceURI() == uri;
}

template <typename Visit> void forEachChildElement(CKLXmlElement& parent, Visit&& visit)
{
    CKLXmlNodeList* nodes = parent.GetChildNodes();
    if (!nodes)
        return;
    for (int i = 0; i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (node && node->GetNodeType() == KL_XML_ELEMENT_NODE)
            if (auto* element = dynamic_cast<CKLXmlElement*>(node))
                visit(*element);
    }
}

uint32_t hardwareTypeOf(const CKLString& text)
{
    if (text == "default")
        return 0;
    uint32_t value = 0;
    return text.HexStringToUInt32(value) ? value : 0;
}

// Loads the file and returns its root when the declaration and the root are as expected.
CKLXmlElement* loadRoot(CKLXmlDocument& document, const char* path, const char* rootName, const CKLString& uri)
{
    if (!CKLFileUtility::IsExist(path, KLFU_EXIST_FILE))
        return nullptr;
    CKLFileStream stream;
    stream.SetFilePath(path);
    stream.SetStreamName(path);
    document.Load(stream);
    if (document.GetVersion() != "1.0" || document.GetEncoding().CompareNoCase("utf-8") != 0)
        return nullptr;
    CKLXmlElement* root = document.GetRootElement();
    return root && isElement(*root, rootName, uri) ? root : nullptr;
}

void storeValue(CKLProperty& node, const _KLECM_DUMMY_PROPERTY_INFO& info)
{
    const CKLString& text = info.value;
    switch (info.dataType) {
    case 0:
        node.Set(static_cast<unsigned char>(text.ToUInt32(0)));
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 15: {
        int size = std::min((text.GetLength() + 1) / 2, kMaxDummyBytes);
        std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1);
        int read = size > 0 ? text.HexStringToByteArray(bytes.data(), size) : 0;
        CKLByteArray array;
        if (read > 0)
            array.Write(bytes.data(), read);
        node.Set(array);
        break;
    }
    case 9:
        node.Set(CKLSocketAddress(KL_PROTOCOL_UDP, text, 0));
        break;
    case 11:
        node.Set(static_cast<unsigned int>(text.ToUInt32(0)));
        break;
    case 12:
    case 13:
        node.Set(static_cast<unsigned short>(text.ToUInt32(0)));
        break;
    default:
        node.Set(text, KL_CHARSET_UTF8);
        break;
    }
}

} // namespace

CKLECMDummyProbe::~CKLECMDummyProbe()
{
    Terminate();
}

void CKLECMDummyProbe::SetNamespaceHost(const char* host)
{
    std::lock_guard<std::mutex> lock(g_hostMutex);
    g_namespaceHost = host ? host : "";
}

CKLString CKLECMDummyProbe::NamespaceURI(const char* path)
{
    std::lock_guard<std::mutex> lock(g_hostMutex);
    std::string uri = "http://" + g_namespaceHost + (path ? path : "");
    return CKLString(uri.c_str());
}

uint32_t CKLECMDummyProbe::DataTypeOf(const char* name)
{
    static const struct {
        const char* name;
        uint32_t type;
    } kTypes[] = {
        {"Byte", 0},        {"ByteArray", 1},      {"NullByteArray", 2}, {"VarByteArray", 3},
        {"VarByteArrayBytePrefix", 4}, {"String", 5}, {"NullString", 6}, {"VarString", 7},
        {"LengthString", 8}, {"IPV4Address", 9},  {"MACAddress", 10},   {"ULong", 11},
        {"UInt32", 11},     {"UShort", 12},        {"LEUShort", 13},     {"Password", 14},
        {"CipherKey", 15},  {"WEPKeyInfo", 16},
    };
    if (!name)
        return 17;
    for (const auto& entry : kTypes)
        if (std::strcmp(entry.name, name) == 0)
            return entry.type;
    return 17;
}

bool CKLECMDummyProbe::IsBuiltIn()
{
#ifdef KLECM_DUMMY_PROBE
    return true;
#else
    return false;
#endif
}

void CKLECMDummyProbe::Initialize(CKLECM* manager, IKLECMDummyProbeCallbackIF* callback)
{
    try {
        if (!manager || !callback || !IsBuiltIn())
            return;
        m_manager = manager;
        m_callback = callback;
        m_folder = manager->GetPathString(manager->GetProperty("Initialize.DummyProbe.RootDir"));
        m_propertyInfoFile = manager->GetProperty("Initialize.DummyProbe.PropertyInfoFile");
        m_printerListFile = manager->GetProperty("Initialize.DummyProbe.PrinterListFile");
        if (!CKLFileUtility::IsExist(m_folder, KLFU_EXIST_FOLDER))
            return;
        CKLString path = m_folder;
        path += "/";
        path += m_propertyInfoFile;
        if (!loadDummyPropertyInfoXML(path))
            return;
        m_loaded = true;
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECMDummyProbe::Terminate()
{
    try {
        StopDummyProbe();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    m_manager = nullptr;
    m_callback = nullptr;
    m_folder.Clear();
    m_propertyInfoFile.Clear();
    m_printerListFile.Clear();
    m_propertySets.clear();
    m_printers.clear();
    m_loaded = false;
}

void CKLECMDummyProbe::StartDummyProbe()
{
    try {
        if (!m_manager || !m_callback || !m_loaded)
            return;
        End();
        Start(nullptr);
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECMDummyProbe::StopDummyProbe()
{
    try {
        SetRequestEnd(true);
        End();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

bool CKLECMDummyProbe::loadDummyPropertyInfoXML(const char* path)
{
    CKLXmlDocument document;
    CKLString uri = NamespaceURI(kPropertyInfoPath);
    CKLXmlElement* root = loadRoot(document, path, "DummyPropertyInfo", uri);
    if (!root)
        return false;
    m_propertySets.clear();
    forEachChildElement(*root, [&](CKLXmlElement& set) {
        if (isElement(set, "DummyPropertySet", uri))
            analyzeDummyPropertySetElement(set, m_propertySets);
    });
    return true;
}

void CKLECMDummyProbe::analyzeDummyPropertySetElement(CKLXmlElement& element, KLECMDummyPropertySets& sets)
{
    CKLString uri = NamespaceURI(kPropertyInfoPath);
    KLECMDummyPropertySet& set = sets[hardwareTypeOf(element.GetAttribute("hardwareType"))];
    forEachChildElement(element, [&](CKLXmlElement& property) {
        if (!isElement(property, "Property", uri))
            return;
        CKLString path = property.GetAttribute("path");
        // The first property with a path counts.
        if (set.count(path))
            return;
        _KLECM_DUMMY_PROPERTY_INFO info;
        info.dataType = DataTypeOf(property.GetAttribute("dataType"));
        info.value = property.GetAttribute("value");
        set[path] = info;
    });
}

bool CKLECMDummyProbe::loadDummyPrinterListXML(const char* path)
{
    CKLXmlDocument document;
    CKLString uri = NamespaceURI(kPrinterListPath);
    CKLString setUri = NamespaceURI(kPropertyInfoPath);
    CKLXmlElement* root = loadRoot(document, path, "DummyPrinterList", uri);
    if (!root)
        return false;
    m_printers.clear();
    bool ended = false;
    forEachChildElement(*root, [&](CKLXmlElement& element) {
        if (ended || (ended = IsRequestEnd()))
            return;
        if (!isElement(element, "DummyPrinter", uri))
            return;
        CKLString mac = element.GetAttribute("macAddress");
        if (m_printers.count(mac))
            return;
        _KLECM_DUMMY_PRINTER_INFO printer;
        printer.hardwareType = hardwareTypeOf(element.GetAttribute("hardwareType"));
        CKLString connect = element.GetAttribute("connectType");
        printer.connectType = connect.CompareNoCase("USB") == 0 ? 1 : connect.CompareNoCase("ALL") == 0 ? 2 : 0;
        CKLString unicast = element.GetAttribute("ipUnicast");
        printer.ipUnicast = unicast.GetLength() == 0 ? true : unicast.ToBoolean(true);
        printer.ipAddress = element.GetAttribute("ipAddress");
        forEachChildElement(element, [&](CKLXmlElement& set) {
            if (isElement(set, "DummyPropertySet", setUri))
                analyzeDummyPropertySetElement(set, printer.propertySets);
        });
        m_printers[mac] = printer;
    });
    return !ended;
}

void CKLECMDummyProbe::margeDummyPropertyByHardwareType(CKLECMNIFInfo& record, const KLECMDummyPropertySets& sets,
                                                        uint32_t hardwareType)
{
    auto found = sets.find(hardwareType);
    if (found == sets.end())
        return;
    for (const auto& entry : found->second) {
        if (IsRequestEnd())
            throw KLECM_RESULT_STOPPED;
        CKLProperty* node = record.GetProperty(entry.first, true);
        if (!node)
            throw KLECM_RESULT_INTERNAL_ERROR;
        storeValue(*node, entry.second);
    }
}

CKLECMNIFInfo* CKLECMDummyProbe::makeRecord(const CKLString& mac, const _KLECM_DUMMY_PRINTER_INFO& printer)
{
    auto record = std::make_unique<CKLECMNIFInfo>(m_manager->GetKLECMApi());
    record->SetOwnerKLECMInstance(m_manager);
    record->SetOwnerProbeInstance(m_manager->GetProbeInstance());
    record->SetDummyNIFInfo(true);
    record->SetMACAddress(mac);
    margeDummyPropertyByHardwareType(*record, m_propertySets, 0);
    if (printer.hardwareType != 0)
        margeDummyPropertyByHardwareType(*record, m_propertySets, printer.hardwareType);
    for (const auto& own : printer.propertySets)
        margeDummyPropertyByHardwareType(*record, printer.propertySets, own.first);
    bool network = printer.connectType == 0 || printer.connectType == 2;
    bool usb = printer.connectType == 1 || printer.connectType == 2;
    record->SetDiscovery(KLECM_CONNECT_LAN_KLPC, network);
    record->SetLANConnected(network);
    record->SetDiscovery(KLECM_CONNECT_USB_QOSV, usb);
    record->SetUSBConnected(usb);
    CKLVariant flag;
    flag.Set(network && printer.ipUnicast);
    record->SetPropertyValue("LAN.UnicastFlag", flag);
    record->SetUnicast(KLECM_CONNECT_LAN_KLPC, network && printer.ipUnicast);
    flag.Set(usb);
    record->SetPropertyValue("USB.UnicastFlag", flag);
    record->SetUnicast(KLECM_CONNECT_USB_QOSV, usb);
    if (printer.ipAddress.GetLength() > 0)
        record->SetPropertyString(m_manager->GetProperty("Config.NIFPropTree.FromIPAddressPath"), printer.ipAddress);
    record->SetPropertyString("MACAddress", mac);
    return record.release();
}

void CKLECMDummyProbe::OnThread(void*)
{
    try {
        if (!m_manager || !m_callback || !m_loaded)
            return;
        CKLString path = m_folder;
        path += "/";
        path += m_printerListFile;
        if (!loadDummyPrinterListXML(path))
            return;
        for (const auto& entry : m_printers) {
            std::unique_ptr<CKLECMNIFInfo> record(makeRecord(entry.first, entry.second));
            if (IsRequestEnd())
                return;
            bool usb = entry.second.connectType == 1 || entry.second.connectType == 2;
            try {
                m_callback->OnDummyProbe(this, record.get(), usb ? KLECM_CONNECT_USB_QOSV : KLECM_CONNECT_LAN_KLPC);
            } catch (...) {
                KLECMSwallowCurrentException();
            }
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}
