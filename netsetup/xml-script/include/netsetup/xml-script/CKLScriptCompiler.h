// Compiles the source of one script file into one image per function, stored in a collection
// under the function's name. Syntax errors are EKLScriptCompileException with the line and the
// column of the token at fault; functions compiled before an error stay in the collection.
// One compiler may compile any number of streams, one thread at a time.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/xml-script/EKLScriptCompileException.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class IKLStream;
class CKLScript;
class CKLScriptCollection;

struct _KL_SCRIPT_TOKEN_INFO {
    const char* text;
    uint8_t instruction;
    int32_t code;
    int32_t cls;
};

struct _KL_SCRIPT_CODE_INFO {
    int32_t code;
    int32_t cls;
    int32_t precedence;
    int32_t line;
    int32_t column;
    uint8_t instruction;
    uint8_t operand[11];
    int32_t operandLength;
};

struct _KL_SCRIPT_PARAM_INFO {
    int32_t type;
    CKLString name;
    uint32_t nameOffset;
};

struct _KL_SCRIPT_PER_INFO {
    int32_t argumentCount;
    bool call;
};

extern const _KL_SCRIPT_TOKEN_INFO g_sTokenInfos[];
extern const _KL_SCRIPT_TOKEN_INFO g_sOtherTokenInfos[];

class CKLScriptCompiler {
public:
    CKLScriptCompiler();
    virtual ~CKLScriptCompiler();
    CKLScriptCompiler(const CKLScriptCompiler&) = delete;
    CKLScriptCompiler& operator=(const CKLScriptCompiler&) = delete;

    // Nesting of blocks a source may have: deeper ones are a syntax error, not a deep recursion.
    static constexpr int kMaxBlockDepth = 64;

    virtual void Compile(const char* scriptName, IKLStream& stream, CKLScriptCollection& collection);

private:
    struct Loop {
        std::vector<size_t> breaks;
    };

    void initialize();
    bool compileFunction(IKLStream& stream, CKLScriptCollection& collection);
    void compileFunctionParam(IKLStream& stream);
    void compileBlock(IKLStream& stream, Loop* loop);
    void compileVariable(IKLStream& stream);
    void compileIfElse(IKLStream& stream, Loop* loop);
    void compileIf(IKLStream& stream, Loop* loop, std::vector<size_t>& endJumps);
    void compileFor(IKLStream& stream);
    void compileBreak(IKLStream& stream, Loop* loop);
    void compileReturn(IKLStream& stream);
    void compileExpression(IKLStream& stream, int endCode);
    void checkExpressionSyntax(int code, int previousCode, int previousClass);
    bool checkNextToken(IKLStream& stream, int cls, int code, KL_SCRIPT_COMPILE_ERROR error, bool required);
    bool nextToken(IKLStream& stream, bool required, KL_SCRIPT_COMPILE_ERROR error);
    bool getToken(IKLStream& stream);
    void skipBOM(IKLStream& stream);
    bool peekChar(IKLStream& stream, unsigned char& c);
    void consumeChar() { ++m_readIndex; }
    void findCrLf(IKLStream& stream);
    void getTokenInfo();
    _KL_SCRIPT_CODE_INFO tokenToCode();
    uint32_t addString(const std::string& bytes, bool always = false);
    size_t pushGotoCode(uint8_t instruction);
    void pushControlCode(uint8_t instruction);
    size_t pushCode(const _KL_SCRIPT_CODE_INFO& record);
    void setJumpAddress(size_t record, uint32_t address);
    void codeToBinary(CKLScript& script);
    void clearFunctionInfo();
    bool isDoubleName(const CKLString& name) const;
    [[noreturn]] void raise(KL_SCRIPT_COMPILE_ERROR code) const;

    CKLString m_scriptName;
    int m_line = 1;
    int m_column = 0;
    int m_tokenColumn = 0;
    unsigned char m_buffer[1024];
    int m_fill = 0;
    int m_readIndex = 0;
    long long m_base = 0;
    long long m_counted = -1;
    bool m_eof = false;
    unsigned char m_previous = 0;

    std::string m_token;
    _KL_SCRIPT_TOKEN_INFO m_tokenInfo{};
    bool m_pushBack = false;
    // Blocks open at once (if, for and braces nest through blocks); deeper sources are refused.
    int m_blockDepth = 0;

    CKLString m_functionName;
    int32_t m_returnType = 0;
    std::vector<_KL_SCRIPT_PARAM_INFO> m_params;
    std::set<CKLString> m_names;
    std::vector<_KL_SCRIPT_CODE_INFO> m_codes;
    uint32_t m_codeSize = 0;
    std::vector<std::string> m_poolStrings;
    std::map<std::string, uint32_t> m_pool;
    uint32_t m_poolSize = 0;
    uint32_t m_scriptNameOffset = 0;
    uint32_t m_lineTableSize = 4;
    int32_t m_lastLine = 0;
    std::map<std::string, _KL_SCRIPT_TOKEN_INFO> m_keywords;
    std::map<int32_t, std::set<int32_t>> m_predecessors;
};
