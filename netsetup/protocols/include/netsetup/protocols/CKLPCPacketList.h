// A named, ordered list of configuration-protocol functions, sent one after the other.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <list>

class CKLPCPacketList {
public:
    using Iterator = std::list<CKLPCFunction*>::const_iterator;

    CKLPCPacketList();
    virtual ~CKLPCPacketList();
    CKLPCPacketList(const CKLPCPacketList&) = delete;
    CKLPCPacketList& operator=(const CKLPCPacketList&) = delete;

    virtual const CKLString& GetName() const { return m_name; }
    virtual void SetName(const char* name) { m_name = name ? name : ""; }
    // An analysis error propagates; the functions read before it stay in the list.
    virtual void AnalyzesFunctions(CKLModuleController* controller, CKLXmlElement* element);
    virtual Iterator FunctionIterator() const { return m_functions.begin(); }
    virtual bool IsFunctionIteratorEnd(const Iterator& it) const { return it == m_functions.end(); }
    virtual int GetFunctionCount() const { return static_cast<int>(m_functions.size()); }

private:
    CKLString m_name;
    std::list<CKLPCFunction*> m_functions;
};
