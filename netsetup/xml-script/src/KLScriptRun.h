// One run of a decoded script: its frame of slots and value stack, the instructions as they stand,
// and the quick road's actions (KLScriptInterpreter.cpp and KLScriptQuickRun.cpp).
#pragma once

#include "KLScriptIntegerLoop.h"
#include "KLScriptProgram.h"
#include "KLScriptVariantAccess.h"

#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptDebugger.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// A script doubling a text in a loop would exhaust memory long before any instruction limit ends it.
constexpr int kKLScriptMaxTextLength = 16 << 20;

// The slots and the value stack of one nesting level of one thread, kept from run to run so a
// call allocates nothing once its level has run before.
struct KLScriptFrame {
    // Each name's local, then each name's parameter.
    std::vector<CKLVariant> cells;
    // For each name the cell of its local, of its parameter (null until made), and what the name
    // stands for: its local, or else its parameter.
    std::vector<CKLVariant*> slots;
    std::vector<CKLVariant> stack;
    // The return value of a direct call made at this level.
    CKLVariant result;
    // Argument lists of calls through lists, under construction.
    CKLScriptParamsStack calls;
    // Parameter cells reading a caller's text (see KLScriptProgram::borrows).
    std::vector<CKLVariant*> borrowed;
    // Scripts found by name in this run, while the collection's change count stays.
    std::vector<CKLScript*> callees;
    unsigned long long calleesAt = 0;
};

// An operand of a fused run: a number (an "int") or a variable holding an integer of any kind.
struct KLScriptIntegerOperand {
    int64_t value;
    _KL_VALUE_TYPE type;
    KLScriptIntegerKind kind;
};

// The value of an integer expression as the plain instructions would leave it: an integer of its
// kind, or the Boolean of a comparison.
struct KLScriptExpressionValue {
    int64_t value;
    _KL_VALUE_TYPE type;
};

// One run of a script: its slots, value stack, argument lists and program counter. `plain`
// takes an instruction as it stands; on a quick run each instruction's actions are tried in
// turn (its fused run, then the instruction as a quick run takes it), each either taking it,
// with the run it heads, or leaving it untouched to the next, and the instruction as it stands
// comes last. The slots go with the run.
class KLScriptRun final : private KLScriptLeaves {
public:
    using VariableMap = std::map<CKLString, CKLVariant>;
    using Instruction = KLScriptProgram::Instruction;

    KLScriptRun(CKLScript& script, CKLVariant& result, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                void* user);
    ~KLScriptRun();
    KLScriptRun(const KLScriptRun&) = delete;
    KLScriptRun& operator=(const KLScriptRun&) = delete;

    // The parameters from the arguments, in a list or, from another script, in an array.
    void bind(const CKLScriptParams* list, const CKLVariant* args);
    void execute();

private:
    [[noreturn]] void raise(EKLScriptException::KL_SCRIPT_ERROR error);
    CKLVariant& slot()
    {
        if (m_top == m_capacity)
            grow();
        if (m_top >= m_used)
            m_used = m_top + 1;
        return m_stack[m_top++];
    }
    void grow();
    // Pushes a copy of `value`, as copying it into a fresh variant would.
    void push(const CKLVariant& value);
    CKLVariant pop();
    void need(size_t n);
    CKLVariant* variable(uint32_t name) const { return m_vars[name]; }
    // The cell of a name's local or parameter, made on its first use.
    CKLVariant* cellOf(CKLVariant** slots, uint32_t name, bool local, size_t cell);
    // The script a name calls, looked up once while the collection stays as it is.
    CKLScript* callee(uint32_t name)
    {
        CKLScript* script = m_callees[name];
        if (script && m_frame.calleesAt == m_collection.GetChangeCount())
            return script;
        return findCallee(name);
    }
    CKLScript* findCallee(uint32_t name);
    const KLScriptProgram* leafOf(uint32_t name) override;
    bool integerOperand(uint32_t value, bool constant, KLScriptIntegerOperand& out) const;
    // A variable a quick store may write: an integer of a kind the store keeps.
    CKLVariant* integerTarget(uint32_t name, KLScriptIntegerKind& kind) const;
    bool leafCall(const Instruction& call, KLScriptIntegerOperand& out);
    // A host may write through a reference it is given: a parameter reading a caller's text
    // takes a copy of its own first.
    void ownLent(const CKLVariant& argument);
    // After a fused run that stored into `to`: the run goes on past it, the target left on the
    // stack unless a jump that drops it follows.
    void storedRun(const Instruction& in, CKLVariant* to);

    void plain(const Instruction& in);
    void runPlain();
    void runQuick();

    // The plain instructions with more than a line of work.
    void declare(const Instruction& in);
    void jumpIfFalse(const Instruction& in);
    void argument();
    void returnValue();
    void arithmetic(const Instruction& in);
    void assign();
    void step(const Instruction& in);
    void load(const Instruction& in);
    void callThroughList(const Instruction& in);

    // The quick road's actions; each true where it took its instruction.
    // A loop test that heads an integer loop or region: the whole loop in registers.
    bool integerLoop(const Instruction& in);
    bool compareBranch(const Instruction& in);
    bool assignArithmetic(const Instruction& in);
    bool assignCall(const Instruction& in);
    bool stepFused(const Instruction& in);
    bool expression(const Instruction& in);
    bool callOperands(const Instruction& in);
    bool argumentOperand(const Instruction& in);
    bool returnArithmetic(const Instruction& in);
    void callDirect(const Instruction& in);
    bool accumulate(const Instruction& in);
    bool accumulated();
    bool accumulatePiece(const Instruction& in);
    bool appends(const Instruction& in);
    // Adds the variable or constant a piece instruction pushes to `text` as the sum after it would.
    bool appendOperand(CKLString& text, const Instruction& piece);

    CKLScript& m_script;
    const KLScriptProgram& m_program;
    CKLVariant& m_result;
    CKLScriptCollection& m_collection;
    IKLScriptExtendIF* m_extension;
    void* m_user;
    KLScriptFrame& m_frame;
    const size_t m_names;
    const bool m_debugging;
    const unsigned long m_limit;
    // A quick run takes fused runs in one step; a bounded or followed run takes every
    // instruction on its own, so each one counts and each one stops.
    const bool m_quick;
    const bool m_balanced;
    const Instruction* const m_code;
    const size_t m_count;
    // A debugger sees the variables as maps by name; otherwise they live in the level's slots.
    struct Followed {
        VariableMap locals, parameters;
        KLSCRDBG_DEBUG_INFO record;
    };
    std::unique_ptr<Followed> m_followed;
    // The frame's cells of locals and parameters, the variables, the scripts called, the value
    // stack, its size and the highest slot used this run.
    CKLVariant** m_locals = nullptr;
    CKLVariant** m_params = nullptr;
    CKLVariant** m_vars = nullptr;
    CKLScript** m_callees = nullptr;
    CKLVariant* m_stack = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    size_t m_pc = 0;
    size_t m_current = 0;
    size_t m_top = 0;
    unsigned long m_executed = 0;
};
