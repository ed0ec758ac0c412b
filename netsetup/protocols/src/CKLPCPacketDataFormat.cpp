// A data format of the configuration protocol.
#include <netsetup/protocols/CKLPCPacketDataFormat.h>

#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPCField.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/xml-script/CKLXmlElement.h>

namespace {

bool carriesPassword(const CKLPCFieldList& list)
{
    for (const CKLPCField* field : list.GetFields()) {
        if (field->GetType() == KLPC_FIELD_PASSWORD || field->GetType() == KLPC_FIELD_PASSWORDHASH)
            return true;
        if (field->GetNestedList() && carriesPassword(*field->GetNestedList()))
            return true;
    }
    return false;
}

} // namespace

CKLPCPacketDataFormat::CKLPCPacketDataFormat() : m_version(0), m_resultBytes{0, 0}, m_macFieldOffset(-1) {}
CKLPCPacketDataFormat::~CKLPCPacketDataFormat() = default;

void CKLPCPacketDataFormat::Analyzes(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element)
{
    CKLString version = element->GetAttribute("version");
    m_version = version.GetLength() > 0 && driver ? driver->StringToVersion(version) : 0;
    m_result = element->GetAttribute("result");
    if (m_result.GetLength() > 0) {
        unsigned char bytes[2] = {0, 0};
        m_result.HexStringToByteArray(bytes, 2);
        m_resultBytes[0] = bytes[0];
        m_resultBytes[1] = bytes[1];
    }
    m_packetType = element->GetAttribute("packetType");
    CKLPCFieldList::Analyzes(controller, element);
    m_hasPassword = carriesPassword(*this);
    int running = 0;
    for (const CKLPCField* field : GetFields()) {
        int place = field->GetOffset() >= 1 ? field->GetOffset() : running;
        if (field->GetType() == KLPC_FIELD_MACADDRESS) {
            m_macFieldOffset = place;
            break;
        }
        running = place + field->GetSize();
    }
}

bool CKLPCPacketDataFormat::CheckPacketData(CKLMDKLPC*, int version, const unsigned char* result,
                                            unsigned char packetType) const
{
    if (CKLMDKLPC::CompareVersion(version, m_version) < 0)
        return false;
    if (result && m_result.GetLength() > 0 && (result[0] != m_resultBytes[0] || result[1] != m_resultBytes[1]))
        return false;
    if (packetType != 0 && m_packetType.GetLength() > 0 && m_packetType.Find(static_cast<char>(packetType)) < 0)
        return false;
    return true;
}

bool CKLPCPacketDataFormat::MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target)
{
    CKLTargetLock hold(target);
    int position = CKLPCPacket::kHeaderSize;
    return CKLPCFieldList::MakePacket(instance, function, packet, target, nullptr, position);
}

void CKLPCPacketDataFormat::ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet,
                                         CKLTarget* target)
{
    CKLTargetLock hold(target);
    int position = CKLPCPacket::kHeaderSize;
    CKLPCFieldList::ExpandPacket(instance, function, packet, target, nullptr, position);
}
