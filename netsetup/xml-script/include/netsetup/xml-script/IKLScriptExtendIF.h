// How a host offers named values and functions to scripts. Values are found by the first part of
// a dotted name, functions by the last; a super extension is asked first.
#pragma once

#include <netsetup/core/CKLString.h>

#include <map>

class CKLScriptParams;
class IKLVariantObjectIF;

class IKLScriptExtendIF {
public:
    typedef IKLVariantObjectIF* (*ValueGetter)(IKLScriptExtendIF*, CKLString&, CKLString&);
    typedef void (*Function)(IKLScriptExtendIF*, CKLString&, CKLScriptParams&, void*);

    IKLScriptExtendIF(ValueGetter fallback, IKLScriptExtendIF* superExtension);
    virtual ~IKLScriptExtendIF();
    IKLScriptExtendIF(const IKLScriptExtendIF&) = delete;
    IKLScriptExtendIF& operator=(const IKLScriptExtendIF&) = delete;

    virtual IKLVariantObjectIF* GetExtendValue(const char* name);
    virtual bool ExecExtendFunction(const char* name, CKLScriptParams& params, IKLScriptExtendIF* caller, void* user);

protected:
    std::map<CKLString, ValueGetter> m_valueGetters;
    std::map<CKLString, Function> m_functions;

private:
    ValueGetter m_fallback;
    IKLScriptExtendIF* m_super;
};
