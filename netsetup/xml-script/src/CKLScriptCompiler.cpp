// The script compiler: lexer, statements, expressions by operator precedence, and the image writer.
#include <netsetup/xml-script/CKLScriptCompiler.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptDebugger.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <cstring>

// Each row is the text, the instruction, the code and the class. Codes are below 1000 and classes
// above it, so the two can be mixed in one set. For operators the code is also the precedence,
// where a lower one binds tighter: "*" at 500 comes before "+" at 503. For type names the code is
// the type number that goes into the image. The row with code 1000 ends the table and must stay
// last.
const _KL_SCRIPT_TOKEN_INFO g_sTokenInfos[] = {
    {"void", 0, 0, 1001},       {"int", 1, 6, 1002},         {"uint", 1, 7, 1002},       {"long", 1, 8, 1002},
    {"ulong", 1, 9, 1002},      {"int32", 1, 8, 1002},       {"uint32", 1, 9, 1002},     {"int64", 1, 10, 1002},
    {"uint64", 1, 11, 1002},    {"short", 1, 4, 1002},       {"ushort", 1, 5, 1002},     {"bool", 1, 1, 1002},
    {"char", 1, 2, 1002},       {"byte", 1, 3, 1002},        {"float", 1, 12, 1002},     {"double", 1, 13, 1002},
    {"string", 1, 14, 1002},    {"object", 1, 20, 1002},     {"binary", 1, 15, 1002},
    {"true", SC_PUSH_TRUE, 304, 1100}, {"false", SC_PUSH_FALSE, 305, 1100}, {"NULL", SC_PUSH_NULL, 306, 1100},
    {"if", 0, 100, 1001},       {"else", 0, 101, 1001},      {"for", 0, 102, 1001},      {"break", 0, 103, 1001},
    {"return", 0, 104, 1001},   {"//", 0, 105, 1001},        {"{", 0, 200, 1003},        {"}", 0, 201, 1003},
    {"(", 0, 202, 1004},        {")", 0, 800, 1004},         {"++", SC_PRE_INC, 402, 1009},
    {"--", SC_PRE_DEC, 403, 1009}, {"!", SC_BANG, 450, 1006}, {"~", SC_COMPLEMENT, 451, 1006},
    {"*", SC_MUL, 500, 1007},   {"/", SC_DIV, 501, 1007},    {"%", SC_MOD, 502, 1007},   {"+", SC_ADD, 503, 1007},
    {"-", SC_SUB, 504, 1007},   {"<<", SC_SHL, 550, 1007},   {">>", SC_SHR, 551, 1007},  {"<", SC_LT, 600, 1007},
    {">", SC_GT, 601, 1007},    {"<=", SC_LE, 602, 1007},    {">=", SC_GE, 603, 1007},   {"==", SC_EQ, 604, 1007},
    {"!=", SC_NE, 605, 1007},   {"&", SC_BIT_AND, 650, 1007}, {"^", SC_BIT_XOR, 651, 1007},
    {"|", SC_BIT_OR, 652, 1007}, {"&&", SC_AND, 653, 1007},   {"||", SC_OR, 654, 1007},  {"=", SC_ASSIGN, 700, 1008},
    {";", 0, 901, 1005},        {",", SC_ARGUMENT, 900, 1005}, {nullptr, 0, 1000, 1000},
};

// getTokenInfo picks a row by its position, so the order is fixed: decimal number, hexadecimal
// number, number with a point, string, name. The call row is not picked there; compileExpression
// turns a name into a call itself.
const _KL_SCRIPT_TOKEN_INFO g_sOtherTokenInfos[] = {
    {"", SC_PUSH_INT, 300, 1100},    {"", SC_PUSH_UINT, 301, 1100}, {"", SC_PUSH_DOUBLE, 302, 1100},
    {"", SC_PUSH_STRING, 303, 1100}, {"", SC_LOAD, 307, 1101},      {"", SC_CALL, 308, 1101},
};

namespace {

const char* const kBlankChars = " \t\n\r";
const char* const kSeparatorChars = "(){}+-*/%&|!=<>:;~^,";

// The zero byte is excluded first, because strchr would find it at the end of the list.
bool isBlank(unsigned char c) { return c && std::strchr(kBlankChars, c); }
bool isSeparator(unsigned char c) { return c && std::strchr(kSeparatorChars, c); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Big-endian, as the script class reads the image.
void putBE32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

} // namespace

CKLScriptCompiler::CKLScriptCompiler()
{
    initialize();
}

CKLScriptCompiler::~CKLScriptCompiler() = default;

void CKLScriptCompiler::initialize()
{
    for (const _KL_SCRIPT_TOKEN_INFO* info = g_sTokenInfos; info->code != 1000; ++info)
        m_keywords[info->text] = *info;
    m_predecessors[202] = {1100, 800, 1005, 1006, 1007, 1008, 1000, 402, 403, 202};
    // What may not stand before a comma: an operator, another comma, an opening parenthesis or the
    // start of the expression. "f(,a)" and "f(a,,b)" are refused by this.
    m_predecessors[900] = {1005, 1006, 1007, 1008, 1000, 402, 403, 202};
}

// Ends in a throw, so code after a call to it can rely on the condition that was tested.
void CKLScriptCompiler::raise(KL_SCRIPT_COMPILE_ERROR code) const
{
    throw new EKLScriptCompileException("KLScript", "KLScriptCompiler", __LINE__, m_scriptName, m_line,
                                        m_tokenColumn, code);
}

// Compiles the functions of the stream one after another. Each is put into the collection as soon
// as it is finished, so the functions before an error stay there.
void CKLScriptCompiler::Compile(const char* scriptName, IKLStream& stream, CKLScriptCollection& collection)
{
    m_scriptName = scriptName ? scriptName : "";
    m_line = 1;
    m_blockDepth = 0;
    m_column = m_tokenColumn = 0;
    m_fill = m_readIndex = 0;
    m_base = 0;
    // Below the first position, so that the character at position 0 is counted as well.
    m_counted = -1;
    m_eof = false;
    m_previous = 0;
    m_pushBack = false;
    CKLScrDbgFileInfo* debugInfo = CKLScriptDebugger::OpenFileInfo(m_scriptName, stream);
    bool opened = false;
    if (!stream.IsOpen()) {
        stream.Open(KL_OPEN_MODE_READ);
        opened = true;
    } else if (debugInfo) {
        // Opening the debug information has read from this stream, so it is set back to the start.
        stream.Seek(0);
    }
    try {
        skipBOM(stream);
        while (compileFunction(stream, collection)) {
        }
    } catch (EKLScriptCompileException* e) {
        if (debugInfo)
            debugInfo->SetException(e);
        clearFunctionInfo();
        throw;
    }
    clearFunctionInfo();
    if (opened)
        stream.Close();
}

void CKLScriptCompiler::skipBOM(IKLStream& stream)
{
    unsigned char head[3] = {0, 0, 0};
    int n = stream.Read(head, 3);
    if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    // Without the mark the bytes just read belong to the source, so the stream must be able to go
    // back.
    stream.Seek(0);
}

// Shows the next character without taking it; consumeChar does that. The same character may be
// looked at many times, so m_counted remembers the furthest position already counted and keeps the
// line number from growing twice. The line goes up when a line break is first seen, not when it is
// taken.
bool CKLScriptCompiler::peekChar(IKLStream& stream, unsigned char& c)
{
    if (m_readIndex >= m_fill) {
        if (m_eof)
            return false;
        // The base moves on by the old block before m_fill is overwritten, which keeps positions
        // rising across blocks.
        m_base += m_fill;
        m_fill = stream.Read(m_buffer, sizeof m_buffer);
        m_readIndex = 0;
        if (m_fill <= 0) {
            m_fill = 0;
            m_eof = true;
            return false;
        }
    }
    c = m_buffer[m_readIndex];
    long long position = m_base + m_readIndex;
    if (position > m_counted) {
        m_counted = position;
        // A "\n" after "\r" belongs to the same line break and adds no line.
        if (c == '\r' || (c == '\n' && m_previous != '\r')) {
            ++m_line;
            m_column = 0;
        } else {
            ++m_column;
        }
        m_previous = c;
    }
    return true;
}

// Stops in front of the line break, which getToken then skips as a blank.
void CKLScriptCompiler::findCrLf(IKLStream& stream)
{
    unsigned char c;
    while (peekChar(stream, c) && c != '\r' && c != '\n')
        consumeChar();
}

// Leaves the next token in m_token and its kind in m_tokenInfo, and returns false at the end of
// the source. A string keeps its quotes, which is how getTokenInfo tells it from a name.
bool CKLScriptCompiler::getToken(IKLStream& stream)
{
    unsigned char c;
    while (peekChar(stream, c) && isBlank(c))
        consumeChar();
    m_token.clear();
    if (!peekChar(stream, c))
        return false;
    m_tokenColumn = m_column;
    if (isSeparator(c)) {
        consumeChar();
        m_token += static_cast<char>(c);
        unsigned char second;
        if (peekChar(stream, second)) {
            static const char* const pairs[] = {"<<", "<=", ">>", ">=", "==", "!=", "||", "&&", "++", "--", "//"};
            // Two separators are joined only if they form a listed pair, so "<<=" becomes "<<" and
            // "=".
            for (const char* pair : pairs) {
                if (pair[0] == static_cast<char>(c) && pair[1] == static_cast<char>(second)) {
                    consumeChar();
                    m_token += static_cast<char>(second);
                    break;
                }
            }
        }
    } else {
        bool inString = false;
        while (peekChar(stream, c)) {
            if (inString) {
                // A string may not cross a line. A line break or the end of the source leaves
                // inString set, and the error is raised below.
                if (c == '\r' || c == '\n')
                    break;
                consumeChar();
                // The token holds at least the opening quote here, so back() has a character to
                // return.
                char before = m_token.back();
                m_token += static_cast<char>(c);
                if (c == '"' && before != '\\')
                    inString = false;
                continue;
            }
            if (isBlank(c) || isSeparator(c))
                break;
            if (c == '"') {
                // A quote inside a word ends the word, and the string becomes the next token.
                if (!m_token.empty())
                    break;
                inString = true;
            }
            consumeChar();
            m_token += static_cast<char>(c);
        }
        if (inString)
            raise(KL_SCE_NOT_DOUBLE_QUOTATION_ERROR);
    }
    getTokenInfo();
    return !m_token.empty();
}

// Keywords and operators are looked up first and what remains is sorted by its form: "12" is a
// whole number, "1.5" one with a point, "0x1F" hexadecimal. Anything that fits none of these is a
// name, including "1.2.3" and "0x1G".
void CKLScriptCompiler::getTokenInfo()
{
    auto keyword = m_keywords.find(m_token);
    if (keyword != m_keywords.end()) {
        m_tokenInfo = keyword->second;
        return;
    }
    const std::string& t = m_token;
    int kind = 4; // a name
    if (t.size() >= 2 && t[0] == '"') {
        kind = 3;
    } else if (t.size() >= 3 && t[0] == '0' && t[1] == 'x') {
        bool allHex = true;
        for (size_t i = 2; i < t.size(); ++i)
            allHex = allHex && isHex(t[i]);
        if (allHex)
            kind = 1;
    }
    if (kind == 4 && !t.empty()) {
        int dots = 0;
        bool numeric = true;
        for (char ch : t) {
            if (ch == '.')
                ++dots;
            else if (!isDigit(ch))
                numeric = false;
        }
        if (numeric && dots <= 1)
            kind = dots ? 2 : 0;
    }
    m_tokenInfo = g_sOtherTokenInfos[kind];
    m_tokenInfo.text = nullptr;
}

// Gives the next token that is not a comment. At the end of the source it raises the given error
// if a token is required, and otherwise returns false.
bool CKLScriptCompiler::nextToken(IKLStream& stream, bool required, KL_SCRIPT_COMPILE_ERROR error)
{
    // The pushed-back token is still in m_token and m_tokenInfo, so clearing the flag is enough.
    // There is room for one such token, and reading with getToken in between would lose it.
    if (m_pushBack) {
        m_pushBack = false;
        return true;
    }
    for (;;) {
        if (!getToken(stream)) {
            if (required)
                raise(error);
            return false;
        }
        if (m_tokenInfo.code != 105)
            return true;
        findCrLf(stream);
    }
}

// The token has to match either the class or the code, and 1000 switches that test off. A
// function's return type is asked for as class 1002 or code 0, because "void" is not in the class
// of the other types. False is returned only at the end of the source, and only when no token is
// required.
bool CKLScriptCompiler::checkNextToken(IKLStream& stream, int cls, int code, KL_SCRIPT_COMPILE_ERROR error,
                                       bool required)
{
    if (!nextToken(stream, required, error))
        return false;
    if ((code != 1000 && m_tokenInfo.code == code) || (cls != 1000 && m_tokenInfo.cls == cls))
        return true;
    raise(error);
}

// Returns the offset of the text in the pool and stores a repeated text once, unless always is
// set. For "main" and then "a.s" the offsets are 0 and 5 and the pool size becomes 9, with one
// zero byte after each.
uint32_t CKLScriptCompiler::addString(const std::string& bytes, bool always)
{
    if (!always) {
        auto found = m_pool.find(bytes);
        if (found != m_pool.end())
            return found->second;
    }
    uint32_t offset = m_poolSize;
    // After a forced second copy the map keeps the first offset, and both copies stay in the pool.
    if (!m_pool.count(bytes))
        m_pool[bytes] = offset;
    m_poolStrings.push_back(bytes);
    m_poolSize += static_cast<uint32_t>(bytes.size()) + 1;
    return offset;
}

void CKLScriptCompiler::clearFunctionInfo()
{
    m_params.clear();
    m_names.clear();
    m_codes.clear();
    m_codeSize = 0;
    m_pool.clear();
    m_poolStrings.clear();
    m_poolSize = 0;
    // The line table starts with the four-byte reference of the script name.
    m_lineTableSize = 4;
    // Source lines count from 1, so the first record of a function gets a line entry.
    m_lastLine = 0;
}

bool CKLScriptCompiler::isDoubleName(const CKLString& name) const { return m_names.count(name) > 0; }

// Keeps m_codeSize as the address the next instruction will have, which is what the jumps are set
// from. The table size grows by eight for each change of line; codeToBinary makes the same test
// when writing, and the two must agree or the entries would not fit the space. The returned index
// stays valid when the vector grows, unlike a pointer.
size_t CKLScriptCompiler::pushCode(const _KL_SCRIPT_CODE_INFO& record)
{
    m_codes.push_back(record);
    m_codeSize += 1 + record.operandLength;
    if (record.line != m_lastLine) {
        m_lineTableSize += 8;
        m_lastLine = record.line;
    }
    return m_codes.size() - 1;
}

// The target is 0 until setJumpAddress fills it in, so each index returned here has to be passed
// there.
size_t CKLScriptCompiler::pushGotoCode(uint8_t instruction)
{
    _KL_SCRIPT_CODE_INFO record{};
    record.line = m_line;
    record.column = m_tokenColumn;
    record.instruction = instruction;
    record.operandLength = 4;
    return pushCode(record);
}

void CKLScriptCompiler::pushControlCode(uint8_t instruction)
{
    _KL_SCRIPT_CODE_INFO record{};
    record.line = m_line;
    record.column = m_tokenColumn;
    record.instruction = instruction;
    pushCode(record);
}

void CKLScriptCompiler::setJumpAddress(size_t record, uint32_t address)
{
    putBE32(m_codes[record].operand, address);
}

// Compiles one function and returns false when the source has no more.
bool CKLScriptCompiler::compileFunction(IKLStream& stream, CKLScriptCollection& collection)
{
    clearFunctionInfo();
    if (!checkNextToken(stream, 1002, 0, KL_SCE_NOT_VARIABLE_ERROR, false))
        return false;
    m_returnType = m_tokenInfo.code;
    checkNextToken(stream, 1000, 307, KL_SCE_NOT_FUNCTION_NAME_ERROR, true);
    m_functionName = m_token.c_str();
    // The function name and the script name must be the first two texts of the pool, as
    // SetBinaryCode reads them from there. Both are forced in, since equal names would otherwise
    // share one entry.
    addString(m_token, true);
    m_scriptNameOffset = addString(static_cast<const char*>(m_scriptName), true);
    checkNextToken(stream, 1000, 202, KL_SCE_NOT_START_PER_ERROR, true);
    compileFunctionParam(stream);
    checkNextToken(stream, 1000, 800, KL_SCE_NOT_END_PER_ERROR, true);
    checkNextToken(stream, 1000, 200, KL_SCE_NOT_START_BLOCK_ERROR, true);
    compileBlock(stream, nullptr);
    if (m_returnType != 0) {
        // It is the last instruction that counts, not the paths through the code. A function
        // ending in an if and else that both return is refused, because each branch ends with a
        // jump.
        if (m_codes.empty() || m_codes.back().instruction != SC_RETURN_VALUE)
            raise(KL_SCE_NOT_RETURN_ERROR);
    } else {
        // Added even after a "return;", so the code of a void function does not run out at its
        // end, and a jump to the end of the last block finds an instruction.
        pushControlCode(SC_FINISH);
    }
    CKLScript* script = collection.GetAt(static_cast<const char*>(m_functionName));
    if (!script)
        script = collection.Add(static_cast<const char*>(m_functionName));
    codeToBinary(*script);
    return true;
}

void CKLScriptCompiler::compileFunctionParam(IKLStream& stream)
{
    bool first = true;
    for (;;) {
        // At the end of the source this returns quietly, and the caller's test for ")" raises the
        // error.
        if (!nextToken(stream, false, KL_SCE_NOT_END_PER_ERROR))
            return;
        if (m_tokenInfo.code == 800) {
            // The ")" is left for compileFunction to check.
            m_pushBack = true;
            return;
        }
        if (!first) {
            if (m_tokenInfo.code != 900)
                raise(KL_SCE_NOT_CONMA_ERROR);
            // After a comma a type has to follow, so "(int a,)" is refused.
            nextToken(stream, true, KL_SCE_NOT_VARIABLE_ERROR);
        }
        if (m_tokenInfo.cls != 1002)
            raise(KL_SCE_NOT_VARIABLE_ERROR);
        int32_t type = m_tokenInfo.code;
        checkNextToken(stream, 1000, 307, KL_SCE_NOT_PARAM_NAME_ERROR, true);
        CKLString name(m_token.c_str());
        if (isDoubleName(name))
            raise(KL_SCE_DOUBLE_NAME_ERROR);
        m_names.insert(name);
        m_params.push_back({type, name, addString(m_token)});
        first = false;
    }
}

// Starts after the "{" and takes the closing "}" itself. The loop is passed down through inner
// blocks and ifs, so a break there finds the nearest for around it.
void CKLScriptCompiler::compileBlock(IKLStream& stream, Loop* loop)
{
    // Counts down on every way out, a throw included, so that m_blockDepth matches the nesting
    // that limits the recursion.
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++m_blockDepth};
    if (m_blockDepth > kMaxBlockDepth)
        raise(KL_SCE_SYNTAX_ERROR);
    for (;;) {
        nextToken(stream, true, KL_SCE_NOT_END_BLOCK_ERROR);
        switch (m_tokenInfo.code) {
        case 100: compileIfElse(stream, loop); continue;
        case 102: compileFor(stream); continue;
        case 103: compileBreak(stream, loop); continue;
        case 104: compileReturn(stream); continue;
        case 200: compileBlock(stream, loop); continue;
        case 201: return;
        default: break;
        }
        if (m_tokenInfo.cls == 1002) {
            compileVariable(stream);
            continue;
        }
        // The token already read is the first of the expression and has to be seen again there. A
        // lone ";" ends the expression at once and gives no code.
        m_pushBack = true;
        compileExpression(stream, 901);
    }
}

// A declaration has no starting value: "int a = 1;" is refused at the "=".
void CKLScriptCompiler::compileVariable(IKLStream& stream)
{
    int32_t type = m_tokenInfo.code;
    checkNextToken(stream, 1000, 307, KL_SCE_NOT_VARIABLE_NAME_ERROR, true);
    CKLString name(m_token.c_str());
    // Parameters and variables share one set for the whole function, and leaving a block removes
    // nothing, so two blocks cannot declare the same name.
    if (isDoubleName(name))
        raise(KL_SCE_DOUBLE_NAME_ERROR);
    m_names.insert(name);
    _KL_SCRIPT_CODE_INFO record{};
    record.line = m_line;
    record.column = m_tokenColumn;
    record.instruction = SC_DECLARE;
    // Four bytes of name reference and one of type; with the opcode these are the six bytes
    // KLScriptInstructionLength gives for a declaration.
    putBE32(record.operand, addString(m_token));
    record.operand[4] = static_cast<uint8_t>(type);
    record.operandLength = 5;
    pushCode(record);
    checkNextToken(stream, 1000, 901, KL_SCE_NOT_SEMICOLON_ERROR, true);
}

void CKLScriptCompiler::compileIf(IKLStream& stream, Loop* loop, std::vector<size_t>& endJumps)
{
    checkNextToken(stream, 1000, 202, KL_SCE_NOT_START_PER_ERROR, true);
    compileExpression(stream, 800);
    size_t skip = pushGotoCode(SC_JUMP_IF_FALSE);
    checkNextToken(stream, 1000, 200, KL_SCE_NOT_START_BLOCK_ERROR, true);
    compileBlock(stream, loop);
    // The jump over the remaining branches comes before skip is set, so a false condition lands
    // behind it, at the start of the next branch.
    endJumps.push_back(pushGotoCode(SC_JUMP));
    setJumpAddress(skip, m_codeSize);
}

void CKLScriptCompiler::compileIfElse(IKLStream& stream, Loop* loop)
{
    std::vector<size_t> endJumps;
    compileIf(stream, loop, endJumps);
    bool finalBlock = false;
    for (;;) {
        nextToken(stream, true, KL_SCE_NOT_END_BLOCK_ERROR);
        if (m_tokenInfo.code != 101) {
            // The token after the last branch belongs to the next statement and is handed back.
            m_pushBack = true;
            break;
        }
        nextToken(stream, true, KL_SCE_NOT_END_BLOCK_ERROR);
        if (m_tokenInfo.code == 100 || m_tokenInfo.code == 200) {
            // After a plain else no further branch may follow, neither "else if" nor "else".
            if (finalBlock)
                raise(KL_SCE_DOUBLE_ELSE_ERROR);
            if (m_tokenInfo.code == 100) {
                compileIf(stream, loop, endJumps);
            } else {
                compileBlock(stream, loop);
                endJumps.push_back(pushGotoCode(SC_JUMP));
                finalBlock = true;
            }
            continue;
        }
        raise(KL_SCE_SYNTAX_ERROR);
    }
    // The end is known only now, so the jumps of all branches are set together.
    for (size_t jump : endJumps)
        setJumpAddress(jump, m_codeSize);
}

// The step stands before the body in the code, as in the source, and jumps restore the order of
// running. For "for (; i < 3; i++) {}" the condition is at 0, the exit jump at 11, the jump to the
// body at 16, the step at 21 and its jump back to 0 at 27. The body at 32 jumps to the step, and
// the loop is left at 37.
void CKLScriptCompiler::compileFor(IKLStream& stream)
{
    checkNextToken(stream, 1000, 202, KL_SCE_NOT_START_PER_ERROR, true);
    compileExpression(stream, 901);
    uint32_t condition = m_codeSize;
    nextToken(stream, true, KL_SCE_SYNTAX_ERROR);
    bool hasCondition = m_tokenInfo.code != 901;
    size_t exitJump = 0, bodyJump;
    if (hasCondition) {
        m_pushBack = true;
        compileExpression(stream, 901);
        exitJump = pushGotoCode(SC_JUMP_IF_FALSE);
    }
    bodyJump = pushGotoCode(SC_JUMP);
    uint32_t nextStep = m_codeSize;
    compileExpression(stream, 800);
    // Without a condition the step needs no jump, as the body follows it directly.
    if (hasCondition)
        setJumpAddress(pushGotoCode(SC_JUMP), condition);
    setJumpAddress(bodyJump, m_codeSize);
    checkNextToken(stream, 1000, 200, KL_SCE_NOT_START_BLOCK_ERROR, true);
    Loop loop;
    compileBlock(stream, &loop);
    setJumpAddress(pushGotoCode(SC_JUMP), nextStep);
    if (hasCondition)
        setJumpAddress(exitJump, m_codeSize);
    for (size_t jump : loop.breaks)
        setJumpAddress(jump, m_codeSize);
}

void CKLScriptCompiler::compileBreak(IKLStream& stream, Loop* loop)
{
    if (!loop)
        raise(KL_SCE_BAD_BREAK_ERROR);
    checkNextToken(stream, 1000, 901, KL_SCE_SYNTAX_ERROR, true);
    loop->breaks.push_back(pushGotoCode(SC_JUMP));
}

void CKLScriptCompiler::compileReturn(IKLStream& stream)
{
    if (m_returnType == 0) {
        checkNextToken(stream, 1000, 901, KL_SCE_SYNTAX_ERROR, true);
        pushControlCode(SC_FINISH);
        return;
    }
    // No new record means that there was no value, as in "return;" in a function that must give
    // one.
    size_t before = m_codes.size();
    compileExpression(stream, 901);
    if (m_codes.size() == before)
        raise(KL_SCE_NOT_RETURN_VALUE_ERROR);
    pushControlCode(SC_RETURN_VALUE);
}

// Must run while the token is still current, because it reads m_token. It also puts names and
// strings into the pool.
_KL_SCRIPT_CODE_INFO CKLScriptCompiler::tokenToCode()
{
    _KL_SCRIPT_CODE_INFO record{};
    record.code = m_tokenInfo.code;
    record.cls = m_tokenInfo.cls;
    record.precedence = m_tokenInfo.code;
    record.line = m_line;
    record.column = m_tokenColumn;
    record.instruction = m_tokenInfo.instruction;
    CKLString text(m_token.c_str());
    switch (m_tokenInfo.code) {
    case 300:
        putBE32(record.operand, static_cast<uint32_t>(text.ToInt32(0)));
        record.operandLength = 4;
        break;
    case 301: {
        unsigned int value = 0;
        text.HexStringToUInt32(value);
        putBE32(record.operand, value);
        record.operandLength = 4;
        break;
    }
    case 302:
        CKLByteOrder::ToBytes(text.ToDouble(0.0), KL_BYTE_ORDER_BIG_ENDIAN, record.operand);
        record.operandLength = 8;
        break;
    case 303: {
        // The quotes are dropped and each byte is masked, which keeps the length. Applying the
        // same mask again gives the text back. Names go into the pool unmasked.
        std::string value = m_token.substr(1, m_token.size() - 2);
        for (char& ch : value)
            ch = static_cast<char>(static_cast<uint8_t>(ch) ^ KL_SCRIPT_STRING_MASK);
        putBE32(record.operand, addString(value));
        record.operandLength = 4;
        break;
    }
    case 307:
        putBE32(record.operand, addString(m_token));
        record.operandLength = 4;
        break;
    default: break;
    }
    return record;
}

// Raises an error if the table forbids what came before, by its code or by its class. Tokens
// without an entry in the table pass.
void CKLScriptCompiler::checkExpressionSyntax(int code, int previousCode, int previousClass)
{
    auto found = m_predecessors.find(code);
    if (found == m_predecessors.end())
        return;
    if (found->second.count(previousCode) || found->second.count(previousClass))
        raise(KL_SCE_SYNTAX_ERROR);
}

// Writes the operands before their operators, using a stack on which operands wait too until the
// next token arrives. For "a + b * c", "+" at 503 stays under "*" at 500, and the code is a, b, c,
// "*", "+". The end token, ";" or an unopened ")", is taken but gives no code.
void CKLScriptCompiler::compileExpression(IKLStream& stream, int endCode)
{
    std::vector<_KL_SCRIPT_CODE_INFO> operators;
    std::vector<_KL_SCRIPT_PER_INFO> parentheses;
    int previousCode = 1000, previousClass = 1000;
    for (;;) {
        nextToken(stream, true, KL_SCE_SYNTAX_ERROR);
        int code = m_tokenInfo.code;
        int cls = m_tokenInfo.cls;
        if (code == 800 && parentheses.empty()) {
            if (endCode == 800)
                break;
            raise(KL_SCE_PER_COUNT_ERROR);
        }
        if (code == 901) {
            if (endCode == 901)
                break;
            raise(KL_SCE_SYNTAX_ERROR);
        }
        // Statement words, type names and braces have no meaning inside an expression.
        if (cls == 1001 || cls == 1002 || cls == 1003)
            raise(KL_SCE_SYNTAX_ERROR);
        if (code == 900 && !parentheses.empty())
            ++parentheses.back().argumentCount;
        // Made before the look ahead below, which replaces the current token.
        _KL_SCRIPT_CODE_INFO record = tokenToCode();
        if (code == 307) {
            // A name directly followed by "(" is a call.
            if (nextToken(stream, false, KL_SCE_SYNTAX_ERROR)) {
                if (m_tokenInfo.code == 202) {
                    record.code = record.precedence = 308;
                    record.instruction = SC_CALL;
                }
                m_pushBack = true;
            }
        } else if ((code == 503 || code == 504)
                   && (previousClass == 1000 || previousClass == 1005 || previousClass == 1006
                       || previousClass == 1007 || previousClass == 1008 || previousCode == 202)) {
            record.code = record.precedence = code == 503 ? 404 : 405;
            record.instruction = code == 503 ? SC_POSITIVE : SC_NEGATE;
        } else if ((code == 402 || code == 403) && previousClass == 1101) {
            record.code = record.precedence = code == 402 ? 400 : 401;
            record.instruction = code == 402 ? SC_POST_INC : SC_POST_DEC;
        }
        checkExpressionSyntax(code, previousCode, previousClass);
        int emitted = 0;
        // Writes out whatever binds at least as tightly as the new token. An open parenthesis
        // stops this, so that nothing from outside it is written too early.
        while (!operators.empty() && operators.back().code != 202
               && operators.back().precedence <= record.precedence) {
            pushCode(operators.back());
            operators.pop_back();
            ++emitted;
        }
        // A comma has the highest code that reaches this point, so the argument before it is
        // complete and the mark can follow it at once. For "f(a, b)" the code is call begin, a,
        // argument, b, argument, call f.
        if (code == 900) {
            pushCode(record);
        } else if (code == 800) {
            if (!operators.empty() && operators.back().code == 202)
                operators.pop_back();
            bool call = parentheses.back().call;
            parentheses.pop_back();
            // In "f()" nothing was written before the ")", so no argument is marked.
            if (call && emitted > 0)
                pushControlCode(SC_ARGUMENT);
        } else {
            if (code == 202) {
                // The call itself is still waiting on the stack under the "(", and is written
                // after its arguments.
                bool call = previousCode == 308;
                if (call)
                    pushControlCode(SC_CALL_BEGIN);
                parentheses.push_back({0, call});
            }
            operators.push_back(record);
        }
        // Taken from the record and not from the token, because a name may have become a call and
        // a sign or postfix operator has a new code.
        previousCode = record.code;
        previousClass = record.cls;
    }
    if (!parentheses.empty())
        raise(KL_SCE_PER_COUNT_ERROR);
    while (!operators.empty()) {
        pushCode(operators.back());
        operators.pop_back();
    }
}

// Lays the sections down without gaps in the order SetBinaryCode demands: pool, parameters, code,
// lines. The sizes were added up while compiling, so the sums here are exact.
void CKLScriptCompiler::codeToBinary(CKLScript& script)
{
    uint32_t paramSize = static_cast<uint32_t>(m_params.size()) * 5;
    uint32_t poolOffset = KL_SCRIPT_HEADER_SIZE;
    uint32_t paramOffset = poolOffset + m_poolSize;
    uint32_t codeOffset = paramOffset + paramSize;
    uint32_t lineOffset = codeOffset + m_codeSize;
    uint32_t size = lineOffset + m_lineTableSize;
    unsigned char* image = new unsigned char[size];
    // The zero bytes between the pool texts come from this; the loop below only steps over them.
    std::memset(image, 0, size);
    std::memcpy(image, "KLSCRIPT", 8);
    image[8] = 1;
    putBE32(image + 9, size);
    image[13] = static_cast<uint8_t>(m_returnType);
    putBE32(image + 14, poolOffset);
    putBE32(image + 18, paramOffset);
    putBE32(image + 22, codeOffset);
    putBE32(image + 26, lineOffset);
    unsigned char* p = image + poolOffset;
    for (const std::string& s : m_poolStrings) {
        std::memcpy(p, s.data(), s.size());
        p += s.size() + 1;
    }
    p = image + paramOffset;
    for (const _KL_SCRIPT_PARAM_INFO& param : m_params) {
        *p++ = static_cast<uint8_t>(param.type);
        putBE32(p, param.nameOffset);
        p += 4;
    }
    p = image + codeOffset;
    unsigned char* lines = image + lineOffset;
    // The table's first four bytes refer to the script name; the entries of address and line
    // follow.
    putBE32(lines, m_scriptNameOffset);
    lines += 4;
    int32_t lastLine = 0;
    uint32_t address = 0;
    for (const _KL_SCRIPT_CODE_INFO& record : m_codes) {
        // An entry is written where the line changes, with the address of the first instruction of
        // that line.
        if (record.line != lastLine) {
            putBE32(lines, address);
            putBE32(lines + 4, static_cast<uint32_t>(record.line));
            lines += 8;
            lastLine = record.line;
        }
        *p++ = record.instruction;
        std::memcpy(p, record.operand, record.operandLength);
        p += record.operandLength;
        address += 1 + record.operandLength;
    }
    // The script owns the image from here on and checks it like one from outside.
    script.SetBinaryCode(image, size, false);
}
