// Script images: taking and checking an image, its sections and source lines.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptProgram.h"

#include <netsetup/xml-script/EKLScriptException.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <cstring>
#include <new>
#include <vector>

namespace {
const auto be32 = KLScriptBE32;
} // namespace

// The length counts the opcode byte plus its operand: 5 is the opcode and a four-byte number, pool
// reference or jump address, 6 has a type byte as well, 9 holds an eight-byte double. It must
// agree with the operandLength the compiler gives its records, since verifyCode steps through the
// code by it. 0 marks an unknown opcode.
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
      m_lines(nullptr), m_returnType(0), m_program(nullptr)
{
}

CKLScript::~CKLScript()
{
    freeBinaryCode();
}

// Back to the empty state. An attached image belongs to the caller and is left alone; an owned one
// is deleted, and the section pointers are cleared because they point into it.
void CKLScript::freeBinaryCode()
{
    if (!m_attach)
        delete[] m_image;
    delete m_program;
    m_program = nullptr;
    m_image = m_pool = m_params = m_code = m_lines = nullptr;
    m_size = 0;
    m_returnType = 0;
    m_functionName = "";
    m_scriptName = "";
}

// Ends in a throw, so callers need no return after it. m_image stays set, which lets the next
// freeBinaryCode delete an owned image that was refused.
void CKLScript::refuse(int code)
{
    // A refused image keeps no usable code: a run of it is NO_CODE.
    m_code = nullptr;
    throw new EKLScriptException("KLScript", "KLScript", __LINE__, static_cast<EKLScriptException::KL_SCRIPT_ERROR>(code),
                                 m_scriptName, 0);
}

// With attach false the script owns the image from the moment of the call, even if it is refused,
// so the caller must not delete it after an exception. With attach true the buffer must live as
// long as the script uses it.
void CKLScript::SetBinaryCode(unsigned char* image, unsigned int size, bool attach)
{
    freeBinaryCode();
    // Tested before the header is read, because the checks below read fixed positions in it.
    if (!image || size < static_cast<unsigned int>(KL_SCRIPT_HEADER_SIZE)) {
        // m_image is not set yet, so no later freeBinaryCode would find this buffer.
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
        // The four offsets stand at bytes 14, 18, 22 and 26. An offset equal to the size passes:
        // it is an empty section at the end of the image.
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
    // The pool has to open with the function name and then the script name, each ended by a zero
    // byte. For "f", 0, "s", 0 the length is 4, first is 1 and second is 1, and 1 + 1 + 1 is below
    // 4. Without the last zero second would still be 1, but the length 3, and the image is
    // refused.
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
    // A reference is an offset into the pool whose text must end inside the pool. The range test
    // comes first, as poolLength - ref would wrap round for a larger ref.
    auto validReference = [&](const unsigned char* p) {
        uint32_t ref = be32(p);
        return ref < static_cast<uint32_t>(poolLength)
               && strnlen(reinterpret_cast<const char*>(m_pool) + ref, poolLength - ref) < poolLength - ref;
    };
    int paramLength = static_cast<int>(m_code - m_params);
    // A parameter is five bytes: its type, then the pool reference of its name.
    if (paramLength % 5)
        refuse(EKLScriptException::INVALID_POINTER);
    for (int i = 0; i < paramLength; i += 5)
        if (!validReference(m_params + i + 1) || m_params[i] > KL_VT_OBJECTIF)
            refuse(EKLScriptException::INVALID_POINTER);
    int codeLength = static_cast<int>(m_lines - m_code);
    // One place more than there are code bytes, so that a jump to the very end of the code can be
    // marked as valid too.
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
        // Targets are only collected here: a forward jump names an instruction the walk has not
        // reached yet.
        case SC_JUMP: case SC_JUMP_IF_FALSE: targets.push_back(be32(operand)); break;
        default: break;
        }
        pos += length;
    }
    starts[codeLength] = true;
    for (uint32_t target : targets)
        if (target > static_cast<uint32_t>(codeLength) || !starts[target])
            refuse(EKLScriptException::INVALID_POINTER);
    // The line table is either absent or has at least the four bytes that come before its entries.
    if (m_image + m_size - m_lines != 0 && m_image + m_size - m_lines < 4)
        refuse(EKLScriptException::INVALID_POINTER);
    decode();
}

const CKLString& CKLScript::GetFunctionName() const { return m_functionName; }
const CKLString& CKLScript::GetScriptName() const { return m_scriptName; }
unsigned int CKLScript::GetBinarySize() const { return m_size; }
unsigned char* CKLScript::GetBinaryCode() const { return m_image; }
void CKLScript::SetAttach(bool attach) { m_attach = attach; }
int CKLScript::GetParameterCount() const { return m_code && m_params ? static_cast<int>(m_code - m_params) / 5 : 0; }

// An attached image is shared and an owned one is copied, so two scripts never delete the same
// buffer. The copy goes through SetBinaryCode and all its checks again.
CKLScript& CKLScript::operator=(const CKLScript& other)
{
    // Without this test the image would be freed before it was read.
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

// Moves the caller's pointer past the four-byte reference even when the reference is out of range
// and the empty text is returned.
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
