// Script run and compile errors.
#include <netsetup/xml-script/EKLScriptException.h>

#include <netsetup/xml-script/EKLScriptCompileException.h>

namespace {

// Backs the two script exceptions, one for running and one for compiling. Each stores the script's
// name, line and numeric code when built, and its ToTraceString turns the code into a name through
// its own table here. The tables must stay apart because they share numbers: 1001 is
// UNSUPPORTED_VERSION when running but SYNTAX_ERROR when compiling.
const char* runErrorName(int code)
{
    switch (code) {
    case 1000: return "NOT_SCRIPT_CODE";
    case 1001: return "UNSUPPORTED_VERSION";
    case 1002: return "INVALID_SIZE";
    case 1003: return "INVALID_POINTER";
    case 3000: return "NO_CODE";
    case 3001: return "PARAMS_COUNT_ERROR";
    case 3002: return "PARAMS_STACK_ERROR";
    case 3003: return "STACK_ERROR";
    case 3004: return "NO_VARIABLE_ERROR";
    case 3005: return "NO_FUNCTION_ERROR";
    case 3006: return "NULL_OBJECT_ERROR";
    case 9999: return "UNEXPECTED_ERROR";
    default: return "";
    }
}

// An unlisted code gives an empty name, not null, so the trace can append it unchecked; 1200 shows
// as "Error=(1200)" and the number is not lost.
const char* compileErrorName(int code)
{
    switch (code) {
    case 1001: return "SYNTAX_ERROR";
    case 1002: return "NOT_VARIABLE_ERROR";
    case 1003: return "NOT_FUNCTION_NAME_ERROR";
    case 1004: return "NOT_START_PER_ERROR";
    case 1005: return "NOT_END_PER_ERROR";
    case 1006: return "NOT_START_BLOCK_ERROR";
    case 1007: return "NOT_END_BLOCK_ERROR";
    case 1008: return "NOT_PARAM_NAME_ERROR";
    case 1009: return "DOUBLE_NAME_ERROR";
    case 1010: return "NOT_CONMA_ERROR";
    case 1011: return "NOT_DEFAULT_VALUE_ERROR";
    case 1012: return "NOT_VARIABLE_NAME_ERROR";
    case 1013: return "NOT_SEMICOLON_ERROR";
    case 1014: return "NOT_DOUBLE_QUOTATION_ERROR";
    case 1015: return "DOUBLE_ELSE_ERROR";
    case 1016: return "BAD_BREAK_ERROR";
    case 1017: return "NOT_RETURN_ERROR";
    case 1018: return "NOT_RETURN_VALUE_ERROR";
    case 1100: return "PER_COUNT_ERROR";
    case 1500: return "ASSIGNMENT_OPERATOR_ERROR";
    case 1501: return "BAD_EOF_ERROR";
    case 9999: return "UNEXPECTED_ERROR";
    default: return "";
    }
}

CKLString number(long long value)
{
    CKLString text;
    text.Int64ToString(value);
    return text;
}

} // namespace

// A null script name is stored as an empty string, so the getter and the trace need no null test.
// The file name and line passed to the base are separate from the script's own position kept here.
EKLScriptException::EKLScriptException(const char* logTag, const char* fileName, int line, KL_SCRIPT_ERROR code,
                                       const char* scriptName, unsigned int scriptLine, bool)
    : EKLException(logTag, fileName, line), m_scriptName(scriptName ? scriptName : ""), m_scriptLine(scriptLine),
      m_code(code)
{
}

CKLString EKLScriptException::GetClassName() const { return CKLString("EKLScriptException"); }
const CKLString& EKLScriptException::GetScriptName() const { return m_scriptName; }
// Lets the script's name be filled in after construction, with null treated as in the constructor.
void EKLScriptException::SetScriptName(const char* name) { m_scriptName = name ? name : ""; }
unsigned int EKLScriptException::GetScriptLineNo() const { return m_scriptLine; }
void EKLScriptException::SetScriptLineNo(unsigned int line) { m_scriptLine = line; }
EKLScriptException::KL_SCRIPT_ERROR EKLScriptException::GetScriptErrorCode() const { return m_code; }

CKLString EKLScriptException::ToTraceString() const
{
    CKLString trace("EKLScriptException: Script name=");
    trace += m_scriptName;
    trace += ": Script line=";
    trace += number(m_scriptLine);
    trace += ": Error=";
    trace += runErrorName(m_code);
    trace += "(";
    trace += number(static_cast<int32_t>(m_code));
    trace += ")";
    return trace;
}

// Line and character position are signed and stored as given, without a range check, so a -1 would
// appear as -1 in the trace.
EKLScriptCompileException::EKLScriptCompileException(const char* logTag, const char* fileName, int line,
                                                     const char* scriptName, int scriptLine, int charPos,
                                                     KL_SCRIPT_COMPILE_ERROR code)
    : EKLException(logTag, fileName, line), m_scriptName(scriptName ? scriptName : ""), m_scriptLine(scriptLine),
      m_charPos(charPos), m_code(code)
{
}

CKLString EKLScriptCompileException::GetClassName() const { return CKLString("EKLScriptCompileException"); }
const CKLString& EKLScriptCompileException::GetScriptName() const { return m_scriptName; }
int EKLScriptCompileException::GetScriptLineNo() const { return m_scriptLine; }
int EKLScriptCompileException::GetCharPos() const { return m_charPos; }
KL_SCRIPT_COMPILE_ERROR EKLScriptCompileException::GetCompileErrorCode() const { return m_code; }

CKLString EKLScriptCompileException::ToTraceString() const
{
    CKLString trace("EKLScriptCompileException: Script name=");
    trace += m_scriptName;
    trace += ": Line=";
    trace += number(m_scriptLine);
    trace += ": Postion=";
    trace += number(m_charPos);
    trace += ": Error=";
    trace += compileErrorName(m_code);
    trace += "(";
    trace += number(m_code);
    trace += ")";
    return trace;
}
