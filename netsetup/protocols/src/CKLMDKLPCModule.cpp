// The configuration protocol's module instance.
#include <netsetup/protocols/CKLMDKLPCModule.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/protocols/IKLPCTransport.h>

#include <cstring>

void CKLPCModInstance::CallMethod(CKLModuleInstance* instance, const char* method, CKLTarget* target)
{
    std::string name = method ? method : "";
    bool request = name == "Request" || name == "Send" || name == "Recv";
    std::string listName = request ? m_listName : name;
    CKLMDKLPC* driver = m_pc.GetDriver();
    CKLPCPacketList* list = driver ? driver->GetPacketList(listName.c_str()) : nullptr;
    if (!list)
        return;
    CKLModuleInstance* sub = instance ? instance->GetFirstSubInstance() : nullptr;
    auto* transport = sub ? dynamic_cast<IKLPCTransport*>(sub->GetObject()) : nullptr;
    m_pc.SetTransport(transport);
    if (sub && !transport)
        KL_THROW(EKLUnsupportedException, "KLMDKLPC", "KLPC", "the instance below is no transport");
    if (transport)
        transport->SetTarget(target);
    if (name == "Recv") {
        m_pc.LoadKeyProperties(target);
        m_pc.Recv(target);
    } else {
        m_pc.Request(list, target, name != "Send");
    }
}
