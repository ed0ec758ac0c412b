// Configuration-data converter: life cycle and fixed-property files.
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <vector>

namespace {
struct DataTypeName {
    const char* name;
    uint32_t code;
};
constexpr DataTypeName kDataTypes[] = {
    {"Byte", 0},       {"ByteArray", 1},    {"NullByteArray", 2}, {"VarByteArray", 3}, {"String", 4},
    {"NullString", 5}, {"VarString", 6},    {"LengthString", 7},  {"IPV4Address", 8}, {"MACAddress", 9},
    {"ULong", 10},     {"UInt32", 10},      {"UShort", 11},       {"LEUShort", 12},    {"Password", 13},
    {"CipherKey", 14}, {"WEPKeyInfo", 15},
};

uint32_t dataTypeOf(const CKLString& name)
{
    for (const DataTypeName& entry : kDataTypes)
        if (name == entry.name)
            return entry.code;
    return 16;
}

int32_t eventOf(const CKLString& name)
{
    if (name == "GetSupportInformation")
        return KLECM_COMMAND_GET_SUPPORT_INFORMATION;
    if (name == "GetListInfo")
        return KLECM_COMMAND_GET_LIST_INFO;
    if (name == "GetDetail")
        return KLECM_COMMAND_GET_DETAIL;
    if (name == "GetWirelessLANInfo")
        return KLECM_COMMAND_GET_WIRELESS_LAN_INFO;
    return -1;
}

bool inFixNamespace(const IKLXmlNode& node, const char* localName)
{
    return node.GetNodeType() == KL_XML_ELEMENT_NODE && node.GetLocalName() == localName &&
           node.GetNamespaceURI() == CKLHBKQOSVXMLConverter::FixPropertyNamespaceURI();
}

template <typename Visit> void forEachChild(const CKLXmlElement& parent, const char* localName, Visit&& visit)
{
    const CKLXmlNodeList* children = parent.GetChildNodes();
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next())
        if (it.Current() && inFixNamespace(*it.Current(), localName))
            visit(static_cast<const CKLXmlElement&>(*it.Current()));
}

void storeFixedValue(CKLProperty& node, const _KLHBK_FIX_PROPERTY_INFO& info)
{
    switch (info.dataType) {
    case 0:
        node.Set(static_cast<unsigned char>(info.value.ToUInt32(0)));
        break;
    case 1:
    case 2:
    case 3:
    case 14: {
        std::vector<unsigned char> bytes(static_cast<size_t>(info.value.GetLength() / 2 + 1));
        int count = info.value.GetLength() > 0
                        ? info.value.HexStringToByteArray(bytes.data(), static_cast<int>(bytes.size()))
                        : 0;
        CKLByteArray array;
        if (count > 0)
            array.Write(bytes.data(), count);
        node.Set(array);
        break;
    }
    case 8:
        node.Set(CKLSocketAddress(KL_PROTOCOL_UDP, info.value, 0));
        break;
    case 10:
        node.Set(static_cast<unsigned int>(info.value.ToUInt32(0)));
        break;
    case 11:
    case 12:
        node.Set(static_cast<unsigned short>(info.value.ToUInt32(0)));
        break;
    default:
        node.Set(info.value, KL_CHARSET_UTF8);
        break;
    }
}
}

CKLString CKLHBKQOSVXMLConverter::FixPropertyNamespaceURI()
{
    return CKLECMDummyProbe::NamespaceURI("/norvo-net/2008/07/klhbk-fix-property-info");
}

CKLHBKQOSVXMLConverter::~CKLHBKQOSVXMLConverter()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CKLHBKQOSVXMLConverter::Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element)
{
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        CKLString basePath;
        KLXmlFileInfoList files;
        if (!element) {
            basePath = CKLFileUtility::MakeFilePath(facade->GetRootPath(), "Framework");
            files.push_back({"klres304.dat", "klee"});
        } else if (const CKLXmlElement* list = element->GetFirstElementByTagName("FileList")) {
            analyzeFileList(list, basePath, files);
        }
        loadQOSVFixPropertyInfoXML(basePath, files);
        setInitialize(true);
    } catch (...) {
        KLHBKTranslateCurrentException("KLHBKQOSVXMLConverter", __LINE__);
    }
}

void CKLHBKQOSVXMLConverter::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock() || !isInitialize())
            return;
        m_fixProperties.clear();
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException("KLHBKQOSVXMLConverter", __LINE__);
    }
}

void CKLHBKQOSVXMLConverter::loadQOSVFixPropertyInfoXML(const char* basePath, const KLXmlFileInfoList& files)
{
    m_fixProperties.clear();
    for (const _KL_XML_FILEINFO& file : files) {
        CKLString path = CKLFileUtility::MakeFilePath(basePath, file.name);
        CKLXmlDocument document;
        if (file.format == "klee") {
            CKLEEFileStream stream;
            stream.SetFilePath(path);
            document.Load(stream);
        } else if (file.format == "xml") {
            CKLFileStream stream;
            stream.SetFilePath(path);
            document.Load(stream);
        } else {
            throw KLECM_RESULT_NOT_SUPPORTED;
        }
        analyzeFixPropertyInfo(document, m_fixProperties);
    }
}

void CKLHBKQOSVXMLConverter::analyzeFixPropertyInfo(CKLXmlDocument& document, KLHBKFixPropertyTable& table)
{
    const CKLXmlElement* root = document.GetRootElement();
    if (document.GetVersion() != "1.0" || document.GetEncoding().CompareNoCase("utf-8") != 0 || !root ||
        !inFixNamespace(*root, "FixPropertyInfo"))
        throw KLECM_RESULT_XML_ERROR;
    analyzeFixPropertyInfoElement(*root, table);
}

void CKLHBKQOSVXMLConverter::analyzeFixPropertyInfoElement(const CKLXmlElement& root, KLHBKFixPropertyTable& table)
{
    forEachChild(root, "FixPropertySet", [&](const CKLXmlElement& set) { analyzeFixPropertySetElement(set, table); });
}

void CKLHBKQOSVXMLConverter::analyzeFixPropertySetElement(const CKLXmlElement& set, KLHBKFixPropertyTable& table)
{
    CKLString text = set.GetAttribute("hardwareType");
    unsigned int hardwareType = 0;
    if (text != "default" && !text.HexStringToUInt32(hardwareType))
        hardwareType = 0;
    auto& paths = table[hardwareType];
    forEachChild(set, "Property", [&](const CKLXmlElement& property) { analyzePropertyElement(property, paths); });
}

void CKLHBKQOSVXMLConverter::analyzePropertyElement(
    const CKLXmlElement& property, std::map<CKLString, std::map<int32_t, _KLHBK_FIX_PROPERTY_INFO>>& paths)
{
    auto& commands = paths[property.GetAttribute("path")];
    int32_t command = eventOf(property.GetAttribute("event"));
    if (!commands.count(command))
        commands[command] = {dataTypeOf(property.GetAttribute("dataType")), property.GetAttribute("value")};
}

void CKLHBKQOSVXMLConverter::margeFixProperty(CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE, _KLECM_COMMAND command,
                                              _QOSV_OPERATION operation) const
{
    if (operation == QOSV_OPERATION_SET_DATA)
        return;
    auto* own = static_cast<CKLHBKNIFInfo*>(record.GetObject());
    if (!own || !dynamic_cast<CKLHBKNIFInfo*>(&record))
        throw KLECM_RESULT_INTERNAL_ERROR;
    margeFixPropertyByHardwareType(record, 0, command);
    margeFixPropertyByHardwareType(record, own->GetHardwareType(), command);
}

void CKLHBKQOSVXMLConverter::margeFixPropertyByHardwareType(CKLECMNIFInfo& record, uint32_t hardwareType,
                                                            _KLECM_COMMAND command) const
{
    auto entry = m_fixProperties.find(hardwareType);
    if (entry == m_fixProperties.end())
        return;
    for (const auto& [path, commands] : entry->second) {
        auto value = commands.find(command);
        if (value == commands.end())
            continue;
        CKLProperty* node = record.GetProperty(path, true);
        if (!node)
            throw KLECM_RESULT_INTERNAL_ERROR;
        storeFixedValue(*node, value->second);
    }
}

CKLProperty* CKLHBKQOSVXMLConverter::GetNIFInfoProperty(CKLECMNIFInfo& record, const char* key)
{
    if (!key)
        throw KLECM_RESULT_INVALID_PARAMETER;
    CKLProperty* node = record.GetProperty(key, true);
    if (!node)
        throw KLECM_RESULT_INTERNAL_ERROR;
    return node;
}
