// Script images: taking and checking an image, source lines, and the interpreter.
#include <netsetup/xml-script/CKLScript.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLVariantOperators.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptDebugger.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>
#include <netsetup/xml-script/IKLScriptExtendIF.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

uint32_t be32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
           | p[3];
}

std::atomic<unsigned long> g_instructionLimit{0};
thread_local int t_nesting = 0;

struct NestingGuard {
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
};

typedef std::map<CKLString, CKLVariant> VariableMap;

} // namespace

int KLScriptInstructionLength(uint8_t opcode)
{
    switch (opcode) {
    case SC_DECLARE: return 6;
    case SC_JUMP: case SC_JUMP_IF_FALSE: case SC_PUSH_INT: case SC_PUSH_UINT: case SC_PUSH_STRING: case SC_LOAD:
    case SC_CALL: return 5;
    case SC_PUSH_DOUBLE: return 9;
    case SC_CALL_BEGIN: case SC_ARGUMENT: case SC_RETURN_VALUE: case SC_FINISH: case SC_MUL: case SC_DIV:
    case SC_MOD: case SC_ADD: case SC_SUB: case SC_ASSIGN: case SC_LT: case SC_GT: case SC_LE: case SC_GE:
    case SC_EQ: case SC_NE: case SC_AND: case SC_OR: case SC_BIT_AND: case SC_BIT_XOR: case SC_BIT_OR:
    case SC_SHL: case SC_SHR: case SC_POSITIVE: case SC_NEGATE: case SC_POST_INC: case SC_POST_DEC:
    case SC_PRE_INC: case SC_PRE_DEC: case SC_BANG: case SC_COMPLEMENT: case SC_PUSH_TRUE: case SC_PUSH_FALSE:
    case SC_PUSH_NULL: return 1;
    default: return 0;
    }
}

CKLScript::CKLScript()
    : m_image(nullptr), m_size(0), m_attach(false), m_pool(nullptr), m_params(nullptr), m_code(nullptr),
      m_lines(nullptr), m_returnType(0)
{
}

CKLScript::~CKLScript()
{
    freeBinaryCode();
}

void CKLScript::SetInstructionLimit(unsigned long limit) { g_instructionLimit = limit; }

void CKLScript::freeBinaryCode()
{
    if (!m_attach)
        delete[] m_image;
    m_image = m_pool = m_params = m_code = m_lines = nullptr;
    m_size = 0;
    m_returnType = 0;
    m_functionName = "";
    m_scriptName = "";
}

void CKLScript::refuse(int code)
{
    // A refused image keeps no usable code: a run of it is NO_CODE.
    m_code = nullptr;
    throw new EKLScriptException("KLScript", "KLScript", __LINE__, static_cast<EKLScriptException::KL_SCRIPT_ERROR>(code),
                                 m_scriptName, 0);
}

void CKLScript::SetBinaryCode(unsigned char* image, unsigned int size, bool attach)
{
    freeBinaryCode();
    if (!image || size < static_cast<unsigned int>(KL_SCRIPT_HEADER_SIZE)) {
        if (image && !attach)
            delete[] image;
        refuse(EKLScriptException::INVALID_SIZE);
    }
    m_image = image;
    m_size = size;
    m_attach = attach;
    if (std::memcmp(image, "KLSCRIPT", 8) != 0)
        refuse(EKLScriptException::NOT_SCRIPT_CODE);
    if (image[8] >= 2)
        refuse(EKLScriptException::UNSUPPORTED_VERSION);
    if (be32(image + 9) != size)
        refuse(EKLScriptException::INVALID_SIZE);
    m_returnType = image[13];
    unsigned char** sections[] = {&m_pool, &m_params, &m_code, &m_lines};
    uint32_t offsets[4];
    for (int i = 0; i < 4; ++i) {
        offsets[i] = be32(image + 14 + 4 * i);
        if (offsets[i] > size)
            refuse(EKLScriptException::INVALID_POINTER);
        *sections[i] = image + offsets[i];
    }
    // The sections follow one another; anything else would let a walk leave its section.
    if (offsets[0] < static_cast<uint32_t>(KL_SCRIPT_HEADER_SIZE) || offsets[0] > offsets[1]
        || offsets[1] > offsets[2] || offsets[2] > offsets[3])
        refuse(EKLScriptException::INVALID_POINTER);
    int poolLength = static_cast<int>(offsets[1] - offsets[0]);
    const char* pool = reinterpret_cast<const char*>(m_pool);
    int first = static_cast<int>(strnlen(pool, poolLength));
    if (first >= poolLength)
        refuse(EKLScriptException::INVALID_POINTER);
    int second = static_cast<int>(strnlen(pool + first + 1, poolLength - first - 1));
    if (first + 1 + second >= poolLength)
        refuse(EKLScriptException::INVALID_POINTER);
    m_functionName = pool;
    m_scriptName = pool + first + 1;
    verifyCode();
}

// Refuses code that a run could not execute safely: unknown opcodes, instructions cut by the end
// of the code, jumps that land between instructions and references that leave the pool.
void CKLScript::verifyCode()
{
    int poolLength = static_cast<int>(m_params - m_pool);
    auto validReference = [&](const unsigned char* p) {
        uint32_t ref = be32(p);
        return ref < static_cast<uint32_t>(poolLength)
               && strnlen(reinterpret_cast<const char*>(m_pool) + ref, poolLength - ref) < poolLength - ref;
    };
    int paramLength = static_cast<int>(m_code - m_params);
    if (paramLength % 5)
        refuse(EKLScriptException::INVALID_POINTER);
    for (int i = 0; i < paramLength; i += 5)
        if (!validReference(m_params + i + 1) || m_params[i] > KL_VT_OBJECTIF)
            refuse(EKLScriptException::INVALID_POINTER);
    int codeLength = static_cast<int>(m_lines - m_code);
    std::vector<bool> starts(codeLength + 1, false);
    std::vector<uint32_t> targets;
    for (int pos = 0; pos < codeLength;) {
        uint8_t op = m_code[pos];
        int length = KLScriptInstructionLength(op);
        if (length == 0)
            refuse(EKLScriptException::NOT_SCRIPT_CODE);
        if (pos + length > codeLength)
            refuse(EKLScriptException::INVALID_POINTER);
        starts[pos] = true;
        const unsigned char* operand = m_code + pos + 1;
        switch (op) {
        case SC_DECLARE:
            // A reference is made by loading a variable, never declared: it would point nowhere.
            if (!validReference(operand) || operand[4] > KL_VT_OBJECTIF || operand[4] == KL_VT_VARIANTPTR)
                refuse(EKLScriptException::INVALID_POINTER);
            break;
        case SC_PUSH_STRING: case SC_LOAD: case SC_CALL:
            if (!validReference(operand))
                refuse(EKLScriptException::INVALID_POINTER);
            break;
        case SC_JUMP: case SC_JUMP_IF_FALSE: targets.push_back(be32(operand)); break;
        default: break;
        }
        pos += length;
    }
    starts[codeLength] = true;
    for (uint32_t target : targets)
        if (target > static_cast<uint32_t>(codeLength) || !starts[target])
            refuse(EKLScriptException::INVALID_POINTER);
    if (m_image + m_size - m_lines != 0 && m_image + m_size - m_lines < 4)
        refuse(EKLScriptException::INVALID_POINTER);
}

const CKLString& CKLScript::GetFunctionName() const { return m_functionName; }
const CKLString& CKLScript::GetScriptName() const { return m_scriptName; }
unsigned int CKLScript::GetBinarySize() const { return m_size; }
unsigned char* CKLScript::GetBinaryCode() const { return m_image; }
void CKLScript::SetAttach(bool attach) { m_attach = attach; }
int CKLScript::GetParameterCount() const { return m_code && m_params ? static_cast<int>(m_code - m_params) / 5 : 0; }

CKLScript& CKLScript::operator=(const CKLScript& other)
{
    if (&other == this)
        return *this;
    if (!other.m_image) {
        freeBinaryCode();
    } else if (other.m_attach) {
        SetBinaryCode(other.m_image, other.m_size, true);
    } else {
        unsigned char* copy = new (std::nothrow) unsigned char[other.m_size];
        if (!copy)
            throw new EKLMemoryAllocException("KLScript", "KLScript", __LINE__);
        std::memcpy(copy, other.m_image, other.m_size);
        SetBinaryCode(copy, other.m_size, false);
    }
    return *this;
}

unsigned int CKLScript::CodePointerToLineNo(const unsigned char* code) const
{
    if (!m_lines || !m_code || !code)
        return 0;
    long tableLength = static_cast<long>(m_image + m_size - m_lines);
    if (tableLength <= 4)
        return 0;
    uint32_t x = static_cast<uint32_t>(code - m_code);
    uint32_t rangeStart = 0, line = 0;
    for (long pos = 4; pos + 8 <= tableLength; pos += 8) {
        uint32_t address = be32(m_lines + pos);
        if (rangeStart <= x && x < address)
            return line;
        rangeStart = address;
        line = be32(m_lines + pos + 4);
    }
    // The last entry covers the rest of the code.
    if (rangeStart <= x && x < static_cast<uint32_t>(m_lines - m_code))
        return line;
    return 0;
}

CKLString CKLScript::moveoutString(const unsigned char*& code) const
{
    uint32_t ref = be32(code);
    code += 4;
    if (!m_pool || ref >= m_size || m_pool + ref >= m_image + m_size)
        return CKLString();
    long room = static_cast<long>(m_image + m_size - (m_pool + ref));
    const char* text = reinterpret_cast<const char*>(m_pool + ref);
    return CKLString(text, static_cast<int>(strnlen(text, room)), KL_CHARSET_UTF8);
}

void CKLScript::ExecScript(CKLScriptParams& params, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                           void* user)
{
    if (!m_image || !m_code)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::NO_CODE, m_scriptName, 0);
    if (t_nesting >= kMaxNesting)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::STACK_ERROR, m_scriptName,
                                     0);
    NestingGuard guard;
    run(params, collection, extension, user);
}

void CKLScript::run(CKLScriptParams& params, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                    void* user)
{
    params.ClearReturn();
    VariableMap locals, parameters;
    int paramCount = GetParameterCount();
    if (paramCount != params.GetCount())
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, 0);
    for (int i = 0; i < paramCount; ++i) {
        const unsigned char* entry = m_params + 5 * i;
        const unsigned char* ref = entry + 1;
        CKLString name = moveoutString(ref);
        parameters[name].Convert(static_cast<_KL_VALUE_TYPE>(entry[0]), *params.GetAt(i));
    }

    KLSCRDBG_DEBUG_INFO debug{this, nullptr, nullptr, 0, extension, &locals, &parameters};
    bool debugging = CKLScriptDebugger::IsDebug();
    if (debugging)
        debug.fileInfo = CKLScriptDebugger::GetFileInfo(m_scriptName);

    std::vector<CKLVariant> stack;
    CKLScriptParamsStack calls;
    const unsigned char* codeEnd = m_lines;
    const unsigned char* ip = m_code;
    const unsigned char* current = ip;
    unsigned long limit = g_instructionLimit;
    unsigned long executed = 0;

    auto raise = [&](EKLScriptException::KL_SCRIPT_ERROR code) {
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, code, m_scriptName,
                                     CodePointerToLineNo(current));
    };
    auto pop = [&]() {
        if (stack.empty())
            raise(EKLScriptException::STACK_ERROR);
        CKLVariant value = stack.back();
        stack.pop_back();
        return value;
    };
    auto need = [&](size_t count) {
        if (stack.size() < count)
            raise(EKLScriptException::STACK_ERROR);
    };
    CKLVariant one;
    one.Set(1);

    try {
        while (ip < codeEnd) {
            current = ip;
            if (limit && ++executed > limit)
                raise(EKLScriptException::UNEXPECTED_ERROR);
            uint8_t op = *ip++;
            if (debugging) {
                debug.address = current;
                CKLScriptDebugger::StepCode(debug);
            }
            switch (op) {
            case SC_DECLARE: {
                CKLString name = moveoutString(ip);
                _KL_VALUE_TYPE type = static_cast<_KL_VALUE_TYPE>(*ip++);
                // An object variable holds no object until one is assigned; its tag alone would be followed.
                if (type == KL_VT_OBJECTIF)
                    locals[name].SetEmpty();
                else
                    locals[name].AllocValue(type);
                break;
            }
            case SC_JUMP: ip = m_code + be32(ip); break;
            case SC_JUMP_IF_FALSE: {
                uint32_t target = be32(ip);
                ip += 4;
                if (!pop().ToBoolean(false))
                    ip = m_code + target;
                break;
            }
            case SC_CALL_BEGIN: calls.Push(); break;
            case SC_ARGUMENT: {
                CKLScriptParams* list = calls.Top();
                if (!list)
                    raise(EKLScriptException::PARAMS_STACK_ERROR);
                CKLVariant value = pop();
                *list->Add() = value;
                break;
            }
            case SC_RETURN_VALUE: {
                CKLVariant value = pop();
                params.GetReturn()->Assign(value);
                return;
            }
            case SC_FINISH: return;
            case SC_MUL: case SC_DIV: case SC_MOD: case SC_ADD: case SC_SUB: case SC_BIT_AND: case SC_BIT_XOR:
            case SC_BIT_OR: case SC_SHL: case SC_SHR: {
                need(2);
                CKLVariant b = pop(), a = pop();
                switch (op) {
                case SC_MUL: stack.push_back(a * b); break;
                case SC_DIV: stack.push_back(a / b); break;
                case SC_MOD: stack.push_back(a % b); break;
                case SC_ADD: stack.push_back(a + b); break;
                case SC_SUB: stack.push_back(a - b); break;
                case SC_BIT_AND: stack.push_back(a & b); break;
                case SC_BIT_XOR: stack.push_back(a ^ b); break;
                case SC_BIT_OR: stack.push_back(a | b); break;
                case SC_SHL: stack.push_back(a << b); break;
                default: stack.push_back(a >> b); break;
                }
                break;
            }
            case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: {
                need(2);
                CKLVariant b = pop(), a = pop();
                bool result = false;
                switch (op) {
                case SC_LT: result = a < b; break;
                case SC_GT: result = a > b; break;
                case SC_LE: result = a <= b; break;
                case SC_GE: result = a >= b; break;
                case SC_EQ: result = a == b; break;
                case SC_NE: result = a != b; break;
                case SC_AND: result = a && b; break;
                default: result = a || b; break;
                }
                CKLVariant value;
                value.Set(result);
                stack.push_back(value);
                break;
            }
            case SC_ASSIGN: {
                need(2);
                CKLVariant value = pop();
                CKLVariant& target = stack.back();
                CKLVariant converted;
                converted.Convert(target.GetRealValueType(), value);
                target.Assign(converted);
                break;
            }
            case SC_POSITIVE: need(1); break;
            case SC_NEGATE: {
                CKLVariant a = pop();
                CKLVariant minus;
                minus.Set(-1);
                stack.push_back(a * minus);
                break;
            }
            case SC_COMPLEMENT: {
                CKLVariant a = pop();
                stack.push_back(~a);
                break;
            }
            case SC_BANG: {
                // "!" negates the operand's truth value.
                CKLVariant a = pop();
                CKLVariant value;
                value.Set(!a.ToBoolean(false));
                stack.push_back(value);
                break;
            }
            case SC_POST_INC: case SC_POST_DEC: {
                CKLVariant a = pop();
                CKLVariant before;
                before.Assign(a);
                CKLVariant after = op == SC_POST_INC ? a + one : a - one;
                a.Assign(after);
                stack.push_back(before);
                break;
            }
            case SC_PRE_INC: case SC_PRE_DEC: {
                CKLVariant a = pop();
                CKLVariant after = op == SC_PRE_INC ? a + one : a - one;
                a.Assign(after);
                stack.push_back(a);
                break;
            }
            case SC_PUSH_INT: {
                CKLVariant value;
                value.Set(static_cast<int>(be32(ip)));
                ip += 4;
                stack.push_back(value);
                break;
            }
            case SC_PUSH_UINT: {
                CKLVariant value;
                value.Set(static_cast<unsigned int>(be32(ip)));
                ip += 4;
                stack.push_back(value);
                break;
            }
            case SC_PUSH_DOUBLE: {
                CKLVariant value;
                value.Set(CKLByteOrder::ToDouble(KL_BYTE_ORDER_BIG_ENDIAN, ip));
                ip += 8;
                stack.push_back(value);
                break;
            }
            case SC_PUSH_STRING: {
                CKLString masked = moveoutString(ip);
                CKLString text;
                const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(masked));
                std::vector<unsigned char> plain(p, p + masked.GetLength());
                for (unsigned char& c : plain)
                    c ^= KL_SCRIPT_STRING_MASK;
                text.Assign(plain.data(), static_cast<int>(plain.size()), KL_CHARSET_UTF8);
                CKLVariant value;
                value.Set(text);
                stack.push_back(value);
                break;
            }
            case SC_PUSH_TRUE: case SC_PUSH_FALSE: {
                CKLVariant value;
                value.Set(op == SC_PUSH_TRUE);
                stack.push_back(value);
                break;
            }
            case SC_PUSH_NULL: stack.push_back(CKLVariant()); break;
            case SC_LOAD: {
                CKLString name = moveoutString(ip);
                CKLVariant reference;
                auto local = locals.find(name);
                if (local != locals.end()) {
                    reference.Set(&local->second);
                } else {
                    auto parameter = parameters.find(name);
                    if (parameter != parameters.end()) {
                        reference.Set(&parameter->second);
                    } else {
                        IKLVariantObjectIF* object = extension ? extension->GetExtendValue(name) : nullptr;
                        if (!object)
                            raise(EKLScriptException::NO_VARIABLE_ERROR);
                        reference.Set(object);
                    }
                }
                stack.push_back(reference);
                break;
            }
            case SC_CALL: {
                CKLString name = moveoutString(ip);
                CKLScriptParams* list = calls.Top();
                if (!list)
                    raise(EKLScriptException::PARAMS_STACK_ERROR);
                if (!execBasicFunction(name, *list, current)) {
                    CKLScript* script = collection.GetAt(static_cast<const char*>(name));
                    if (script)
                        script->ExecScript(*list, collection, extension, user);
                    else if (!extension || !extension->ExecExtendFunction(name, *list, nullptr, user))
                        raise(EKLScriptException::NO_FUNCTION_ERROR);
                }
                CKLVariant result = *list->GetReturn();
                calls.Pop();
                stack.push_back(result);
                break;
            }
            default: raise(EKLScriptException::UNEXPECTED_ERROR);
            }
        }
    } catch (EKLScriptException* e) {
        CKLScriptDebugger::OnException(e);
        throw;
    } catch (EKLException* e) {
        CKLScriptDebugger::OnException(e);
        e->Destroy();
        raise(EKLScriptException::UNEXPECTED_ERROR);
    } catch (...) {
        raise(EKLScriptException::UNEXPECTED_ERROR);
    }
}
