// A packet format of the configuration protocol.
#include <netsetup/protocols/CKLPCPacketFormat.h>

#include "KLPCDefinitionUtility.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLPCPacketFormat::CKLPCPacketFormat() : m_version(0), m_forceEncrypts(false) {}

CKLPCPacketFormat::~CKLPCPacketFormat()
{
    for (CKLPCPacketDataFormat* format : m_send)
        delete format;
    for (CKLPCPacketDataFormat* format : m_recv)
        delete format;
}

void CKLPCPacketFormat::Analyzes(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element)
{
    m_deviceType = element->GetAttribute("deviceType");
    if (m_deviceType.GetLength() == 0)
        klpc::raiseDefineFormat("KLPCPacketFormat", element, "deviceType");
    m_function = element->GetAttribute("function");
    if (m_function.GetLength() == 0)
        klpc::raiseDefineFormat("KLPCPacketFormat", element, "function");
    m_propertyPath = element->GetAttribute("propertyPath");
    CKLString version = element->GetAttribute("version");
    m_version = version.GetLength() > 0 && driver ? driver->StringToVersion(version) : 0;
    m_forceEncrypts = klpc::booleanAttribute(element, "forceEncrypts", false);
    CKLXmlNodeList* nodes = element->GetChildNodes();
    for (int i = 0; nodes && i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (!node || node->GetNodeType() != 1)
            continue;
        CKLString name = node->GetNodeName();
        if (name.Compare("SendDataFormat") == 0)
            analyzesPacketData(controller, driver, static_cast<CKLXmlElement*>(node), false);
        else if (name.Compare("RecvDataFormat") == 0)
            analyzesPacketData(controller, driver, static_cast<CKLXmlElement*>(node), true);
    }
}

void CKLPCPacketFormat::analyzesPacketData(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element,
                                           bool receive)
{
    auto* format = new CKLPCPacketDataFormat();
    try {
        format->Analyzes(controller, driver, element);
    } catch (...) {
        delete format;
        throw;
    }
    (receive ? m_recv : m_send).push_back(format);
}

CKLString CKLPCPacketFormat::GetKey() const
{
    CKLString key = m_deviceType;
    key += m_function;
    return key;
}

CKLPCPacketDataFormat* CKLPCPacketFormat::SearchPacketDataFormat(CKLMDKLPC* driver, bool receive, int version,
                                                                 const unsigned char* result,
                                                                 unsigned char packetType) const
{
    CKLPCPacketDataFormat* kept = nullptr;
    for (CKLPCPacketDataFormat* format : receive ? m_recv : m_send) {
        if (!format->CheckPacketData(driver, version, result, packetType))
            continue;
        if (!kept || CKLMDKLPC::CompareVersion(format->GetVersion(), kept->GetVersion()) >= 0)
            kept = format;
    }
    return kept;
}

CKLPCPacketDataFormat* CKLPCPacketFormat::SearchSendDataFormat(CKLMDKLPC* driver, int version,
                                                               unsigned char packetType) const
{
    return SearchPacketDataFormat(driver, false, version, nullptr, packetType);
}

CKLPCPacketDataFormat* CKLPCPacketFormat::SearchRecvDataFormat(CKLMDKLPC* driver, int version,
                                                               const unsigned char* result,
                                                               unsigned char packetType) const
{
    return SearchPacketDataFormat(driver, true, version, result, packetType);
}
