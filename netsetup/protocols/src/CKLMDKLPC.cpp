// The configuration protocol's definitions, read once and then only looked up.
#include <netsetup/protocols/CKLMDKLPC.h>

#include "KLPCDefinitionUtility.h"

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>
#include <netsetup/protocols/CKLPCPacketList.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLMDKLPC::CKLMDKLPC() { initVersionMap(); }

CKLMDKLPC::~CKLMDKLPC() { freeTables(); }

void CKLMDKLPC::onInitialize(CKLModuleParamCollection* params)
{
    KL_TRY
    {
        CKLModuleController* controller = params ? params->GetModuleController() : nullptr;
        CKLXmlDocument* document = controller ? controller->GetDocument("KLPC", false) : nullptr;
        AnalyzesDefinitions(controller, document ? document->GetRootElement() : nullptr);
    }
    KL_TRANSLATE("KLMDKLPC", "KLMDKLPC")
}

void CKLMDKLPC::onTerminate(CKLModuleParamCollection*) { freeTables(); }

IKLModInstanceIF* CKLMDKLPC::onNew() { return new CKLPC(this); }

void CKLMDKLPC::onDelete(IKLModInstanceIF* object) { delete object; }

void CKLMDKLPC::initVersionMap()
{
    m_versionMap.clear();
    m_versionMap[0] = 0;
    for (char c : {'A', 'B', 'C', 'D', 'E'})
        m_versionMap[static_cast<unsigned char>(c)] = 0;
    for (int d = 1; d <= 8; ++d)
        m_versionMap[static_cast<unsigned char>('0' + d)] = d;
    const char letters[] = {'F', 'G', 'H', 'I', 'J', 'K'};
    for (int i = 0; i < 6; ++i)
        m_versionMap[static_cast<unsigned char>(letters[i])] = i + 1;
    m_versionMap['L'] = 7;
    m_versionMap['M'] = 7;
    m_versionMap['N'] = 8;
}

void CKLMDKLPC::AnalyzesDefinitions(CKLModuleController* controller, CKLXmlElement* root)
{
    initVersionMap();
    CKLXmlNodeList* nodes = root ? root->GetChildNodes() : nullptr;
    for (int i = 0; nodes && i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (!node || node->GetNodeType() != 1)
            continue;
        auto* element = static_cast<CKLXmlElement*>(node);
        CKLString name = node->GetNodeName();
        if (name.Compare("PacketList") == 0) {
            analyzesPacketList(controller, element);
        } else if (name.Compare("PacketFormat") == 0) {
            analyzesPacketFormat(controller, element);
        } else if (name.Compare("VersionMap") == 0) {
            analyzesVersionMap(element);
        } else if (name.Compare("KeyProperty") == 0) {
            CKLString key = element->GetAttribute("name");
            CKLString path = element->GetAttribute("propertyPath");
            if (key.GetLength() > 0 && path.GetLength() > 0)
                m_keyProperties[static_cast<const char*>(key)] = static_cast<const char*>(path);
        }
    }
}

void CKLMDKLPC::freeTables()
{
    for (auto& entry : m_packetLists)
        delete entry.second;
    m_packetLists.clear();
    for (auto& entry : m_packetFormats)
        delete entry.second;
    m_packetFormats.clear();
}

void CKLMDKLPC::analyzesPacketList(CKLModuleController* controller, CKLXmlElement* element)
{
    CKLString name = element->GetAttribute("name");
    if (name.GetLength() == 0 || m_packetLists.count(static_cast<const char*>(name)) != 0)
        klpc::raiseDefineFormat("KLMDKLPC", element, "name");
    auto* list = new CKLPCPacketList();
    m_packetLists[static_cast<const char*>(name)] = list;
    list->SetName(name);
    list->AnalyzesFunctions(controller, element);
}

void CKLMDKLPC::analyzesPacketFormat(CKLModuleController* controller, CKLXmlElement* element)
{
    auto* format = new CKLPCPacketFormat();
    try {
        format->Analyzes(controller, this, element);
        std::string key = static_cast<const char*>(format->GetKey());
        if (m_packetFormats.count(key) != 0)
            klpc::raiseDefineFormat("KLMDKLPC", element, "function");
        m_packetFormats[key] = format;
    } catch (...) {
        delete format;
        throw;
    }
}

void CKLMDKLPC::analyzesVersionMap(CKLXmlElement* element)
{
    unsigned char character = 0;
    CKLString text = element->GetAttribute("char");
    CKLString hex = element->GetAttribute("hex");
    if (text.GetLength() > 0)
        character = static_cast<unsigned char>(text[0]);
    else if (hex.GetLength() == 0 || !hex.HexStringToByte(character))
        return;
    if (!element->GetAttributeNode("varsionNumber"))
        return;
    m_versionMap[character] = element->GetAttribute("varsionNumber").ToInt32(0);
}

int CKLMDKLPC::GetPacketCount(const char* listName) const
{
    CKLPCPacketList* list = GetPacketList(listName);
    return list ? list->GetFunctionCount() : 0;
}

int CKLMDKLPC::ByteToVersion(unsigned char value) const
{
    auto found = m_versionMap.find(value);
    return found == m_versionMap.end() ? -1 : found->second;
}

int CKLMDKLPC::StringToVersion(const char* text) const
{
    CKLString value(text ? text : "", KL_CHARSET_UTF8);
    unsigned char byte = 0;
    if (value.GetLength() == 1)
        byte = static_cast<unsigned char>(value[0]);
    else if (value.GetLength() > 1 && !value.HexStringToByte(byte))
        return -1;
    return ByteToVersion(byte);
}

int CKLMDKLPC::CompareVersion(int a, int b)
{
    if (a == -1 && b == -1)
        return 0;
    if (a == -1)
        return 1;
    if (b == -1)
        return -1;
    return a - b;
}

CKLPCPacketList* CKLMDKLPC::GetPacketList(const char* name) const
{
    auto found = m_packetLists.find(name ? name : "");
    return found == m_packetLists.end() ? nullptr : found->second;
}

CKLPCPacketFormat* CKLMDKLPC::GetPacketFormat(const char* key) const
{
    auto found = m_packetFormats.find(key ? key : "");
    return found == m_packetFormats.end() ? nullptr : found->second;
}

CKLString CKLMDKLPC::GetKeyPropertyPath(const char* name) const
{
    auto found = m_keyProperties.find(name ? name : "");
    return found == m_keyProperties.end() ? CKLString() : CKLString(found->second.c_str());
}
