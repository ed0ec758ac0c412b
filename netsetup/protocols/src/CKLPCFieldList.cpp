// An ordered list of configuration-protocol fields.
#include <netsetup/protocols/CKLPCFieldList.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLPCField.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLPCFieldList::CKLPCFieldList() = default;

CKLPCFieldList::~CKLPCFieldList()
{
    for (CKLPCField* field : m_fields)
        delete field;
}

void CKLPCFieldList::Analyzes(CKLModuleController* controller, CKLXmlElement* element)
{
    KL_TRY
    {
        CKLXmlNodeList* nodes = element ? element->GetChildNodes() : nullptr;
        for (int i = 0; nodes && i < nodes->GetCount(); ++i) {
            IKLXmlNode* node = nodes->Item(i);
            if (!node || node->GetNodeType() != 1 || node->GetNodeName().Compare("Field") != 0)
                continue;
            auto* field = new CKLPCField();
            try {
                field->Analyzes(controller, static_cast<CKLXmlElement*>(node));
            } catch (...) {
                delete field;
                throw;
            }
            m_fields.push_back(field);
        }
    }
    KL_TRANSLATE("KLMDKLPC", "KLPCFieldList")
}

bool CKLPCFieldList::MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                                CKLProperty* base, int& position)
{
    KL_TRY
    {
        bool result = false;
        for (CKLPCField* field : m_fields)
            if (field->MakePacket(instance, function, packet, target, base, position))
                result = true;
        return result;
    }
    KL_TRANSLATE("KLMDKLPC", "KLPCFieldList")
}

void CKLPCFieldList::ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                                  CKLProperty* base, int& position)
{
    KL_TRY
    {
        for (CKLPCField* field : m_fields)
            field->ExpandPacket(instance, function, packet, target, base, position);
    }
    KL_TRANSLATE("KLMDKLPC", "KLPCFieldList")
}
