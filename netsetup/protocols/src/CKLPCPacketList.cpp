// A packet list of the configuration protocol.
#include <netsetup/protocols/CKLPCPacketList.h>

#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLPCPacketList::CKLPCPacketList() = default;

CKLPCPacketList::~CKLPCPacketList()
{
    for (CKLPCFunction* function : m_functions)
        delete function;
}

void CKLPCPacketList::AnalyzesFunctions(CKLModuleController* controller, CKLXmlElement* element)
{
    CKLXmlNodeList* nodes = element ? element->GetChildNodes() : nullptr;
    for (int i = 0; nodes && i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (!node || node->GetNodeType() != 1 || node->GetNodeName().Compare("Function") != 0)
            continue;
        auto* function = new CKLPCFunction();
        m_functions.push_back(function);
        function->Analyzes(controller, static_cast<CKLXmlElement*>(node));
    }
}
