// Raised where an element of a definition document lacks an attribute or carries a wrong one.
#pragma once

#include <netsetup/core/EKLException.h>

class EKLDefineFormatException : public EKLException {
public:
    EKLDefineFormatException(const char* logTag, const char* fileName, int line, const char* tagName,
                             const char* attributeName);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;

private:
    CKLString m_tagName;
    CKLString m_attributeName;
};
