// The interpreter: one run of a decoded script, either taking every instruction as it stands (a
// run bounded in instructions or followed by a debugger) or on the quick road, which takes fused
// runs of integers, texts and calls in one step.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptBuiltins.h"
#include "KLScriptIntegerLoop.h"
#include "KLScriptIntegerRegion.h"
#include "KLScriptOperators.h"
#include "KLScriptProgram.h"

#include <netsetup/core/CKLVariantOperators.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptDebugger.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>
#include <netsetup/xml-script/IKLScriptExtendIF.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::atomic<unsigned long> g_instructionLimit{0};
// A script doubling a text in a loop would exhaust memory long before any instruction limit ends it.
constexpr int maxTextLength = 16 << 20;
thread_local int t_nesting = 0;

struct NestingGuard {
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
};

typedef std::map<CKLString, CKLVariant> VariableMap;

CKLVariant intValue(int value)
{
    CKLVariant v;
    v.Set(value);
    return v;
}

// The Int 1 that steps add and take away, and the Int -1 that "-x" multiplies by.
const CKLVariant& one()
{
    static const CKLVariant value = intValue(1);
    return value;
}

const CKLVariant& minusOne()
{
    static const CKLVariant value = intValue(-1);
    return value;
}

// The slots and the value stack of one nesting level of one thread, kept from run to run so a
// call allocates nothing once its level has run before.
struct Frame {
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

thread_local Frame t_frames[CKLScript::kMaxNesting];

using V = KLScriptVariantAccess;
using P = KLScriptProgram;
using In = KLScriptProgram::Instruction;
using Kind = KLScriptIntegerKind;
using KLScriptOperators::integerTest;
const auto fusedArithmetic = KLScriptFusedArithmetic;

// An operand of a fused run: a number (an "int") or a variable holding an integer of any kind.
struct IntegerOperand {
    int64_t value;
    _KL_VALUE_TYPE type;
    Kind kind;
};

// The value of an integer expression (its terms in the code's order), when every variable it
// reads holds an integer and no divisor is 0: what the plain instructions would leave, an integer
// of its kind or the Boolean of a comparison. False, having changed nothing, where they must work it.
struct ExpressionValue {
    int64_t value;
    _KL_VALUE_TYPE type;
};

// The same where every variable it reads holds an "int" and every number is one: then so is every
// value it works out.
bool evaluateInts(const P::Term* term, size_t terms, CKLVariant* const* vars, ExpressionValue& out)
{
    int64_t stack[P::kExpressionDepth] = {};
    size_t depth = 0;
    bool compared = false;
    for (const P::Term* end = term + terms; term != end; ++term) {
        switch (term->op) {
        case SC_LOAD: {
            const CKLVariant* held = vars[term->value];
            if (!held || V::type(*held) != KL_VT_INT)
                return false;
            stack[depth++] = V::integer(*held);
            break;
        }
        case SC_PUSH_INT: stack[depth++] = static_cast<int32_t>(term->value); break;
        case SC_PUSH_UINT: return false;
        default: {
            const int64_t r = stack[--depth];
            if (!KLScriptOperators::plainAnswer<int32_t>(term->op, stack[depth - 1], r, stack[depth - 1]))
                return false;
            compared = term->op >= SC_LT && term->op <= SC_NE;
            break;
        }
        }
    }
    out = {stack[0], compared ? KL_VT_BOOLEAN : KL_VT_INT};
    return true;
}

bool evaluate(const P::Term* term, size_t terms, CKLVariant* const* vars, ExpressionValue& out)
{
    if (evaluateInts(term, terms, vars, out))
        return true;
    ExpressionValue stack[P::kExpressionDepth];
    size_t depth = 0;
    for (const P::Term* end = term + terms; term != end; ++term) {
        switch (term->op) {
        case SC_LOAD: {
            const CKLVariant* held = vars[term->value];
            if (!held || !V::isInteger(V::type(*held)))
                return false;
            stack[depth++] = {V::integer64(*held), V::type(*held)};
            break;
        }
        case SC_PUSH_INT: stack[depth++] = {static_cast<int32_t>(term->value), KL_VT_INT}; break;
        case SC_PUSH_UINT: stack[depth++] = {static_cast<int64_t>(term->value), KL_VT_UINT}; break;
        case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: {
            const ExpressionValue r = stack[--depth];
            ExpressionValue& l = stack[depth - 1];
            Kind kind;
            V::integerKind(l.type, kind);
            l = {integerTest(term->op, l.value, kind.normal(r.value), kind.isSigned), KL_VT_BOOLEAN};
            break;
        }
        default: {
            const ExpressionValue r = stack[--depth];
            ExpressionValue& l = stack[depth - 1];
            if (!KLScriptOperators::integerAnswer(term->op, l.type, l.value, r.value, l.value))
                return false;
            l.type = V::answerType(l.type);
            break;
        }
        }
    }
    out = stack[0];
    return true;
}

} // namespace

// One run of a script: its slots, value stack, argument lists and program counter. `plain`
// takes an instruction as it stands; on a quick run each instruction's actions are tried in
// turn (its fused run, then the instruction as a quick run takes it), each either taking it,
// with the run it heads, or leaving it untouched to the next, and the instruction as it stands
// comes last. The slots go with the run.
class KLScriptRun final : private KLScriptLeaves {
public:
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
    bool integerOperand(uint32_t value, bool constant, IntegerOperand& out) const;
    // A variable a quick store may write: an integer of a kind the store keeps.
    CKLVariant* integerTarget(uint32_t name, Kind& kind) const;
    bool leafCall(const In& call, IntegerOperand& out);
    // A host may write through a reference it is given: a parameter reading a caller's text
    // takes a copy of its own first.
    void ownLent(const CKLVariant& argument);
    // After a fused run that stored into `to`: the run goes on past it, the target left on the
    // stack unless a jump that drops it follows.
    void storedRun(const In& in, CKLVariant* to);

    void plain(const In& in);
    void runPlain();
    void runQuick();

    // The plain instructions with more than a line of work.
    void declare(const In& in);
    void jumpIfFalse(const In& in);
    void argument();
    void returnValue();
    void arithmetic(const In& in);
    void assign();
    void step(const In& in);
    void load(const In& in);
    void callThroughList(const In& in);

    // The quick road's actions; each true where it took its instruction.
    // A loop test that heads an integer loop or region: the whole loop in registers.
    bool integerLoop(const In& in);
    bool compareBranch(const In& in);
    bool assignArithmetic(const In& in);
    bool assignCall(const In& in);
    bool stepFused(const In& in);
    bool expression(const In& in);
    bool callOperands(const In& in);
    bool argumentOperand(const In& in);
    bool returnArithmetic(const In& in);
    void callDirect(const In& in);
    bool accumulate(const In& in);
    bool accumulated();
    bool accumulatePiece(const In& in);
    bool appends(const In& in);
    // Adds the variable or constant a piece instruction pushes to `text` as the sum after it would.
    bool appendOperand(CKLString& text, const In& piece);

    CKLScript& m_script;
    const KLScriptProgram& m_program;
    CKLVariant& m_result;
    CKLScriptCollection& m_collection;
    IKLScriptExtendIF* m_extension;
    void* m_user;
    Frame& m_frame;
    const size_t m_names;
    const bool m_debugging;
    const unsigned long m_limit;
    // A quick run takes fused runs in one step; a bounded or followed run takes every
    // instruction on its own, so each one counts and each one stops.
    const bool m_quick;
    const bool m_balanced;
    const In* const m_code;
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

KLScriptRun::KLScriptRun(CKLScript& script, CKLVariant& result, CKLScriptCollection& collection,
                         IKLScriptExtendIF* extension, void* user)
    : m_script(script), m_program(*script.m_program), m_result(result), m_collection(collection),
      m_extension(extension), m_user(user), m_frame(t_frames[t_nesting - 1]), m_names(m_program.names.size()),
      m_debugging(CKLScriptDebugger::m_bDebug), m_limit(g_instructionLimit), m_quick(!m_debugging && !m_limit),
      m_balanced(m_program.balanced), m_code(m_program.code.data()), m_count(m_program.code.size())
{
    if (m_debugging) {
        m_followed = std::make_unique<Followed>();
        m_followed->record = {&script, CKLScriptDebugger::GetFileInfo(script.m_scriptName), nullptr, 0, extension,
                              &m_followed->locals, &m_followed->parameters};
    }
    if (m_frame.cells.size() < 2 * m_names) {
        m_frame.cells.resize(2 * m_names);
        m_frame.slots.resize(3 * m_names);
        m_frame.callees.resize(m_names);
    }
    // The slots are all empty between runs (see the destructor).
    m_locals = m_frame.slots.data();
    m_params = m_locals + m_names;
    m_vars = m_params + m_names;
    m_callees = m_frame.callees.data();
    if (m_program.calls) {
        for (size_t i = 0; i < m_names; ++i)
            m_callees[i] = nullptr;
        m_frame.calleesAt = collection.GetChangeCount();
    }
    m_stack = m_frame.stack.data();
    m_capacity = m_frame.stack.size();
}

KLScriptRun::~KLScriptRun()
{
    // The values of the run's parameters and locals go with it (lent texts stay their owners'), and
    // the slots of their names are left empty for the next run at this level.
    for (CKLVariant* cell : m_frame.borrowed)
        V::forget(*cell);
    m_frame.borrowed.clear();
    auto release = [this](CKLVariant** slots, uint32_t name) {
        if (!slots[name])
            return;
        V::reset(*slots[name]);
        slots[name] = nullptr;
        m_vars[name] = nullptr;
    };
    for (const auto& [type, name] : m_program.params)
        release(m_params, name);
    for (uint32_t name : m_program.declared)
        release(m_locals, name);
    const size_t high = m_top > m_used ? m_top : m_used;
    for (size_t i = 0; i < high; ++i)
        V::reset(m_stack[i]);
    V::reset(m_frame.result);
    while (m_frame.calls.Top())
        m_frame.calls.Pop();
}

void KLScriptRun::raise(EKLScriptException::KL_SCRIPT_ERROR error)
{
    const unsigned char* at = m_current < m_count ? m_script.m_code + m_code[m_current].offset : nullptr;
    throw new EKLScriptException("KLScript", "KLScript", __LINE__, error, m_script.m_scriptName,
                                 m_script.CodePointerToLineNo(at));
}

void KLScriptRun::grow()
{
    std::vector<CKLVariant>& stack = m_frame.stack;
    stack.resize(stack.empty() ? 16 : 2 * stack.size());
    m_stack = stack.data();
    m_capacity = stack.size();
}

void KLScriptRun::push(const CKLVariant& value)
{
    CKLVariant& into = slot();
    V::reset(into);
    into.Copy(value, true);
}

CKLVariant KLScriptRun::pop()
{
    if (m_top == 0)
        raise(EKLScriptException::STACK_ERROR);
    CKLVariant value(m_stack[m_top - 1]);
    --m_top;
    return value;
}

void KLScriptRun::need(size_t n)
{
    if (m_top < n)
        raise(EKLScriptException::STACK_ERROR);
}

CKLVariant* KLScriptRun::cellOf(CKLVariant** slots, uint32_t name, bool local, size_t cell)
{
    CKLVariant*& at = slots[name];
    if (!at) {
        if (m_debugging)
            at = &(local ? m_followed->locals : m_followed->parameters)[m_program.names[name]];
        else
            at = &m_frame.cells[cell];
        CKLVariant* local = m_locals[name];
        m_vars[name] = local ? local : m_params[name];
    }
    return at;
}

CKLScript* KLScriptRun::findCallee(uint32_t name)
{
    if (m_frame.calleesAt != m_collection.GetChangeCount()) {
        for (size_t i = 0; i < m_names; ++i)
            m_callees[i] = nullptr;
        m_frame.calleesAt = m_collection.GetChangeCount();
    }
    CKLScript*& script = m_callees[name];
    if (!script)
        script = m_collection.FindScript(m_program.names[name]);
    return script;
}

const KLScriptProgram* KLScriptRun::leafOf(uint32_t name)
{
    CKLScript* script = callee(name);
    const KLScriptProgram* leaf = script ? script->m_program : nullptr;
    if (!leaf || !leaf->leaf || !script->m_image || !script->m_code || t_nesting >= CKLScript::kMaxNesting)
        return nullptr;
    return leaf;
}

bool KLScriptRun::integerOperand(uint32_t value, bool constant, IntegerOperand& out) const
{
    if (constant) {
        out = {static_cast<int32_t>(value), KL_VT_INT, Kind{}};
        return true;
    }
    const CKLVariant* held = variable(value);
    if (!held || !V::integerKind(V::type(*held), out.kind))
        return false;
    out.value = V::integer64(*held);
    out.type = V::type(*held);
    return true;
}

CKLVariant* KLScriptRun::integerTarget(uint32_t name, Kind& kind) const
{
    CKLVariant* to = variable(name);
    if (!to || !V::keepsKind(V::type(*to)))
        return nullptr;
    V::integerKind(V::type(*to), kind);
    return to;
}

// The value of a fused call of a script that only returns the sum, difference or product of its
// integer parameters, when every argument is an integer: what its run would bind and return.
// Each parameter takes its argument in its own kind; the answer takes the left one's.
bool KLScriptRun::leafCall(const In& call, IntegerOperand& out)
{
    const P::Operand* operands = m_program.callOperands.data() + call.a;
    const size_t n = call.arguments;
    const KLScriptProgram* leaf = leafOf(m_code[call.target].index);
    if (!leaf || n != leaf->params.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (operands[i].kind == P::Operand::NUMBER)
            continue;
        const CKLVariant* held = operands[i].kind == P::Operand::VARIABLE ? variable(operands[i].value) : nullptr;
        if (!held || !V::isInteger(V::type(*held)))
            return false;
    }
    auto side = [&](int at, uint32_t value, IntegerOperand& operand) {
        if (at < 0) {
            operand = {static_cast<int32_t>(value), KL_VT_INT, Kind{}};
            return;
        }
        const P::Operand& from = operands[at];
        const int64_t argument = from.constant() ? static_cast<int32_t>(from.value) : V::integer64(*variable(from.value));
        operand.type = V::answerType(leaf->params[at].first);
        V::integerKind(operand.type, operand.kind);
        operand.value = operand.kind.normal(argument);
    };
    const In& body = leaf->code[0];
    IntegerOperand l, r;
    side(leaf->leafA, body.a, l);
    side(leaf->leafB, body.b, r);
    out = {l.kind.normal(fusedArithmetic(body.fusedOp, l.value, r.value)), l.type, l.kind};
    return true;
}

void KLScriptRun::ownLent(const CKLVariant& argument)
{
    CKLVariant* to = V::reference(argument);
    auto lent = std::find(m_frame.borrowed.begin(), m_frame.borrowed.end(), to);
    if (!to || lent == m_frame.borrowed.end())
        return;
    V::own(*to);
    m_frame.borrowed.erase(lent);
}

void KLScriptRun::storedRun(const In& in, CKLVariant* to)
{
    m_pc = in.next;
    if (m_balanced && in.nextJumps)
        m_top = 0;
    else
        V::setReference(slot(), to);
}

void KLScriptRun::bind(const CKLScriptParams* list, const CKLVariant* args)
{
    if (args && !m_debugging && m_program.distinctParams) {
        // From another script, each parameter of its own name: each cell is made here, fresh.
        for (size_t i = 0; i < m_program.params.size(); ++i) {
            const auto& [type, name] = m_program.params[i];
            const CKLVariant& value = V::target(args[i]);
            CKLVariant* into = &m_frame.cells[m_names + name];
            m_params[name] = into;
            if (!m_locals[name])
                m_vars[name] = into;
            Kind kind;
            if (V::keepsKind(type) && V::isInteger(V::type(value))) {
                V::integerKind(type, kind);
                V::setInteger64(*into, type, kind.normal(V::integer64(value)));
            } else if (m_program.borrows[i] && V::lendable(value)) {
                V::lend(*into, *V::text(value));
                m_frame.borrowed.push_back(into);
            } else {
                into->Convert(type, args[i]);
            }
        }
        return;
    }
    std::optional<CKLScriptParamConstIterator> argument;
    if (list)
        argument.emplace(list->ConstIterator());
    for (size_t i = 0; i < m_program.params.size(); ++i) {
        const auto& [type, name] = m_program.params[i];
        const CKLVariant& value = list ? *argument->Current() : args[i];
        if (list)
            argument->Next();
        bool fresh = !m_params[name];
        CKLVariant* into = cellOf(m_params, name, false, m_names + name);
        // An integer into a new integer parameter is the integer, marked as set.
        Kind kind;
        if (fresh && !m_debugging && V::keepsKind(type) && V::isInteger(V::type(V::target(value)))) {
            V::integerKind(type, kind);
            V::setInteger64(*into, type, kind.normal(V::integer64(V::target(value))));
        } else if (fresh && args && !m_debugging && m_program.borrows[i] && V::lendable(V::target(value))) {
            // A text from a calling script that no code here writes is read where it stands.
            V::lend(*into, *V::text(V::target(value)));
            m_frame.borrowed.push_back(into);
        } else {
            into->Convert(type, value);
        }
    }
}

void KLScriptRun::execute()
{
    try {
        if (m_quick)
            runQuick();
        else
            runPlain();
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

void KLScriptRun::runPlain()
{
    while (m_pc < m_count) {
        m_current = m_pc;
        const In& in = m_code[m_pc++];
        if (m_limit && ++m_executed > m_limit)
            raise(EKLScriptException::UNEXPECTED_ERROR);
        if (m_debugging) {
            m_followed->record.address = m_script.m_code + in.offset;
            CKLScriptDebugger::StepCode(m_followed->record);
        }
        plain(in);
    }
}

void KLScriptRun::runQuick()
{
    while (m_pc < m_count) {
        m_current = m_pc;
        const In& in = m_code[m_pc++];
        uint8_t key = in.action;
        for (;;) {
            bool took = true;
            switch (key) {
            case P::ACTION_COMPARE_BRANCH: took = compareBranch(in); break;
            case P::ACTION_ASSIGN_ARITHMETIC: took = assignArithmetic(in); break;
            case P::ACTION_ASSIGN_CALL: took = assignCall(in); break;
            case P::ACTION_STEP: took = stepFused(in); break;
            case P::ACTION_EXPRESSION: took = expression(in); break;
            case P::ACTION_CALL_OPERANDS: took = callOperands(in); break;
            case P::ACTION_ARGUMENT: took = argumentOperand(in); break;
            case P::ACTION_RETURN_ARITHMETIC: took = returnArithmetic(in); break;
            case P::ACTION_JUMP:
                m_pc = in.target;
                if (m_balanced)
                    m_top = 0;
                break;
            // A direct call's start and arguments leave its arguments on the stack for the call.
            case P::ACTION_NOTHING: break;
            case P::ACTION_ARGUMENT_STAYS: need(1); break;
            case P::ACTION_CALL_DIRECT: callDirect(in); break;
            case P::ACTION_ACCUMULATE:
                if (!accumulate(in)) {
                    key = in.op;
                    continue;
                }
                break;
            case P::ACTION_ACCUMULATE_PIECE: took = accumulatePiece(in); break;
            case P::ACTION_APPENDS:
                if (!appends(in)) {
                    key = in.then;
                    continue;
                }
                break;
            case P::ACTION_ACCUMULATED:
                if (!accumulated()) {
                    key = in.op;
                    continue;
                }
                break;
            // The instructions a quick run takes as they stand most, without a second dispatch.
            case SC_LOAD: load(in); break;
            case SC_ASSIGN: assign(); break;
            case SC_JUMP_IF_FALSE: jumpIfFalse(in); break;
            case SC_RETURN_VALUE: returnValue(); break;
            case SC_PUSH_INT: V::setInteger(slot(), static_cast<int32_t>(in.pattern)); break;
            case SC_PUSH_STRING: V::setText(slot(), m_program.texts[in.index]); break;
            default: plain(in); break;
            }
            if (took)
                break;
            key = in.quickOp;
        }
    }
}

void KLScriptRun::plain(const In& in)
{
    CKLVariant* const stack = m_stack;
    switch (in.op) {
    case SC_DECLARE: declare(in); break;
    case SC_JUMP:
        m_pc = in.index;
        if (m_balanced)
            m_top = 0;
        break;
    case SC_JUMP_IF_FALSE: jumpIfFalse(in); break;
    case SC_CALL_BEGIN: m_frame.calls.Push(); break;
    case SC_ARGUMENT: argument(); break;
    case SC_RETURN_VALUE: returnValue(); break;
    case SC_FINISH: m_pc = m_count; break;
    case SC_MUL: case SC_DIV: case SC_MOD: case SC_ADD: case SC_SUB: case SC_BIT_AND: case SC_BIT_XOR: case SC_BIT_OR:
    case SC_SHL: case SC_SHR:
        arithmetic(in);
        break;
    case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: {
        need(2);
        const bool holds = KLScriptOperators::test(in.op, stack[m_top - 2], stack[m_top - 1]);
        --m_top;
        V::setBoolean(stack[m_top - 1], holds);
        break;
    }
    case SC_ASSIGN: assign(); break;
    case SC_POSITIVE: need(1); break;
    case SC_NEGATE:
        need(1);
        KLScriptOperators::binaryInPlace(SC_MUL, stack[m_top - 1], minusOne());
        break;
    case SC_COMPLEMENT: {
        need(1);
        CKLVariant value = ~stack[m_top - 1];
        V::take(stack[m_top - 1], value);
        break;
    }
    case SC_BANG:
        // "!" negates the operand's truth value.
        need(1);
        V::setBoolean(stack[m_top - 1], !stack[m_top - 1].ToBoolean(false));
        break;
    case SC_POST_INC: case SC_POST_DEC: case SC_PRE_INC: case SC_PRE_DEC: step(in); break;
    case SC_PUSH_INT: V::setInteger(slot(), static_cast<int32_t>(in.pattern)); break;
    case SC_PUSH_UINT: {
        CKLVariant value;
        value.Set(static_cast<unsigned int>(in.pattern));
        push(value);
        break;
    }
    case SC_PUSH_DOUBLE: {
        CKLVariant value;
        value.Set(in.real);
        push(value);
        break;
    }
    case SC_PUSH_STRING: V::setText(slot(), m_program.texts[in.index]); break;
    case SC_PUSH_TRUE: case SC_PUSH_FALSE: V::setBoolean(slot(), in.op == SC_PUSH_TRUE); break;
    case SC_PUSH_NULL: V::reset(slot()); break;
    case SC_LOAD: load(in); break;
    case SC_CALL: callThroughList(in); break;
    default: raise(EKLScriptException::UNEXPECTED_ERROR);
    }
}

void KLScriptRun::declare(const In& in)
{
    CKLVariant* local = cellOf(m_locals, in.index, true, in.index);
    _KL_VALUE_TYPE type = static_cast<_KL_VALUE_TYPE>(in.type);
    // An object variable holds no object until one is assigned; its tag alone would be followed.
    if (type == KL_VT_OBJECTIF)
        local->SetEmpty();
    else
        local->AllocValue(type);
}

void KLScriptRun::jumpIfFalse(const In& in)
{
    need(1);
    const CKLVariant& condition = m_stack[m_top - 1];
    const bool holds = V::type(condition) == KL_VT_BOOLEAN ? V::boolean(condition) : condition.ToBoolean(false);
    --m_top;
    if (!holds)
        m_pc = in.index;
    if (m_balanced)
        m_top = 0;
}

void KLScriptRun::argument()
{
    CKLScriptParams* list = m_frame.calls.Top();
    if (!list)
        raise(EKLScriptException::PARAMS_STACK_ERROR);
    need(1);
    *list->Add() = m_stack[m_top - 1];
    --m_top;
}

void KLScriptRun::returnValue()
{
    need(1);
    CKLVariant& value = m_stack[--m_top];
    const CKLVariant& held = V::target(value);
    if (V::assignsAsIs(value))
        V::takeAssigned(m_result, value);
    else if (&held != &value && V::isInteger(V::type(held)))
        // A variable's integer is copied as assigning it copies it, in its answer kind.
        V::setInteger64(m_result, V::answerType(V::type(held)), V::integer64(held));
    else
        m_result.Assign(value);
    m_pc = m_count;
}

void KLScriptRun::arithmetic(const In& in)
{
    CKLVariant* const stack = m_stack;
    need(2);
    if (in.op == SC_ADD && !m_debugging && m_pc < m_count && m_code[m_pc].op == SC_ASSIGN && m_top >= 3
        && (!m_limit || m_executed < m_limit)) {
        // "s = s + x" on a text appends in place; the answer is the one a new text would give.
        CKLVariant* to = V::reference(stack[m_top - 3]);
        if (to && to == V::reference(stack[m_top - 2]) && V::type(*to) == KL_VT_STRING
            && V::text(*to)->GetCharSize() == 1 && !V::text(*to)->HasNulByte()) {
            CKLString& text = *V::text(*to);
            CKLString tail = stack[m_top - 1].ToString(nullptr);
            const char* more = tail;
            size_t length = strnlen(more, static_cast<size_t>(tail.GetLength()));
            if (length > static_cast<size_t>(maxTextLength - text.GetLength()))
                raise(EKLScriptException::UNEXPECTED_ERROR);
            if (length > 0) {
                text.Append(more, static_cast<int>(length));
                to->SetModify(true);
            }
            m_top -= 2;
            ++m_pc;
            ++m_executed;
            return;
        }
    }
    KLScriptOperators::binaryInPlace(in.op, stack[m_top - 2], stack[m_top - 1]);
    --m_top;
    if (in.op == SC_ADD && V::type(stack[m_top - 1]) == KL_VT_STRING
        && V::text(stack[m_top - 1])->GetLength() > maxTextLength)
        raise(EKLScriptException::UNEXPECTED_ERROR);
}

void KLScriptRun::assign()
{
    CKLVariant* const stack = m_stack;
    need(2);
    CKLVariant* to = V::reference(stack[m_top - 2]);
    const CKLVariant& from = V::target(stack[m_top - 1]);
    Kind kind;
    if (to && V::keepsKind(V::type(*to)) && V::isInteger(V::type(from))) {
        V::integerKind(V::type(*to), kind);
        V::storeInteger64(*to, kind.normal(V::integer64(from)));
        --m_top;
        return;
    }
    if (to && V::type(*to) == KL_VT_STRING && V::plainText(from) && V::text(from)->GetCharset() != KL_CHARSET_UNKNOWN) {
        // A text into a text variable is stored as it is, marked only where it differs.
        if (&from == &stack[m_top - 1])
            V::storeText(*to, stack[m_top - 1]);
        else
            to->Set(*V::text(from));
        --m_top;
        return;
    }
    CKLVariant value = pop();
    CKLVariant& target = stack[m_top - 1];
    CKLVariant converted;
    converted.Convert(target.GetRealValueType(), value);
    target.Assign(converted);
}

void KLScriptRun::step(const In& in)
{
    CKLVariant* const stack = m_stack;
    need(1);
    const bool post = in.op == SC_POST_INC || in.op == SC_POST_DEC;
    const bool up = in.op == SC_POST_INC || in.op == SC_PRE_INC;
    CKLVariant* to = V::reference(stack[m_top - 1]);
    if (to && V::keepsKind(V::type(*to))) {
        Kind kind;
        V::integerKind(V::type(*to), kind);
        const int64_t before = V::integer64(*to);
        V::storeInteger64(*to, kind.normal(fusedArithmetic(SC_ADD, before, up ? 1 : -1)));
        if (post)
            V::setInteger64(stack[m_top - 1], V::type(*to), before);
        return;
    }
    CKLVariant a = pop();
    CKLVariant after = up ? a + one() : a - one();
    if (post) {
        CKLVariant before;
        before.Assign(a);
        a.Assign(after);
        push(before);
    } else {
        a.Assign(after);
        push(a);
    }
}

void KLScriptRun::load(const In& in)
{
    if (CKLVariant* held = variable(in.index)) {
        V::setReference(slot(), held);
        return;
    }
    IKLVariantObjectIF* object = m_extension ? m_extension->GetExtendValue(m_program.names[in.index]) : nullptr;
    if (!object)
        raise(EKLScriptException::NO_VARIABLE_ERROR);
    CKLVariant reference;
    reference.Set(object);
    push(reference);
}

void KLScriptRun::callThroughList(const In& in)
{
    const CKLString& name = m_program.names[in.index];
    CKLScriptParams* list = m_frame.calls.Top();
    if (!list)
        raise(EKLScriptException::PARAMS_STACK_ERROR);
    if (!m_program.builtins[in.index] || !m_script.execBasicFunction(name, *list, m_script.m_code + in.offset)) {
        if (CKLScript* script = callee(in.index))
            script->ExecScript(*list, m_collection, m_extension, m_user);
        else if (!m_extension || !m_extension->ExecExtendFunction(name, *list, nullptr, m_user))
            raise(EKLScriptException::NO_FUNCTION_ERROR);
    }
    push(*list->GetReturn());
    m_frame.calls.Pop();
}

// ---- the quick road

bool KLScriptRun::integerLoop(const In& in)
{
    if (in.loop && KLScriptRunIntegerLoop(m_program.loops[in.loop - 1], m_vars, *this)) {
        m_pc = m_program.loops[in.loop - 1].exit;
        m_top = 0;
        return true;
    }
    size_t at;
    if (in.region && KLScriptRunIntegerRegion(m_program.regions[in.region - 1], m_vars, at)) {
        m_pc = at;
        m_top = 0;
        return true;
    }
    return false;
}

bool KLScriptRun::compareBranch(const In& in)
{
    if ((in.loop || in.region) && integerLoop(in))
        return true;
    // Two "int"s, the most common test, compare without their kinds looked up.
    const CKLVariant* a = variable(in.a);
    const CKLVariant* b = in.bConstant ? nullptr : variable(in.b);
    if (a && V::type(*a) == KL_VT_INT && (in.bConstant || (b && V::type(*b) == KL_VT_INT))) {
        int64_t holds = 0;
        KLScriptOperators::plainAnswer<int32_t>(in.fusedOp, V::integer(*a), b ? V::integer(*b) : static_cast<int32_t>(in.b),
                                               holds);
        m_pc = holds ? in.next : in.elseNext;
        if (m_balanced)
            m_top = 0;
        return true;
    }
    IntegerOperand l, r;
    if (!integerOperand(in.a, false, l) || !integerOperand(in.b, in.bConstant, r))
        return false;
    m_pc = integerTest(in.fusedOp, l.value, l.kind.normal(r.value), l.kind.isSigned) ? in.next : in.elseNext;
    if (m_balanced)
        m_top = 0;
    return true;
}

bool KLScriptRun::assignArithmetic(const In& in)
{
    Kind kind;
    IntegerOperand l, r;
    CKLVariant* to = integerTarget(in.index, kind);
    if (!to || !integerOperand(in.a, in.aConstant, l) || !integerOperand(in.b, in.bConstant, r))
        return false;
    V::storeInteger64(*to, kind.normal(l.kind.normal(fusedArithmetic(in.fusedOp, l.value, r.value))));
    storedRun(in, to);
    return true;
}

bool KLScriptRun::assignCall(const In& in)
{
    // LOAD, the call's value pushed, ASSIGN of an integer into an integer.
    Kind kind;
    IntegerOperand l;
    const In& call = m_code[m_pc];
    if (!leafOf(m_code[call.target].index))
        return false;
    CKLVariant* to = integerTarget(in.index, kind);
    if (!to || !leafCall(call, l))
        return false;
    V::storeInteger64(*to, kind.normal(l.value));
    storedRun(in, to);
    return true;
}

bool KLScriptRun::stepFused(const In& in)
{
    Kind kind;
    CKLVariant* to = integerTarget(in.index, kind);
    if (!to)
        return false;
    const int64_t before = V::integer64(*to);
    const bool up = in.fusedOp == SC_POST_INC || in.fusedOp == SC_PRE_INC;
    const int64_t after = kind.normal(fusedArithmetic(SC_ADD, before, up ? 1 : -1));
    V::storeInteger64(*to, after);
    m_pc = in.next;
    if (!(m_balanced && in.nextJumps)) {
        if (in.fusedOp == SC_POST_INC || in.fusedOp == SC_POST_DEC)
            V::setInteger64(slot(), V::type(*to), before);
        else
            V::setReference(slot(), to);
        return true;
    }
    m_top = 0;
    // A loop's step and its test in one go; a test it cannot take is left to its own actions.
    if (in.stepTests) {
        const In& test = m_code[m_pc];
        IntegerOperand l, r;
        if (test.a == in.index)
            l = {after, V::type(*to), kind};
        else if (!integerOperand(test.a, false, l))
            return true;
        if (integerOperand(test.b, test.bConstant, r))
            m_pc = integerTest(test.fusedOp, l.value, l.kind.normal(r.value), l.kind.isSigned) ? test.next
                                                                                            : test.elseNext;
    }
    return true;
}

bool KLScriptRun::expression(const In& in)
{
    if (in.fuse == P::FUSE_TEST_EXPRESSION && integerLoop(in))
        return true;
    ExpressionValue value;
    if (!evaluate(m_program.terms.data() + in.expression, in.expressionTerms, m_vars, value))
        return false;
    switch (in.fuse) {
    case P::FUSE_TEST_EXPRESSION:
        m_pc = value.value ? in.next : in.elseNext;
        if (m_balanced)
            m_top = 0;
        return true;
    case P::FUSE_PUSH_EXPRESSION:
        if (value.type == KL_VT_BOOLEAN)
            V::setBoolean(slot(), value.value != 0);
        else
            V::setInteger64(slot(), value.type, value.value);
        m_pc = in.next;
        return true;
    default: {
        // Into an integer variable as its kind reads the value, or into a Boolean as its truth.
        Kind kind;
        CKLVariant* to = variable(in.index);
        if (!to)
            return false;
        if (V::type(*to) == KL_VT_BOOLEAN)
            V::storeBoolean(*to, value.value != 0);
        else if (integerTarget(in.index, kind))
            V::storeInteger64(*to, kind.normal(value.value));
        else
            return false;
        storedRun(in, to);
        return true;
    }
    }
}

bool KLScriptRun::callOperands(const In& in)
{
    const P::Operand* operands = m_program.callOperands.data() + in.a;
    const size_t n = in.arguments;
    const uint32_t name = m_code[in.target].index;
    const KLScriptBuiltin* builtin = m_program.builtins[name];
    IntegerOperand answer;
    if (!builtin && leafOf(name) && leafCall(in, answer)) {
        CKLVariant value;
        V::setInteger64(value, answer.type, answer.value);
        V::reset(m_frame.result);
        m_frame.result.Assign(value);
        V::take(slot(), m_frame.result);
        m_pc = in.target + 1;
        return true;
    }
    // A variable that is none here (a host value), or a host function, is the plain instructions'.
    for (size_t i = 0; i < n; ++i)
        if (operands[i].kind == P::Operand::VARIABLE && !variable(operands[i].value))
            return false;
    CKLScript* script = builtin ? nullptr : callee(name);
    if (!builtin && !script)
        return false;
    // The arguments as their code would leave them (a built-in reads a variable where it stands).
    const size_t base = m_top;
    CKLVariant* args[kKLScriptBuiltinArguments];
    for (size_t i = 0; i < n; ++i) {
        const P::Operand& operand = operands[i];
        CKLVariant* cell = operand.kind == P::Operand::VARIABLE ? variable(operand.value) : nullptr;
        if (builtin && cell) {
            if (i < kKLScriptBuiltinArguments)
                args[i] = cell;
            continue;
        }
        CKLVariant& into = slot();
        if (builtin && i < kKLScriptBuiltinArguments)
            args[i] = &into;
        switch (operand.kind) {
        case P::Operand::VARIABLE: V::setReference(into, cell); break;
        case P::Operand::NUMBER: V::setInteger(into, static_cast<int32_t>(operand.value)); break;
        case P::Operand::TEXT: V::setText(into, m_program.texts[operand.value]); break;
        default: {
            ExpressionValue value;
            if (!evaluate(m_program.terms.data() + operand.value, operand.terms, m_vars, value)) {
                m_top = base;
                return false;
            }
            if (value.type == KL_VT_BOOLEAN)
                V::setBoolean(into, value.value != 0);
            else
                V::setInteger64(into, value.type, value.value);
            break;
        }
        }
    }
    m_current = in.target;
    if (builtin)
        m_script.callBuiltin(*builtin, args, static_cast<int>(n), m_frame.result, m_script.m_code + m_code[in.target].offset);
    else
        script->call(nullptr, m_stack + base, static_cast<int>(n), m_frame.result, m_collection, m_extension, m_user);
    m_top = base;
    V::take(slot(), m_frame.result);
    m_pc = in.target + 1;
    return true;
}

bool KLScriptRun::argumentOperand(const In& in)
{
    // The argument as LOAD or PUSH_INT leaves it, on the stack where it stays or into the list.
    CKLVariant* from = in.aConstant ? nullptr : variable(in.a);
    if (!in.aConstant && !from)
        return false;
    CKLVariant* into = in.direct ? &slot() : m_frame.calls.Top() ? m_frame.calls.Top()->Add() : nullptr;
    if (!into)
        return false;
    if (from)
        V::setReference(*into, from);
    else
        V::setInteger(*into, static_cast<int32_t>(in.a));
    m_pc += 1;
    return true;
}

bool KLScriptRun::returnArithmetic(const In& in)
{
    IntegerOperand l, r;
    if (!integerOperand(in.a, in.aConstant, l) || !integerOperand(in.b, in.bConstant, r))
        return false;
    V::setInteger64(m_result, V::answerType(l.type), l.kind.normal(fusedArithmetic(in.fusedOp, l.value, r.value)));
    m_pc = m_count;
    return true;
}

void KLScriptRun::callDirect(const In& in)
{
    // A built-in or a script takes the arguments from the stack; a host, a list as before.
    CKLVariant* const stack = m_stack;
    const size_t n = in.arguments;
    need(n);
    if (const KLScriptBuiltin* builtin = m_program.builtins[in.index]) {
        CKLVariant* args[kKLScriptBuiltinArguments];
        for (size_t i = 0; i < n && i < kKLScriptBuiltinArguments; ++i)
            args[i] = &stack[m_top - n + i];
        m_script.callBuiltin(*builtin, args, static_cast<int>(n), m_frame.result, m_script.m_code + in.offset);
        m_top -= n;
        V::take(slot(), m_frame.result);
        return;
    }
    if (CKLScript* script = callee(in.index)) {
        script->call(nullptr, stack + (m_top - n), static_cast<int>(n), m_frame.result, m_collection,
                     m_extension, m_user);
        m_top -= n;
        V::take(slot(), m_frame.result);
        return;
    }
    CKLScriptParams* list = m_frame.calls.Push();
    for (size_t i = m_top - n; i < m_top; ++i) {
        ownLent(stack[i]);
        *list->Add() = stack[i];
    }
    m_top -= n;
    if (!m_extension || !m_extension->ExecExtendFunction(m_program.names[in.index], *list, nullptr, m_user))
        raise(EKLScriptException::NO_FUNCTION_ERROR);
    push(*list->GetReturn());
    m_frame.calls.Pop();
}

bool KLScriptRun::accumulate(const In& in)
{
    // The text built so far is the variable's own: the piece goes onto its end.
    need(2);
    CKLVariant* const stack = m_stack;
    CKLVariant* to = V::reference(stack[m_top - 2]);
    if (!to || to != variable(in.index) || V::type(*to) != KL_VT_STRING || V::text(*to)->GetCharSize() != 1
        || V::text(*to)->HasNulByte())
        return false;
    CKLString& text = *V::text(*to);
    const int before = text.GetLength();
    KLScriptOperators::appendPiece(text, stack[m_top - 1]);
    if (text.GetLength() > maxTextLength)
        raise(EKLScriptException::UNEXPECTED_ERROR);
    if (text.GetLength() != before)
        to->SetModify(true);
    --m_top;
    return true;
}

bool KLScriptRun::accumulatePiece(const In& in)
{
    // This variable or constant is the piece the sum after it adds to the variable's text on the
    // stack: it goes onto the text's end without being pushed.
    const In& sum = m_code[m_pc];
    CKLVariant* to = m_top ? V::reference(m_stack[m_top - 1]) : nullptr;
    if (!to || to != variable(sum.index) || V::type(*to) != KL_VT_STRING || V::charSize(*V::text(*to)) != 1
        || !V::noNul(*V::text(*to)))
        return false;
    CKLString& text = *V::text(*to);
    const int before = V::length(text);
    if (!appendOperand(text, in))
        return false;
    m_current = m_pc++;
    if (V::length(text) > maxTextLength)
        raise(EKLScriptException::UNEXPECTED_ERROR);
    if (V::length(text) != before)
        to->SetModify(true);
    return true;
}

bool KLScriptRun::appendOperand(CKLString& text, const In& piece)
{
    if (piece.op == SC_LOAD) {
        const CKLVariant* held = variable(piece.index);
        if (!held)
            return false;
        KLScriptOperators::appendPiece(text, *held);
    } else if (piece.op == SC_PUSH_STRING) {
        const CKLString& constant = m_program.texts[piece.index];
        text.Append(V::bytes(constant), V::length(constant));
    } else {
        CKLVariant number;
        V::setInteger(number, static_cast<int32_t>(piece.pattern));
        KLScriptOperators::appendPiece(text, number);
    }
    return true;
}

bool KLScriptRun::appends(const In& in)
{
    // "s = s + a + b ...", each piece a variable or a constant: all of them onto the variable's
    // text in one step, as the sums one by one would add them.
    CKLVariant* to = variable(in.index);
    if (!to || V::type(*to) != KL_VT_STRING || V::charSize(*V::text(*to)) != 1 || !V::noNul(*V::text(*to)))
        return false;
    const size_t head = m_pc - 1;
    for (uint32_t i = 0; i < in.appends; ++i) {
        const In& piece = m_code[head + 2 + 2 * i];
        if (piece.op == SC_LOAD && !variable(piece.index))
            return false;
    }
    CKLString& text = *V::text(*to);
    const int before = V::length(text);
    for (uint32_t i = 0; i < in.appends; ++i) {
        appendOperand(text, m_code[head + 2 + 2 * i]);
        if (V::length(text) > maxTextLength) {
            m_current = head + 3 + 2 * i;
            raise(EKLScriptException::UNEXPECTED_ERROR);
        }
    }
    if (V::length(text) != before)
        to->SetModify(true);
    storedRun(in, to);
    return true;
}

bool KLScriptRun::accumulated()
{
    // The sums built the text in place: storing it into itself changes nothing.
    need(2);
    CKLVariant* to = V::reference(m_stack[m_top - 2]);
    if (!to || to != V::reference(m_stack[m_top - 1]) || V::type(*to) != KL_VT_STRING)
        return false;
    --m_top;
    return true;
}

void CKLScript::SetInstructionLimit(unsigned long limit) { g_instructionLimit = limit; }

void CKLScript::ExecScript(CKLScriptParams& params, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                           void* user)
{
    call(&params, nullptr, params.GetCount(), *params.GetReturn(), collection, extension, user);
}

void CKLScript::call(const CKLScriptParams* list, const CKLVariant* args, int argCount, CKLVariant& result,
                     CKLScriptCollection& collection, IKLScriptExtendIF* extension, void* user)
{
    if (!m_image || !m_code || !m_program)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::NO_CODE, m_scriptName, 0);
    if (t_nesting >= kMaxNesting)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::STACK_ERROR, m_scriptName,
                                     0);
    NestingGuard guard;
    KLScriptVariantAccess::reset(result);
    if (static_cast<size_t>(argCount) != m_program->params.size())
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, 0);
    KLScriptRun run(*this, result, collection, extension, user);
    run.bind(list, args);
    run.execute();
}
