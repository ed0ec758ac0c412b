// One compiled script function: its image (header, string pool, parameters, code, line table),
// the checks made on taking it, and its run by the interpreter.
//
// SetBinaryCode refuses an image that is not whole: besides its header and section offsets, every
// instruction must be known and lie inside the code, every jump must land on an instruction and
// every string reference inside the image. A run keeps all its state on its own stacks, so one
// script may run on several threads; nested script calls are bounded per thread.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/xml-script/Forward.h>

#include <cstdint>

class CKLVariant;
class KLScriptRun;
struct KLScriptBuiltin;
struct KLScriptProgram;

class CKLScript {
    // A run reads the script's image, program and names and calls other scripts and built-ins.
    friend class KLScriptRun;

public:
    CKLScript();
    virtual ~CKLScript();
    CKLScript(const CKLScript&) = delete;

    // Takes the image; with `attach` it stays the caller's. A refused image stays held (and is
    // released with the object unless attached).
    virtual void SetBinaryCode(unsigned char* image, unsigned int size, bool attach);
    virtual const CKLString& GetFunctionName() const;
    virtual const CKLString& GetScriptName() const;
    virtual unsigned int GetBinarySize() const;
    virtual unsigned char* GetBinaryCode() const;
    virtual void ExecScript(CKLScriptParams& params, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                            void* user);
    virtual CKLScript& operator=(const CKLScript& other);
    virtual unsigned int CodePointerToLineNo(const unsigned char* code) const;
    virtual void SetAttach(bool attach);
    virtual void freeBinaryCode();
    virtual CKLString moveoutString(const unsigned char*& code) const;
    virtual bool execBasicFunction(const char* name, CKLScriptParams& params, const unsigned char* code);

    unsigned char GetReturnType() const { return m_returnType; }
    int GetParameterCount() const;
    // Tests and fuzzing bound the instructions of one run; 0 means no bound.
    static void SetInstructionLimit(unsigned long limit);
    // Nested script calls allowed on one thread.
    static const int kMaxNesting = 64;

private:
    [[noreturn]] void refuse(int code);
    void verifyCode();
    // A run of this script with its arguments in a list or, from another script, in an array.
    void call(const CKLScriptParams* list, const CKLVariant* args, int argCount, CKLVariant& result,
              CKLScriptCollection& collection, IKLScriptExtendIF* extension, void* user);
    // Decodes the checked code once into instructions with their names and texts resolved.
    void decode();
    // A built-in called with its arguments (values or references) and its return value.
    void callBuiltin(const KLScriptBuiltin& builtin, CKLVariant* const* args, int count, CKLVariant& result,
                     const unsigned char* code);

    unsigned char* m_image;
    uint32_t m_size;
    bool m_attach;
    unsigned char* m_pool;
    unsigned char* m_params;
    unsigned char* m_code;
    unsigned char* m_lines;
    unsigned char m_returnType;
    CKLString m_functionName;
    CKLString m_scriptName;
    KLScriptProgram* m_program;
};
