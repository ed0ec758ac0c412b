// One named module parameter: the value is the variant itself.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>

class CKLModuleParam : public virtual CKLVariant {
public:
    explicit CKLModuleParam(const char* name = nullptr) : m_name(name ? name : "", KL_CHARSET_UTF8) {}
    CKLModuleParam(const CKLModuleParam& other) : CKLVariant(), m_name(KL_CHARSET_UTF8) { *this = other; }
    ~CKLModuleParam() override = default;

    virtual const CKLString& GetName() const { return m_name; }
    virtual void SetName(const char* name) { m_name = name ? name : ""; }
    // Deep copy of the value, then the name.
    virtual CKLModuleParam& operator=(const CKLModuleParam& other)
    {
        if (&other != this) {
            Copy(other, true);
            m_name = other.m_name;
        }
        return *this;
    }
    using CKLVariant::operator=;

private:
    CKLString m_name;
};
