// One merge condition: a property path whose values must be equal in a probed target and a listed
// one for both to describe the same device.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLMargeCondition {
public:
    CKLMargeCondition() : m_path(KL_CHARSET_UTF8) {}
    virtual ~CKLMargeCondition() = default;
    CKLMargeCondition(const CKLMargeCondition&) = delete;

    virtual const CKLString& GetPropertyPath() const { return m_path; }
    virtual void SetPropertyPath(const char* path) { m_path = path ? path : ""; }
    virtual CKLMargeCondition& operator=(const CKLMargeCondition& other)
    {
        m_path = other.m_path;
        return *this;
    }

private:
    CKLString m_path;
};
