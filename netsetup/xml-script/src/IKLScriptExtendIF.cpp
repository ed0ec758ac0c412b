// The host extension interface of scripts.
#include <netsetup/xml-script/IKLScriptExtendIF.h>

#include <netsetup/xml-script/CKLScriptParams.h>

// Resolves the dotted names of scripts to host values and functions. Both lookups ask m_super
// first and turn to the handlers of this object only when it finds nothing, so the super extension
// wins on a shared name.
IKLScriptExtendIF::IKLScriptExtendIF(ValueGetter fallback, IKLScriptExtendIF* superExtension)
    : m_fallback(fallback), m_super(superExtension)
{
}

IKLScriptExtendIF::~IKLScriptExtendIF() = default;

IKLVariantObjectIF* IKLScriptExtendIF::GetExtendValue(const char* name)
{
    if (m_super)
        if (IKLVariantObjectIF* found = m_super->GetExtendValue(name))
            return found;
    CKLString whole(name ? name : "");
    int dot = whole.Find('.');
    CKLString first, rest = whole;
    // Values split at the first dot: "a.b.c" gives "a" and "b.c". Without a dot, first stays empty
    // and rest is the whole name.
    if (dot >= 0) {
        first = whole.SubString(0, dot);
        rest = whole.SubString(dot + 1);
    }
    auto found = m_valueGetters.find(first);
    if (found != m_valueGetters.end())
        return found->second(this, first, rest);
    return m_fallback ? m_fallback(this, first, rest) : nullptr;
}

bool IKLScriptExtendIF::ExecExtendFunction(const char* name, CKLScriptParams& params, IKLScriptExtendIF* caller,
                                           void* user)
{
    if (m_super && m_super->ExecExtendFunction(name, params, this, user))
        return true;
    params.ClearReturn();
    CKLString whole(name ? name : "");
    int dot = whole.RFind('.');
    CKLString path, function = whole;
    // Functions split at the last dot: "a.b.c" gives path "a.b" and function "c".
    if (dot >= 0) {
        path = whole.SubString(0, dot);
        function = whole.SubString(dot + 1);
    }
    auto found = m_functions.find(function);
    if (found == m_functions.end())
        return false;
    // Set before the call so that the handler can already see its caller.
    params.SetSuperExtendIF(caller);
    found->second(this, path, params, user);
    return true;
}
