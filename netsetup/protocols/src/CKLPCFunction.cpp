// A function of a configuration-protocol packet list.
#include <netsetup/protocols/CKLPCFunction.h>

#include "KLPCDefinitionUtility.h"

#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLPCFunction::CKLPCFunction()
    : m_packetType(0), m_onTimeout(true), m_onError(true), m_onErrorWithData(true), m_errorWithDataOK(false),
      m_onUnsupported(true), m_forceSetup(false), m_saveDeviceNumber(false), m_sendUnencryption(false),
      m_deviceTypeByte(0), m_functionBytes{0, 0}
{
}

CKLPCFunction::~CKLPCFunction() = default;

void CKLPCFunction::Analyzes(CKLModuleController*, CKLXmlElement* element)
{
    m_deviceType = element->GetAttribute("deviceType");
    if (m_deviceType.GetLength() == 0 || m_deviceType.GetLength() != 2)
        klpc::raiseDefineFormat("KLPCFunction", element, "deviceType");
    m_function = element->GetAttribute("function");
    if (m_function.GetLength() == 0 || m_function.GetLength() != 4)
        klpc::raiseDefineFormat("KLPCFunction", element, "function");
    CKLString packetType = element->GetAttribute("packetType");
    if (packetType.GetLength() == 0)
        klpc::raiseDefineFormat("KLPCFunction", element, "packetType");
    m_packetType = static_cast<unsigned char>(packetType[0]);
    m_key = m_deviceType;
    m_key += m_function;
    m_deviceType.HexStringToByte(m_deviceTypeByte);
    unsigned char bytes[2] = {0, 0};
    if (m_function.HexStringToByteArray(bytes, 2) == 2) {
        m_functionBytes[0] = bytes[0];
        m_functionBytes[1] = bytes[1];
    }
    m_deviceNumber = element->GetAttribute("deviceNumber");
    m_condition = element->GetAttribute("condition");
    m_sendUnencryption = klpc::booleanAttribute(element, "sendUnencryption", false);
    m_saveDeviceNumber = klpc::booleanAttribute(element, "saveDeviceNumber", false);
    m_onTimeout = klpc::booleanAttribute(element, "onTimeout", true);
    m_onError = klpc::booleanAttribute(element, "onError", true);
    m_onErrorWithData = klpc::booleanAttribute(element, "onErrorWithData", true);
    m_errorWithDataOK = klpc::booleanAttribute(element, "errorWithDataOK", false);
    m_onUnsupported = klpc::booleanAttribute(element, "onUnsupported", true);
    m_forceSetup = klpc::booleanAttribute(element, "forceSetup", false);

    CKLXmlNodeList* nodes = element->GetChildNodes();
    for (int i = 0; nodes && i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (!node || node->GetNodeType() != 1 || node->GetNodeName().Compare("FieldName") != 0)
            continue;
        auto* entry = static_cast<CKLXmlElement*>(node);
        CKLString name = entry->GetAttribute("name");
        if (name.GetLength() == 0)
            continue;
        m_fieldNames[std::string(static_cast<const char*>(name))] =
            std::string(static_cast<const char*>(entry->GetAttribute("propertyPath")));
    }
}

bool CKLPCFunction::CheckFieldName(const char* name) const
{
    return m_fieldNames.empty() || (name && m_fieldNames.count(name) != 0);
}

CKLString CKLPCFunction::GetFieldPropertyPath(const char* name) const
{
    if (!name)
        return CKLString();
    auto found = m_fieldNames.find(name);
    return found == m_fieldNames.end() ? CKLString() : CKLString(found->second.c_str());
}
