// An ordered, owning list of configuration-protocol fields sharing one running position.
#pragma once

#include <netsetup/protocols/Forward.h>

#include <list>

class CKLPCFieldList {
public:
    CKLPCFieldList();
    virtual ~CKLPCFieldList();
    CKLPCFieldList(const CKLPCFieldList&) = delete;
    CKLPCFieldList& operator=(const CKLPCFieldList&) = delete;

    // Appends one field per "Field" child; a failing field ends the analysis, the ones before stay.
    virtual void Analyzes(CKLModuleController* controller, CKLXmlElement* element);
    virtual bool MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                            CKLProperty* base, int& position);
    virtual void ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                              CKLProperty* base, int& position);
    bool IsEmpty() const { return m_fields.empty(); }
    const std::list<CKLPCField*>& GetFields() const { return m_fields; }

private:
    std::list<CKLPCField*> m_fields;
};
