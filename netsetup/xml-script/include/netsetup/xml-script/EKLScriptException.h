// Failures of a compiled script, from the check of its image to its run: a script name, a line
// and one code of KL_SCRIPT_ERROR.
#pragma once

#include <netsetup/core/EKLException.h>

class EKLScriptException : public EKLException {
public:
    enum KL_SCRIPT_ERROR : int32_t {
        NOT_SCRIPT_CODE = 1000,
        UNSUPPORTED_VERSION = 1001,
        INVALID_SIZE = 1002,
        INVALID_POINTER = 1003,
        NO_CODE = 3000,
        PARAMS_COUNT_ERROR = 3001,
        PARAMS_STACK_ERROR = 3002,
        STACK_ERROR = 3003,
        NO_VARIABLE_ERROR = 3004,
        NO_FUNCTION_ERROR = 3005,
        NULL_OBJECT_ERROR = 3006,
        UNEXPECTED_ERROR = 9999,
    };

    EKLScriptException(const char* logTag, const char* fileName, int line, KL_SCRIPT_ERROR code,
                       const char* scriptName, unsigned int scriptLine, bool = false);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetScriptName() const;
    virtual void SetScriptName(const char* name);
    virtual unsigned int GetScriptLineNo() const;
    virtual void SetScriptLineNo(unsigned int line);
    virtual KL_SCRIPT_ERROR GetScriptErrorCode() const;

private:
    CKLString m_scriptName;
    uint32_t m_scriptLine;
    KL_SCRIPT_ERROR m_code;
};
