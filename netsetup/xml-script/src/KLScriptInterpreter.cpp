// The interpreter: one run of a decoded script, either taking every instruction as it stands (a
// run bounded in instructions or followed by a debugger) or on the quick road, which takes fused
// runs of integers, texts and calls in one step.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptBuiltins.h"
#include "KLScriptOperators.h"
#include "KLScriptRun.h"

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

// 0 means no limit. It is shared by all threads, and a run settles when it is constructed whether
// it is limited.
std::atomic<unsigned long> g_instructionLimit{0};
constexpr int maxTextLength = kKLScriptMaxTextLength;
// How many script runs are active on this thread, one inside the other.
thread_local int t_nesting = 0;

// Raises the level for as long as a run lives. It must be made before the KLScriptRun, which picks
// its frame by the level, and so it is also destroyed after it, even when an exception passes
// through.
struct NestingGuard {
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
};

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

// One frame for each nesting level of a thread: the run at level 1 uses t_frames[0]. Frames
// outlive their runs, so their storage is used again, and a nested run never disturbs its caller's
// cells or stack.
thread_local KLScriptFrame t_frames[CKLScript::kMaxNesting];

using V = KLScriptVariantAccess;
using P = KLScriptProgram;
using In = KLScriptProgram::Instruction;
using Kind = KLScriptIntegerKind;
using IntegerOperand = KLScriptIntegerOperand;
using KLScriptOperators::integerTest;
const auto fusedArithmetic = KLScriptFusedArithmetic;

} // namespace

// Needs a level of at least 1 and a script with a decoded program, both of which CKLScript::call
// sees to. The quick road is chosen only when neither a debugger nor a limit has to follow single
// instructions.
KLScriptRun::KLScriptRun(CKLScript& script, CKLVariant& result, CKLScriptCollection& collection,
                         IKLScriptExtendIF* extension, void* user)
    : m_script(script), m_program(*script.m_program), m_result(result), m_collection(collection),
      m_extension(extension), m_user(user), m_frame(t_frames[t_nesting - 1]), m_names(m_program.names.size()),
      m_debugging(CKLScriptDebugger::m_bDebug), m_limit(g_instructionLimit), m_quick(!m_debugging && !m_limit),
      m_balanced(m_program.balanced), m_code(m_program.code.data()), m_count(m_program.code.size())
{
    // Under a debugger the variables live in collections keyed by name, which the record hands
    // over, instead of in the frame's cells.
    if (m_debugging) {
        m_followed = std::make_unique<Followed>();
        m_followed->record = {&script, CKLScriptDebugger::GetFileInfo(script.m_scriptName), nullptr, 0, extension,
                              &m_followed->locals, &m_followed->parameters};
    }
    // Cells hold the locals and then the parameters; slots hold pointers to locals, to parameters
    // and to the variable each name means now. With 10 names, name 3 has its local in cell 3 and
    // its parameter in cell 13, and its slots are 3, 13 and 23. The frame only grows, so a smaller
    // script reuses it.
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
    // The entries may come from another script that ran at this level, where the same number stood
    // for another name, so they are emptied before use.
    if (m_program.calls) {
        for (size_t i = 0; i < m_names; ++i)
            m_callees[i] = nullptr;
        m_frame.calleesAt = collection.GetChangeCount();
    }
    m_stack = m_frame.stack.data();
    m_capacity = m_frame.stack.size();
}

// Also runs when the script ends by an exception, so nothing here may count on the run having
// finished. Borrowed cells are forgotten first, so that the resets after that do not free a text
// that belongs to the caller.
KLScriptRun::~KLScriptRun()
{
    // The values of the run's parameters and locals go with it (lent texts stay their owners'), and
    // the slots of their names are left empty for the next run at this level.
    for (CKLVariant* cell : m_frame.borrowed)
        V::forget(*cell);
    m_frame.borrowed.clear();
    // A name listed twice finds its slot empty the second time and is passed over, as is a
    // declaration that was never reached.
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
    // Jumps set m_top back to 0 without clearing the entries above it, so m_top alone would not
    // show how far values may still stand.
    const size_t high = m_top > m_used ? m_top : m_used;
    for (size_t i = 0; i < high; ++i)
        V::reset(m_stack[i]);
    V::reset(m_frame.result);
    // An exception in the middle of a call leaves its parameter list open; it is closed here so
    // that the next run at this level starts with none.
    while (m_frame.calls.Top())
        m_frame.calls.Pop();
}

// Does not return: callers go on to use what they have just checked. The line comes from
// m_current, the instruction being taken, or from a null address when that lies past the end.
void KLScriptRun::raise(EKLScriptException::KL_SCRIPT_ERROR error)
{
    const unsigned char* at = m_current < m_count ? m_script.m_code + m_code[m_current].offset : nullptr;
    throw new EKLScriptException("KLScript", "KLScript", __LINE__, error, m_script.m_scriptName,
                                 m_script.CodePointerToLineNo(at));
}

// Goes from 16 entries to 32, 64 and so on. The entries may move, so m_stack is set again, and a
// pointer or reference into the stack from before this call must not be used after it.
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

// Gives back a copy. The entry keeps its old value until it is written again or the run ends.
CKLVariant KLScriptRun::pop()
{
    if (m_top == 0)
        raise(EKLScriptException::STACK_ERROR);
    CKLVariant value(m_stack[m_top - 1]);
    --m_top;
    return value;
}

// Must come before entries below the top are read: m_top is unsigned, so m_top - 2 on a shorter
// stack would wrap to a huge index.
void KLScriptRun::need(size_t n)
{
    if (m_top < n)
        raise(EKLScriptException::STACK_ERROR);
}

// Makes the variable on first use and returns the same cell after that. Whenever one is made,
// m_vars is worked out again, with a local hiding a parameter of the same name.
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

// Found scripts are remembered until the collection's change count moves, when all are dropped
// since the pointers may no longer hold. Null means "not known yet", so a name that was not found
// is looked up again each time.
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
    // The same conditions that CKLScript::call checks. Where one fails, the ordinary call is taken
    // and raises its own error.
    if (!leaf || !leaf->leaf || !script->m_image || !script->m_code || t_nesting >= CKLScript::kMaxNesting)
        return nullptr;
    return leaf;
}

// A constant is its 32-bit pattern read as a signed Int. On false `out` may be partly filled and
// must not be used.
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

// Stricter than for an operand: the variable must be of a kind a store keeps, as the result is
// written back into it.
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
    // A wrong number of arguments is left to the ordinary call, which raises PARAMS_COUNT_ERROR.
    if (!leaf || n != leaf->params.size())
        return false;
    // All arguments are checked before any is used, even one the sum does not need, because a full
    // call would bind it as well.
    for (size_t i = 0; i < n; ++i) {
        if (operands[i].kind == P::Operand::NUMBER)
            continue;
        const CKLVariant* held = operands[i].kind == P::Operand::VARIABLE ? variable(operands[i].value) : nullptr;
        if (!held || !V::isInteger(V::type(*held)))
            return false;
    }
    // A negative position means a number written in the callee's own code; otherwise it is the
    // index of a parameter, whose argument is cut to the parameter's kind before the arithmetic.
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
    // For a script returning a - b with Int parameters, a call with 3 and 5 gives l = 3 and r = 5,
    // and so -2 in a's kind.
    out = {l.kind.normal(fusedArithmetic(body.fusedOp, l.value, r.value)), l.type, l.kind};
    return true;
}

// Gives a parameter that only borrows its text a text of its own. It is then struck off the
// borrowed list, so that the destructor resets it like any other value instead of merely
// forgetting it.
void KLScriptRun::ownLent(const CKLVariant& argument)
{
    CKLVariant* to = V::reference(argument);
    auto lent = std::find(m_frame.borrowed.begin(), m_frame.borrowed.end(), to);
    if (!to || lent == m_frame.borrowed.end())
        return;
    V::own(*to);
    m_frame.borrowed.erase(lent);
}

// Ends a fused store as the single instructions would: a reference to the variable stays on the
// stack as the value of the assignment, unless the next thing is a jump that would drop it anyway.
void KLScriptRun::storedRun(const In& in, CKLVariant* to)
{
    m_pc = in.next;
    if (m_balanced && in.nextJumps)
        m_top = 0;
    else
        V::setReference(slot(), to);
}

// Takes the arguments from `list` when there is one and otherwise from `args`. The number of
// arguments must already match the parameters, as nothing here checks it.
void KLScriptRun::bind(const CKLScriptParams* list, const CKLVariant* args)
{
    // With distinct names no parameter can meet a cell made by an earlier one, so the cells are
    // filled without asking cellOf.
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
                // The argument is cut to the parameter's kind, not the other way round, so the
                // parameter keeps its declared type.
                V::integerKind(type, kind);
                V::setInteger64(*into, type, kind.normal(V::integer64(value)));
            } else if (m_program.borrows[i] && V::lendable(value)) {
                // The parameter now points at the caller's text, which has to stay in place until
                // this run ends. The entry in `borrowed` is what keeps the destructor from freeing
                // it.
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
        // Asked before cellOf, which fills the slot. A repeated parameter name is not fresh: its
        // value is converted into the cell the earlier one made, so the last argument counts.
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

// Whatever a run throws leaves here as an EKLScriptException. One that already is goes on
// unchanged after the debugger has heard of it; other failures become UNEXPECTED_ERROR at the
// current instruction.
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
        // The old exception is released before raise throws a new one, since nobody holds the
        // pointer afterwards.
        e->Destroy();
        raise(EKLScriptException::UNEXPECTED_ERROR);
    } catch (...) {
        raise(EKLScriptException::UNEXPECTED_ERROR);
    }
}

void KLScriptRun::runPlain()
{
    while (m_pc < m_count) {
        // m_current stays on this instruction for error lines, while m_pc already points to the
        // next, so a jump just overwrites m_pc and arithmetic can look ahead.
        m_current = m_pc;
        const In& in = m_code[m_pc++];
        // With a limit of 100, 100 instructions run and the 101st raises before it has any effect.
        if (m_limit && ++m_executed > m_limit)
            raise(EKLScriptException::UNEXPECTED_ERROR);
        if (m_debugging) {
            m_followed->record.address = m_script.m_code + in.offset;
            // Called before the instruction is taken, so the debugger sees the variables as they
            // were before it.
            CKLScriptDebugger::StepCode(m_followed->record);
        }
        plain(in);
    }
}

// Takes one instruction with m_pc already past it. The local `stack` goes stale if the stack
// grows, so cases that add an entry go through slot() or push() instead.
void KLScriptRun::plain(const In& in)
{
    CKLVariant* const stack = m_stack;
    switch (in.op) {
    case SC_DECLARE: declare(in); break;
    case SC_JUMP:
        m_pc = in.index;
        // In a balanced program no value is needed across a jump, so whatever a statement left is
        // dropped here.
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
    // Both sides are already on the stack, so SC_AND and SC_OR do not skip the right one. The
    // answer replaces the left operand.
    case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: {
        need(2);
        const bool holds = KLScriptOperators::test(in.op, stack[m_top - 2], stack[m_top - 1]);
        --m_top;
        V::setBoolean(stack[m_top - 1], holds);
        break;
    }
    case SC_ASSIGN: assign(); break;
    // "+x" only checks that there is an operand and leaves it as it is.
    case SC_POSITIVE: need(1); break;
    case SC_NEGATE:
        need(1);
        // Multiplying by the Int -1 gives "-x" the same result type as any other product.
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

// A declaration met again, as in a loop body, finds the same cell and sets its type anew.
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

// A value that is no boolean is read as one, with false as the fallback. When the condition holds,
// m_pc already points to the next instruction and nothing has to be set.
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

// The argument goes to the innermost open call. In f(g(1)) the 1 joins g's list; g's call then
// closes that list and pushes its answer, which the next SC_ARGUMENT adds to f's.
void KLScriptRun::argument()
{
    CKLScriptParams* list = m_frame.calls.Top();
    if (!list)
        raise(EKLScriptException::PARAMS_STACK_ERROR);
    need(1);
    *list->Add() = m_stack[m_top - 1];
    --m_top;
}

// The entry may only refer to a variable that goes away with this run, so the result must get the
// value itself. The value is still readable after m_top is lowered, as nothing is pushed in
// between.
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
    // Moving past the last instruction ends the run, whatever code follows the return.
    m_pc = m_count;
}

void KLScriptRun::arithmetic(const In& in)
{
    CKLVariant* const stack = m_stack;
    need(2);
    // The shortcut takes two instructions at once: the target, the left side and the right side
    // must all be on the stack, and the limit must leave room for the assignment too. Otherwise
    // the assignment is taken by itself and raises there.
    if (in.op == SC_ADD && !m_debugging && m_pc < m_count && m_code[m_pc].op == SC_ASSIGN && m_top >= 3
        && (!m_limit || m_executed < m_limit)) {
        // "s = s + x" on a text appends in place; the answer is the one a new text would give.
        CKLVariant* to = V::reference(stack[m_top - 3]);
        // Target and left side must refer to the same variable, and its text must have one-byte
        // characters and no NUL byte; other cases are joined the general way below.
        if (to && to == V::reference(stack[m_top - 2]) && V::type(*to) == KL_VT_STRING
            && V::text(*to)->GetCharSize() == 1 && !V::text(*to)->HasNulByte()) {
            CKLString& text = *V::text(*to);
            // A text of its own, so that s = s + s does not read from the text it is growing: "ab"
            // gives the tail "ab" and then "abab".
            CKLString tail = stack[m_top - 1].ToString(nullptr);
            const char* more = tail;
            size_t length = strnlen(more, static_cast<size_t>(tail.GetLength()));
            // Checked before anything is appended, so a sum that would be too long leaves the
            // variable as it was.
            if (length > static_cast<size_t>(maxTextLength - text.GetLength()))
                raise(EKLScriptException::UNEXPECTED_ERROR);
            // Appending nothing does not mark the variable as changed.
            if (length > 0) {
                text.Append(more, static_cast<int>(length));
                to->SetModify(true);
            }
            // Both operands go and the target's reference stays, just as assign would leave it;
            // the skipped SC_ASSIGN is still counted.
            m_top -= 2;
            ++m_pc;
            ++m_executed;
            return;
        }
    }
    KLScriptOperators::binaryInPlace(in.op, stack[m_top - 2], stack[m_top - 1]);
    --m_top;
    // The limit is checked once the new text exists, but before a following assignment could store
    // it.
    if (in.op == SC_ADD && V::type(stack[m_top - 1]) == KL_VT_STRING
        && V::text(stack[m_top - 1])->GetLength() > maxTextLength)
        raise(EKLScriptException::UNEXPECTED_ERROR);
}

// Below the value lies a reference to the target, and it stays as the result of the expression. In
// a = b = 1 the inner assignment leaves b's reference, which the outer one follows to read 1.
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
    // All other types: the value is converted to the type the target holds now, so an assignment
    // here does not change a variable's type to that of the value.
    CKLVariant value = pop();
    CKLVariant& target = stack[m_top - 1];
    CKLVariant converted;
    converted.Convert(target.GetRealValueType(), value);
    target.Assign(converted);
}

// With an Int i of 5, i++ stores 6 and leaves the number 5, while ++i stores 6 and leaves the
// reference to i.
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
        // Replaces the reference on the stack by the old number; the variable itself already has
        // the new one.
        if (post)
            V::setInteger64(stack[m_top - 1], V::type(*to), before);
        return;
    }
    CKLVariant a = pop();
    CKLVariant after = up ? a + one() : a - one();
    if (post) {
        CKLVariant before;
        // Must be copied before a.Assign, which writes through to the variable that `a` refers to.
        before.Assign(a);
        a.Assign(after);
        push(before);
    } else {
        a.Assign(after);
        push(a);
    }
}

// Pushes a reference and not a copy, so that a later assignment or step can write to the variable.
// The script's own variables hide an object of the same name from the extension.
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

// Built-in functions come first, then scripts of the collection, then the extension. A built-in
// that does not take the call lets the search go on.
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
    // Copied to the stack before the list is closed, because the return value belongs to the list.
    push(*list->GetReturn());
    m_frame.calls.Pop();
}

// 0 lifts the limit. Runs already on the quick road are not affected, as they made that choice
// when they were constructed.
void CKLScript::SetInstructionLimit(unsigned long limit) { g_instructionLimit = limit; }

// The return value is written straight into the list, and the arguments are bound from it.
void CKLScript::ExecScript(CKLScriptParams& params, CKLScriptCollection& collection, IKLScriptExtendIF* extension,
                           void* user)
{
    call(&params, nullptr, params.GetCount(), *params.GetReturn(), collection, extension, user);
}

// Exactly one of `list` and `args` is used. The result is emptied before the arguments are read,
// so it must not be one of them; a script without code or one nested too deeply throws before that
// and leaves it alone.
void CKLScript::call(const CKLScriptParams* list, const CKLVariant* args, int argCount, CKLVariant& result,
                     CKLScriptCollection& collection, IKLScriptExtendIF* extension, void* user)
{
    if (!m_image || !m_code || !m_program)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::NO_CODE, m_scriptName, 0);
    // Keeps the frame index in range: the deepest run allowed is at level kMaxNesting and uses the
    // last entry of t_frames.
    if (t_nesting >= kMaxNesting)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::STACK_ERROR, m_scriptName,
                                     0);
    // From here on each way out, exceptions included, lowers the level again.
    NestingGuard guard;
    KLScriptVariantAccess::reset(result);
    if (static_cast<size_t>(argCount) != m_program->params.size())
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, 0);
    // Destroyed before the guard, so the frame is cleaned up while its level is still taken.
    KLScriptRun run(*this, result, collection, extension, user);
    run.bind(list, args);
    run.execute();
}
