// Compile errors: a script name, a line, the column of the token at fault and a code.
#pragma once

#include <netsetup/core/EKLException.h>

enum KL_SCRIPT_COMPILE_ERROR : int32_t {
    KL_SCE_SYNTAX_ERROR = 1001,
    KL_SCE_NOT_VARIABLE_ERROR = 1002,
    KL_SCE_NOT_FUNCTION_NAME_ERROR = 1003,
    KL_SCE_NOT_START_PER_ERROR = 1004,
    KL_SCE_NOT_END_PER_ERROR = 1005,
    KL_SCE_NOT_START_BLOCK_ERROR = 1006,
    KL_SCE_NOT_END_BLOCK_ERROR = 1007,
    KL_SCE_NOT_PARAM_NAME_ERROR = 1008,
    KL_SCE_DOUBLE_NAME_ERROR = 1009,
    KL_SCE_NOT_CONMA_ERROR = 1010,
    KL_SCE_NOT_DEFAULT_VALUE_ERROR = 1011,
    KL_SCE_NOT_VARIABLE_NAME_ERROR = 1012,
    KL_SCE_NOT_SEMICOLON_ERROR = 1013,
    KL_SCE_NOT_DOUBLE_QUOTATION_ERROR = 1014,
    KL_SCE_DOUBLE_ELSE_ERROR = 1015,
    KL_SCE_BAD_BREAK_ERROR = 1016,
    KL_SCE_NOT_RETURN_ERROR = 1017,
    KL_SCE_NOT_RETURN_VALUE_ERROR = 1018,
    KL_SCE_PER_COUNT_ERROR = 1100,
    KL_SCE_ASSIGNMENT_OPERATOR_ERROR = 1500,
    KL_SCE_BAD_EOF_ERROR = 1501,
    KL_SCE_UNEXPECTED_ERROR = 9999,
};

class EKLScriptCompileException : public EKLException {
public:
    EKLScriptCompileException(const char* logTag, const char* fileName, int line, const char* scriptName,
                              int scriptLine, int charPos, KL_SCRIPT_COMPILE_ERROR code);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetScriptName() const;
    virtual int GetScriptLineNo() const;
    virtual int GetCharPos() const;
    virtual KL_SCRIPT_COMPILE_ERROR GetCompileErrorCode() const;

private:
    CKLString m_scriptName;
    int32_t m_scriptLine;
    int32_t m_charPos;
    KL_SCRIPT_COMPILE_ERROR m_code;
};
