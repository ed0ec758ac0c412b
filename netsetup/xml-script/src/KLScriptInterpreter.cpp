// The interpreter: one run of a decoded script, its quick paths for plain integers, texts and calls.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptBuiltins.h"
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
#include <optional>
#include <utility>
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

// The Int -1 that "-x" multiplies by.
const CKLVariant& minusOne()
{
    static const CKLVariant value = [] {
        CKLVariant v;
        v.Set(-1);
        return v;
    }();
    return value;
}

} // namespace

namespace {

// The slots and the value stack of one nesting level of one thread, kept from run to run so a
// call allocates nothing once its level has run before.
struct Frame {
    std::vector<CKLVariant> cells;
    std::vector<CKLVariant*> locals;
    std::vector<CKLVariant*> params;
    // A name's local, or else its parameter: what a name stands for.
    std::vector<CKLVariant*> vars;
    std::vector<CKLVariant> stack;
    // The return value of a direct call made at this level.
    CKLVariant result;
    // Argument lists of calls through lists, under construction.
    CKLScriptParamsStack calls;
    size_t used = 0;
    // Parameter cells reading a caller's text (see KLScriptProgram::borrows).
    std::vector<CKLVariant*> borrowed;
    // Scripts found by name in this run, while the collection's change count stays.
    std::vector<CKLScript*> callees;
    unsigned long long calleesAt = 0;
};

thread_local Frame t_frames[CKLScript::kMaxNesting];

using Kind = KLScriptIntegerKind;
using KLScriptOperators::integerTest;

// The sum, difference or product of two integers, wrapping; the caller cuts it to its kind.
int64_t fusedArithmetic(uint8_t op, int64_t l, int64_t r)
{
    uint64_t ul = static_cast<uint64_t>(l), ur = static_cast<uint64_t>(r);
    return static_cast<int64_t>(op == SC_ADD ? ul + ur : op == SC_SUB ? ul - ur : ul * ur);
}

// One sum of an integer loop with the kinds of its registers: the answer takes its left
// operand's kind, and the store cuts it to the target's.
// A frameless call in a loop is the same sum with its operands first read into the kinds of the
// callee's parameters (`intoA`, `intoB`).
struct LoopStep {
    uint8_t op, to, a, b;
    Kind intoA, intoB, left, target;
    // How the answer is cut: not at all (64-bit kinds), as an "int" both ways, or by every kind.
    enum Cut : uint8_t { NONE, INT, KINDS } cut;
};

bool sameKind(Kind x, Kind y) { return x.shift == y.shift && x.isSigned == y.isSigned; }

// `a` and `b` are the kinds the registers hold.
LoopStep::Cut cutOf(const LoopStep& step, Kind a, Kind b)
{
    const bool reads = (sameKind(step.intoA, a) || step.intoA.shift == 0) && (sameKind(step.intoB, b) || step.intoB.shift == 0);
    if (!reads)
        return LoopStep::KINDS;
    if (step.left.shift == 0 && step.target.shift == 0)
        return LoopStep::NONE;
    const Kind plain;
    if (sameKind(step.left, plain) && sameKind(step.target, plain))
        return LoopStep::INT;
    return LoopStep::KINDS;
}

// The loop's test: the left register against the right one read into the left one's kind, which
// is cut each time only where the two kinds differ (`cutRight`); unsigned kinds compare with their
// top bit turned over.
struct LoopTest {
    uint8_t a, b;
    Kind kind;
    bool cutRight;
    uint64_t flip;
};

template <LoopStep::Cut C>
inline int64_t cut(const LoopStep& step, int64_t value)
{
    if constexpr (C == LoopStep::NONE)
        return value;
    else if constexpr (C == LoopStep::INT)
        return static_cast<int32_t>(value);
    else
        return step.target.normal(step.left.normal(value));
}

template <LoopStep::Cut C>
inline int64_t operandA(const LoopStep& step, int64_t value)
{
    if constexpr (C == LoopStep::KINDS)
        return step.intoA.normal(value);
    else
        return value;
}

template <LoopStep::Cut C>
inline int64_t operandB(const LoopStep& step, int64_t value)
{
    if constexpr (C == LoopStep::KINDS)
        return step.intoB.normal(value);
    else
        return value;
}

// Goes round an integer loop until its test fails; the registers whose value some step changed.
// A body of one or two steps is laid out one after another with each step's cut known here;
// longer ones cut each answer by the kinds.
template <class Compare, LoopStep::Cut... Cuts>
uint32_t spinLoop(const LoopStep* steps, size_t count, const LoopTest& loopTest, int64_t* r, Compare compare)
{
    constexpr size_t fixed = sizeof...(Cuts);
    // The steps are copied where no store to a register can reach them, so that their fields
    // stay in the processor's registers rather than being read again after every store.
    LoopStep local[fixed > 0 ? fixed : 1];
    if constexpr (fixed > 0) {
        (void)count;
        for (size_t k = 0; k < fixed; ++k)
            local[k] = steps[k];
    }
    const LoopTest t = loopTest;
    uint32_t changed = 0;
    auto take = [&]<LoopStep::Cut C>(const LoopStep& step) {
        const int64_t value =
            cut<C>(step, fusedArithmetic(step.op, operandA<C>(step, r[step.a]), operandB<C>(step, r[step.b])));
        changed |= static_cast<uint32_t>(value != r[step.to]) << step.to;
        r[step.to] = value;
    };
    auto holds = [&] {
        const int64_t right = t.cutRight ? t.kind.normal(r[t.b]) : r[t.b];
        return compare(static_cast<int64_t>(static_cast<uint64_t>(r[t.a]) ^ t.flip),
                       static_cast<int64_t>(static_cast<uint64_t>(right) ^ t.flip));
    };
    while (holds()) {
        if constexpr (fixed > 0) {
            [&]<size_t... K>(std::index_sequence<K...>) {
                (take.template operator()<Cuts>(local[K]), ...);
            }(std::make_index_sequence<fixed>());
        } else {
            for (size_t k = 0; k < count; ++k)
                take.template operator()<LoopStep::KINDS>(steps[k]);
        }
    }
    return changed;
}

template <class Compare, LoopStep::Cut... Known>
uint32_t spinLoopCut(const LoopStep* steps, size_t count, const LoopTest& t, int64_t* r, Compare compare)
{
    constexpr size_t known = sizeof...(Known);
    if constexpr (known < 2) {
        if (count <= 2 && known < count) {
            switch (steps[known].cut) {
            case LoopStep::NONE: return spinLoopCut<Compare, Known..., LoopStep::NONE>(steps, count, t, r, compare);
            case LoopStep::INT: return spinLoopCut<Compare, Known..., LoopStep::INT>(steps, count, t, r, compare);
            default: return spinLoopCut<Compare, Known..., LoopStep::KINDS>(steps, count, t, r, compare);
            }
        }
    }
    if constexpr (known == 0)
        return spinLoop<Compare>(steps, count, t, r, compare);
    else
        return spinLoop<Compare, Known...>(steps, count, t, r, compare);
}

// Runs an integer loop to its end when every variable it names holds an integer of a kind a
// store keeps and every script it calls needs no frame, leaving each variable as the runs one by
// one would (marked changed when a store changed it); false, having touched nothing, where the
// runs must take it. `leafOf` gives the program of the script a name calls when it is such a one.
template <class LeafOf>
bool runIntegerLoop(const KLScriptProgram::IntegerLoop& loop, CKLVariant* const* vars, const LeafOf& leafOf)
{
    using V = KLScriptVariantAccess;
    using P = KLScriptProgram;
    CKLVariant* cells[P::kLoopNames];
    // The loop's variables, its numbers, then the numbers of the scripts it calls.
    constexpr size_t calleeNumbers = P::kLoopNames + P::kLoopNumbers;
    int64_t r[calleeNumbers + 2 * P::kLoopSteps];
    Kind kinds[calleeNumbers + 2 * P::kLoopSteps];
    const size_t n = loop.names.size();
    for (size_t k = 0; k < n; ++k) {
        CKLVariant* cell = vars[loop.names[k]];
        if (!cell || !V::keepsKind(V::type(*cell)))
            return false;
        for (size_t j = 0; j < k; ++j)
            if (cells[j] == cell)
                return false;
        cells[k] = cell;
        V::integerKind(V::type(*cell), kinds[k]);
        r[k] = V::integer64(*cell);
    }
    for (size_t k = 0; k < loop.numbers.size(); ++k) {
        r[P::kLoopNames + k] = loop.numbers[k];
        kinds[P::kLoopNames + k] = Kind{};
    }
    LoopStep steps[P::kLoopSteps];
    const size_t count = loop.steps.size();
    for (size_t k = 0; k < count; ++k) {
        const P::IntegerLoop::Step& step = loop.steps[k];
        LoopStep& into = steps[k];
        if (step.op) {
            into = {step.op, step.to, step.a, step.b, kinds[step.a], kinds[step.b], kinds[step.a], kinds[step.to], {}};
        } else {
            // The callee's sum of its parameters or numbers, each parameter its argument's register.
            const KLScriptProgram* leaf = leafOf(step.callee);
            if (!leaf || leaf->params.size() != step.argumentCount)
                return false;
            const P::Instruction& body = leaf->code[0];
            auto side = [&](int parameter, uint32_t value, uint8_t& reg, Kind& kind) {
                if (parameter < 0) {
                    reg = static_cast<uint8_t>(calleeNumbers + 2 * k + (&reg == &into.b));
                    r[reg] = static_cast<int32_t>(value);
                    kinds[reg] = Kind{};
                    kind = Kind{};
                    return;
                }
                reg = step.arguments[parameter];
                V::integerKind(V::answerType(leaf->params[parameter].first), kind);
            };
            into.op = body.fusedOp;
            into.to = step.to;
            side(leaf->leafA, body.a, into.a, into.intoA);
            side(leaf->leafB, body.b, into.b, into.intoB);
            into.left = into.intoA;
            into.target = kinds[step.to];
        }
        into.cut = cutOf(into, kinds[into.a], kinds[into.b]);
    }
    LoopTest t{loop.testA, loop.testB, kinds[loop.testA], false, 0};
    t.flip = t.kind.isSigned ? 0 : uint64_t{1} << 63;
    // A number never changes: it is read into the test's kind once.
    if (loop.testB >= P::kLoopNames)
        r[loop.testB] = t.kind.normal(r[loop.testB]);
    else
        t.cutRight = kinds[loop.testB].shift != t.kind.shift || kinds[loop.testB].isSigned != t.kind.isSigned;
    uint32_t changed;
    auto spin = [&](auto compare) { return spinLoopCut<decltype(compare)>(steps, count, t, r, compare); };
    switch (loop.test) {
    case SC_LT: changed = spin([](int64_t l, int64_t h) { return l < h; }); break;
    case SC_GT: changed = spin([](int64_t l, int64_t h) { return l > h; }); break;
    case SC_LE: changed = spin([](int64_t l, int64_t h) { return l <= h; }); break;
    case SC_GE: changed = spin([](int64_t l, int64_t h) { return l >= h; }); break;
    case SC_EQ: changed = spin([](int64_t l, int64_t h) { return l == h; }); break;
    default: changed = spin([](int64_t l, int64_t h) { return l != h; }); break;
    }
    for (size_t k = 0; k < n; ++k)
        if (changed >> k & 1)
            V::storeChangedInteger64(*cells[k], r[k]);
    return true;
}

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

bool evaluate(const KLScriptProgram::Term* term, size_t terms, CKLVariant* const* vars, ExpressionValue& out)
{
    using V = KLScriptVariantAccess;
    ExpressionValue stack[KLScriptProgram::kExpressionDepth];
    size_t depth = 0;
    for (const KLScriptProgram::Term* end = term + terms; term != end; ++term) {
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

// The fused integer runs and the jumps between them, taken in a loop of their own with its state
// in registers, so a loop's test, body and step go round without the interpreter's dispatch.
// Each run does what its handler in the interpreter does and then takes the jumps that follow it
// at once, except that a value a balanced program would drop at such a jump is not pushed at
// all. Stops before the first instruction it cannot take, with the program counter and stack top
// there. `leafCall` answers a fused call whose script needs no frame, or says it cannot;
// `append` takes "s = s + a + b ..." on a text in place, or says it cannot.
template <class LeafCall, class LeafOf, class Append>
void quickRuns(const KLScriptProgram& program, Frame& frame, size_t& pcAt, size_t& topAt, const LeafCall& leafCall,
               const LeafOf& leafOf, const Append& append)
{
    const KLScriptProgram::Instruction* code = program.code.data();
    const size_t count = program.code.size();
    const bool balanced = program.balanced;
    using V = KLScriptVariantAccess;
    using P = KLScriptProgram;
    CKLVariant* const* vars = frame.vars.data();
    auto integer = [&](uint32_t value, bool constant, IntegerOperand& out) {
        if (constant) {
            out = {static_cast<int32_t>(value), KL_VT_INT, Kind{}};
            return true;
        }
        const CKLVariant* held = vars[value];
        if (!held || !V::integerKind(V::type(*held), out.kind))
            return false;
        out.value = V::integer64(*held);
        out.type = V::type(*held);
        return true;
    };
    // A variable a quick store may write: an integer of a kind the store keeps.
    auto target = [&](uint32_t name, Kind& kind) -> CKLVariant* {
        CKLVariant* to = vars[name];
        if (!to || !V::keepsKind(V::type(*to)))
            return nullptr;
        V::integerKind(V::type(*to), kind);
        return to;
    };
    size_t pc = pcAt, top = topAt;
    auto slot = [&]() -> CKLVariant& {
        std::vector<CKLVariant>& stack = frame.stack;
        if (top == stack.size())
            stack.resize(stack.empty() ? 16 : 2 * stack.size());
        if (top >= frame.used)
            frame.used = top + 1;
        return stack[top++];
    };
    while (pc < count) {
        const P::Instruction& in = code[pc];
        IntegerOperand l, r;
        Kind kind;
        if (in.pieces) {
            if (CKLVariant* to = append(pc)) {
                pc = in.next;
                if (balanced && in.nextJumps)
                    top = 0;
                else
                    V::setReference(slot(), to);
                continue;
            }
        }
        if (in.fuse == P::FUSE_COMPARE_BRANCH) {
            if (in.loop && runIntegerLoop(program.loops[in.loop - 1], vars, leafOf)) {
                pc = program.loops[in.loop - 1].exit;
                top = 0;
                continue;
            }
            if (!integer(in.a, false, l) || !integer(in.b, in.bConstant, r))
                break;
            pc = integerTest(in.fusedOp, l.value, l.kind.normal(r.value), l.kind.isSigned) ? in.next : in.elseNext;
            if (balanced)
                top = 0;
        } else if (in.fuse == P::FUSE_ASSIGN_ARITHMETIC) {
            CKLVariant* to = target(in.index, kind);
            if (!to || !integer(in.a, in.aConstant, l) || !integer(in.b, in.bConstant, r))
                break;
            V::storeInteger64(*to, kind.normal(l.kind.normal(fusedArithmetic(in.fusedOp, l.value, r.value))));
            pc = in.next;
            if (balanced && in.nextJumps)
                top = 0;
            else
                V::setReference(slot(), to);
        } else if (in.fuse == P::FUSE_ASSIGN_CALL) {
            // LOAD, the call's value pushed, ASSIGN of an integer into an integer.
            CKLVariant* to = target(in.index, kind);
            if (!to || !leafCall(code[pc + 1], l))
                break;
            V::storeInteger64(*to, kind.normal(l.value));
            pc = in.next;
            if (balanced && in.nextJumps)
                top = 0;
            else
                V::setReference(slot(), to);
        } else if (in.fuse == P::FUSE_ASSIGN_EXPRESSION || in.fuse == P::FUSE_TEST_EXPRESSION
                   || in.fuse == P::FUSE_PUSH_EXPRESSION) {
            ExpressionValue value;
            if (!evaluate(program.terms.data() + in.expression, in.expressionTerms, vars, value))
                break;
            if (in.fuse == P::FUSE_TEST_EXPRESSION) {
                pc = value.value ? in.next : in.elseNext;
                if (balanced)
                    top = 0;
                continue;
            }
            if (in.fuse == P::FUSE_PUSH_EXPRESSION) {
                if (value.type == KL_VT_BOOLEAN)
                    V::setBoolean(slot(), value.value != 0);
                else
                    V::setInteger64(slot(), value.type, value.value);
                pc = in.next;
                continue;
            }
            // Into an integer variable as its kind reads the value, or into a Boolean as its truth.
            CKLVariant* to = vars[in.index];
            if (!to)
                break;
            if (V::type(*to) == KL_VT_BOOLEAN)
                V::storeBoolean(*to, value.value != 0);
            else if (target(in.index, kind))
                V::storeInteger64(*to, kind.normal(value.value));
            else
                break;
            pc = in.next;
            if (balanced && in.nextJumps)
                top = 0;
            else
                V::setReference(slot(), to);
        } else if (in.fuse == P::FUSE_STEP) {
            CKLVariant* to = target(in.index, kind);
            if (!to)
                break;
            const int64_t before = V::integer64(*to);
            const bool up = in.fusedOp == SC_POST_INC || in.fusedOp == SC_PRE_INC;
            const int64_t after = kind.normal(fusedArithmetic(SC_ADD, before, up ? 1 : -1));
            V::storeInteger64(*to, after);
            pc = in.next;
            if (balanced && in.nextJumps) {
                top = 0;
                // A loop's step and its test in one go; a test it cannot take stops the loop there.
                if (in.stepTests) {
                    const P::Instruction& next = code[pc];
                    if (next.a == in.index)
                        l = {after, V::type(*to), kind};
                    else if (!integer(next.a, false, l))
                        continue;
                    if (integer(next.b, next.bConstant, r))
                        pc = integerTest(next.fusedOp, l.value, l.kind.normal(r.value), l.kind.isSigned) ? next.next
                                                                                                        : next.elseNext;
                }
            } else if (in.fusedOp == SC_POST_INC || in.fusedOp == SC_POST_DEC)
                V::setInteger64(slot(), V::type(*to), before);
            else
                V::setReference(slot(), to);
        } else if (in.op == SC_JUMP) {
            pc = in.target;
            if (balanced)
                top = 0;
        } else {
            break;
        }
    }
    pcAt = pc;
    topAt = top;
}
} // namespace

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
    run(list, args, argCount, result, collection, extension, user);
}

void CKLScript::run(const CKLScriptParams* list, const CKLVariant* args, int argCount, CKLVariant& result,
                    CKLScriptCollection& collection, IKLScriptExtendIF* extension, void* user)
{
    using V = KLScriptVariantAccess;
    const KLScriptProgram& program = *m_program;
    result.Clear();
    int paramCount = GetParameterCount();
    if (paramCount != argCount)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, 0);

    // A debugger sees the variables as maps by name; otherwise they live in the level's slots.
    // (Made only for a debugger: a call builds and drops nothing else it does not use.)
    std::optional<VariableMap> locals, parameters;
    bool debugging = CKLScriptDebugger::IsDebug();
    if (debugging) {
        locals.emplace();
        parameters.emplace();
    }
    Frame& frame = t_frames[t_nesting - 1];
    size_t names = program.names.size();
    if (frame.cells.size() < 2 * names)
        frame.cells.resize(2 * names);
    frame.locals.assign(names, nullptr);
    frame.params.assign(names, nullptr);
    frame.vars.assign(names, nullptr);
    std::vector<CKLVariant>& stack = frame.stack;
    size_t top = 0;
    struct Release {
        Frame& frame;
        size_t names;
        size_t& top;
        ~Release()
        {
            // Texts held by the level's slots go with the run; lent ones stay their owners'.
            for (CKLVariant* cell : frame.borrowed)
                V::forget(*cell);
            frame.borrowed.clear();
            for (size_t i = 0; i < names; ++i) {
                V::reset(frame.cells[i]);
                V::reset(frame.cells[names + i]);
            }
            size_t high = top > frame.used ? top : frame.used;
            for (size_t i = 0; i < high; ++i)
                V::reset(frame.stack[i]);
            frame.used = 0;
            V::reset(frame.result);
            while (frame.calls.Top())
                frame.calls.Pop();
        }
    } release{frame, names, top};
    auto slotOf = [&](std::vector<CKLVariant*>& slots, size_t index, std::optional<VariableMap>& map, size_t cell) {
        CKLVariant*& slot = slots[index];
        if (!slot) {
            slot = debugging ? &(*map)[program.names[index]] : &frame.cells[cell];
            CKLVariant* local = frame.locals[index];
            frame.vars[index] = local ? local : frame.params[index];
        }
        return slot;
    };

    std::optional<CKLScriptParamConstIterator> argument;
    if (list)
        argument.emplace(list->ConstIterator());
    for (int i = 0; i < paramCount; ++i) {
        const auto& [type, name] = program.params[i];
        const CKLVariant& value = list ? *argument->Current() : args[i];
        if (list)
            argument->Next();
        bool fresh = !frame.params[name];
        CKLVariant* into = slotOf(frame.params, name, parameters, names + name);
        // An integer into a new integer parameter is the integer, marked as set.
        Kind kind;
        if (fresh && !debugging && V::keepsKind(type) && V::isInteger(V::type(V::target(value)))) {
            V::integerKind(type, kind);
            V::setInteger64(*into, type, kind.normal(V::integer64(V::target(value))));
        } else if (fresh && args && !debugging && program.borrows[i] && V::lendable(V::target(value))) {
            // A text from a calling script that no code here writes is read where it stands.
            V::lend(*into, *V::text(V::target(value)));
            frame.borrowed.push_back(into);
        } else {
            into->Convert(type, value);
        }
    }

    KLSCRDBG_DEBUG_INFO debug{this, nullptr, nullptr, 0, extension, debugging ? &*locals : nullptr,
                              debugging ? &*parameters : nullptr};
    if (debugging)
        debug.fileInfo = CKLScriptDebugger::GetFileInfo(m_scriptName);

    CKLScriptParamsStack& calls = frame.calls;
    const KLScriptProgram::Instruction* code = program.code.data();
    const size_t count = program.code.size();
    const bool balanced = program.balanced;
    size_t pc = 0;
    size_t current = 0;
    unsigned long limit = g_instructionLimit;
    unsigned long executed = 0;

    auto raise = [&](EKLScriptException::KL_SCRIPT_ERROR error) {
        const unsigned char* at = current < count ? m_code + code[current].offset : nullptr;
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, error, m_scriptName, CodePointerToLineNo(at));
    };
    auto slot = [&]() -> CKLVariant& {
        if (top == stack.size())
            stack.resize(stack.empty() ? 16 : 2 * stack.size());
        if (top >= frame.used)
            frame.used = top + 1;
        return stack[top++];
    };
    // Pushes a copy of `value`, as copying it into a fresh variant would.
    auto push = [&](const CKLVariant& value) {
        CKLVariant& into = slot();
        V::reset(into);
        into.Copy(value, true);
    };
    auto pop = [&]() {
        if (top == 0)
            raise(EKLScriptException::STACK_ERROR);
        CKLVariant value(stack[top - 1]);
        --top;
        return value;
    };
    auto need = [&](size_t n) {
        if (top < n)
            raise(EKLScriptException::STACK_ERROR);
    };
    auto one = [] {
        CKLVariant value;
        value.Set(1);
        return value;
    };
    // A host may write through a reference it is given: a parameter reading a caller's text
    // takes a copy of its own first.
    auto ownLent = [&](const CKLVariant& argument) {
        CKLVariant* to = V::reference(argument);
        auto lent = std::find(frame.borrowed.begin(), frame.borrowed.end(), to);
        if (!to || lent == frame.borrowed.end())
            return;
        V::own(*to);
        frame.borrowed.erase(lent);
    };
    if (program.calls) {
        frame.callees.assign(names, nullptr);
        frame.calleesAt = collection.GetChangeCount();
    }
    // The script a name calls, looked up once while the collection stays as it is.
    auto callee = [&](uint32_t index) {
        if (frame.calleesAt != collection.GetChangeCount()) {
            frame.callees.assign(names, nullptr);
            frame.calleesAt = collection.GetChangeCount();
        }
        CKLScript*& script = frame.callees[index];
        if (!script)
            script = collection.FindScript(program.names[index]);
        return script;
    };

    // A quick run takes fused runs in one step; a bounded or followed run takes every
    // instruction on its own, so each one counts and each one stops.
    const bool quick = !debugging && !limit;
    auto variable = [&](uint32_t name) { return frame.vars[name]; };
    // The integer an operand of a fused run stands for; false where the plain instructions
    // must decide (no such variable here, or no integer in it).
    auto integerOperand = [&](uint32_t value, bool constant, IntegerOperand& out) {
        if (constant) {
            out = {static_cast<int32_t>(value), KL_VT_INT, Kind{}};
            return true;
        }
        CKLVariant* held = variable(value);
        if (!held || !V::integerKind(V::type(*held), out.kind))
            return false;
        out.value = V::integer64(*held);
        out.type = V::type(*held);
        return true;
    };

    // The value of a fused call of a script that only returns the sum, difference or product of
    // its integer parameters, when every argument is an integer: what its run would bind and
    // return. Each parameter takes its argument in its own kind; the answer takes the left one's.
    // The program of the script a name calls when it needs no frame and may be called here.
    auto leafOf = [&](uint32_t name) -> const KLScriptProgram* {
        CKLScript* script = callee(name);
        const KLScriptProgram* leaf = script ? script->m_program : nullptr;
        if (!leaf || !leaf->leaf || !script->m_image || !script->m_code || t_nesting >= kMaxNesting)
            return nullptr;
        return leaf;
    };
    auto leafCall = [&](const KLScriptProgram::Instruction& call, IntegerOperand& out) {
        const KLScriptProgram::Operand* operands = program.callOperands.data() + call.a;
        const size_t n = call.arguments;
        const KLScriptProgram* leaf = leafOf(code[call.target].index);
        if (!leaf || n != leaf->params.size())
            return false;
        for (size_t i = 0; i < n; ++i) {
            const CKLVariant* held = operands[i].constant ? nullptr : variable(operands[i].value);
            if (!operands[i].constant && (!held || !V::isInteger(V::type(*held))))
                return false;
        }
        auto side = [&](int at, uint32_t value, IntegerOperand& operand) {
            if (at < 0) {
                operand = {static_cast<int32_t>(value), KL_VT_INT, Kind{}};
                return;
            }
            const KLScriptProgram::Operand& from = operands[at];
            const int64_t argument = from.constant ? static_cast<int32_t>(from.value) : V::integer64(*variable(from.value));
            operand.type = V::answerType(leaf->params[at].first);
            V::integerKind(operand.type, operand.kind);
            operand.value = operand.kind.normal(argument);
        };
        const KLScriptProgram::Instruction& body = leaf->code[0];
        IntegerOperand l, r;
        side(leaf->leafA, body.a, l);
        side(leaf->leafB, body.b, r);
        out = {l.kind.normal(fusedArithmetic(body.fusedOp, l.value, r.value)), l.type, l.kind};
        return true;
    };

    // "s = s + a + b ...", each operand a variable other than `s` or a constant, on a text of
    // one-byte characters free of NUL bytes: the operands go onto its end in place, each up to
    // its first NUL as a new text would cut it, which is the new text the sums would give.
    // The text appended to, whose reference the store leaves; null where the plain instructions
    // must take it.
    auto appendInPlace = [&](size_t at) -> CKLVariant* {
        const KLScriptProgram::Instruction& head = code[at];
        CKLVariant* to = variable(head.index);
        if (!to || V::type(*to) != KL_VT_STRING)
            return nullptr;
        CKLString& text = *V::text(*to);
        if (text.GetCharSize() != 1 || text.HasNulByte())
            return nullptr;
        // An operand's bytes up to its first NUL; a number's text is made in `scratch`.
        struct Piece {
            const char* bytes;
            size_t length;
        };
        auto pieceAt = [&](size_t i, std::optional<CKLString>& scratch, Piece& out) {
            const KLScriptProgram::Instruction& piece = code[at + 2 + 2 * i];
            const CKLString* from = nullptr;
            bool known = false;
            if (piece.op == SC_PUSH_STRING) {
                // Constants are one-byte texts, cut at their first NUL when they were decoded.
                from = &program.texts[piece.index];
                known = true;
            } else if (piece.op == SC_PUSH_INT) {
                scratch.emplace().Int32ToString(static_cast<int32_t>(piece.pattern));
                from = &*scratch;
            } else {
                CKLVariant* held = variable(piece.index);
                if (!held || held == to || V::type(*held) > KL_VT_XMLDOCUMENT)
                    return false;
                if (V::type(*held) == KL_VT_STRING) {
                    CKLString* heldText = V::text(*held);
                    known = heldText->GetCharSize() == 1 && !heldText->HasNulByte();
                    from = heldText;
                } else {
                    scratch.emplace(held->ToString(nullptr));
                    from = &*scratch;
                }
            }
            const char* bytes = *from;
            const size_t length = static_cast<size_t>(from->GetLength());
            // A text of one-byte characters known to hold no NUL is its whole length.
            out = {bytes, known ? length : strnlen(bytes, length)};
            return true;
        };
        const size_t n = head.pieces;
        // The whole length is checked before the text changes: a sum too long leaves it as it was.
        // The first operand is found once; any after it are found again to be appended.
        std::optional<CKLString> firstScratch;
        Piece first;
        size_t total = 0;
        for (size_t i = 0; i < n; ++i) {
            std::optional<CKLString> scratch;
            Piece piece;
            if (!(i == 0 ? pieceAt(0, firstScratch, first) : pieceAt(i, scratch, piece)))
                return nullptr;
            total += i == 0 ? first.length : piece.length;
            if (total > static_cast<size_t>(maxTextLength) - static_cast<size_t>(text.GetLength())) {
                current = at + 3 + 2 * i;
                raise(EKLScriptException::UNEXPECTED_ERROR);
            }
        }
        text.Append(first.bytes, static_cast<int>(first.length));
        for (size_t i = 1; i < n; ++i) {
            std::optional<CKLString> scratch;
            Piece piece;
            pieceAt(i, scratch, piece);
            text.Append(piece.bytes, static_cast<int>(piece.length));
        }
        if (total > 0)
            to->SetModify(true);
        return to;
    };

    try {
        while (pc < count) {
            current = pc;
            const KLScriptProgram::Instruction& in = code[pc++];
            if (limit && ++executed > limit)
                raise(EKLScriptException::UNEXPECTED_ERROR);
            if (debugging) {
                debug.address = m_code + in.offset;
                CKLScriptDebugger::StepCode(debug);
            }
            // Tests, sums and steps of integers go round in the quick loop; a run it cannot take
            // falls to its plain instructions, as do the others' runs whose operands are not plain.
            if (quick && in.pieces) {
                if (CKLVariant* to = appendInPlace(pc - 1)) {
                    V::setReference(slot(), to);
                    pc += 2 * in.pieces + 2;
                    continue;
                }
            }
            if (quick
                && (in.fuse == KLScriptProgram::FUSE_COMPARE_BRANCH || in.fuse == KLScriptProgram::FUSE_ASSIGN_ARITHMETIC
                    || in.fuse == KLScriptProgram::FUSE_STEP || in.fuse == KLScriptProgram::FUSE_ASSIGN_CALL
                    || in.fuse == KLScriptProgram::FUSE_ASSIGN_EXPRESSION || in.fuse == KLScriptProgram::FUSE_TEST_EXPRESSION
                    || in.fuse == KLScriptProgram::FUSE_PUSH_EXPRESSION)) {
                size_t at = pc - 1;
                quickRuns(program, frame, at, top, leafCall, leafOf, appendInPlace);
                if (at != pc - 1) {
                    pc = at;
                    continue;
                }
            }
            if (quick && in.fuse == KLScriptProgram::FUSE_CALL) {
                const KLScriptProgram::Operand* operands = program.callOperands.data() + in.a;
                size_t n = in.arguments;
                IntegerOperand answer;
                if (leafCall(in, answer)) {
                    CKLVariant value;
                    V::setInteger64(value, answer.type, answer.value);
                    frame.result.Clear();
                    frame.result.Assign(value);
                    V::take(slot(), frame.result);
                    pc = in.target + 1;
                    continue;
                }
                bool ready = true;
                for (size_t i = 0; i < n; ++i)
                    ready = ready && (operands[i].constant || variable(operands[i].value));
                CKLScript* script = ready ? callee(code[in.target].index) : nullptr;
                if (script) {
                    // The arguments as LOAD or PUSH_INT would leave them, then the call.
                    size_t base = top;
                    for (size_t i = 0; i < n; ++i) {
                        if (operands[i].constant)
                            V::setInteger(slot(), static_cast<int32_t>(operands[i].value));
                        else
                            V::setReference(slot(), variable(operands[i].value));
                    }
                    current = in.target;
                    script->call(nullptr, stack.data() + base, static_cast<int>(n), frame.result, collection, extension,
                                 user);
                    top = base;
                    V::take(slot(), frame.result);
                    pc = in.target + 1;
                    continue;
                }
            } else if (quick && in.fuse == KLScriptProgram::FUSE_ARGUMENT && in.direct) {
                // The argument stays on the stack as LOAD or PUSH_INT leaves it.
                CKLVariant* from = in.aConstant ? nullptr : variable(in.a);
                if (in.aConstant || from) {
                    if (from)
                        V::setReference(slot(), from);
                    else
                        V::setInteger(slot(), static_cast<int32_t>(in.a));
                    pc += 1;
                    continue;
                }
            } else if (quick && in.fuse == KLScriptProgram::FUSE_ARGUMENT) {
                CKLScriptParams* list = calls.Top();
                CKLVariant* from = in.aConstant ? nullptr : variable(in.a);
                if (list && (in.aConstant || from)) {
                    // A new element takes the reference or the number as LOAD or PUSH_INT made it.
                    CKLVariant* element = list->Add();
                    if (from)
                        V::setReference(*element, from);
                    else
                        V::setInteger(*element, static_cast<int32_t>(in.a));
                    pc += 1;
                    continue;
                }
            } else if (quick && in.fuse == KLScriptProgram::FUSE_RETURN_ARITHMETIC) {
                IntegerOperand l, r;
                if (integerOperand(in.a, in.aConstant, l) && integerOperand(in.b, in.bConstant, r)) {
                    CKLVariant value;
                    V::setInteger64(value, V::answerType(l.type), l.kind.normal(fusedArithmetic(in.fusedOp, l.value, r.value)));
                    result.Assign(value);
                    return;
                }
            }
            switch (in.op) {
            case SC_DECLARE: {
                CKLVariant* local = slotOf(frame.locals, in.index, locals, in.index);
                _KL_VALUE_TYPE type = static_cast<_KL_VALUE_TYPE>(in.type);
                // An object variable holds no object until one is assigned; its tag alone would be followed.
                if (type == KL_VT_OBJECTIF)
                    local->SetEmpty();
                else
                    local->AllocValue(type);
                break;
            }
            case SC_JUMP:
                pc = quick ? in.target : in.index;
                if (balanced)
                    top = 0;
                break;
            case SC_JUMP_IF_FALSE: {
                need(1);
                const bool holds = V::type(stack[top - 1]) == KL_VT_BOOLEAN ? V::boolean(stack[top - 1])
                                                                           : stack[top - 1].ToBoolean(false);
                --top;
                if (!holds)
                    pc = in.index;
                if (balanced)
                    top = 0;
                break;
            }
            case SC_CALL_BEGIN:
                if (!(quick && in.direct))
                    calls.Push();
                break;
            case SC_ARGUMENT: {
                if (quick && in.direct) {
                    need(1);
                    break;
                }
                CKLScriptParams* list = calls.Top();
                if (!list)
                    raise(EKLScriptException::PARAMS_STACK_ERROR);
                need(1);
                *list->Add() = stack[top - 1];
                --top;
                break;
            }
            case SC_RETURN_VALUE:
                need(1);
                if (V::assignsAsIs(stack[top - 1]))
                    V::takeAssigned(result, stack[--top]);
                else
                    result.Assign(stack[--top]);
                return;
            case SC_FINISH: return;
            case SC_ADD:
                need(2);
                if (quick && in.accumulates) {
                    // The text built so far is the variable's own: the piece goes onto its end.
                    CKLVariant* to = V::reference(stack[top - 2]);
                    if (to && to == frame.vars[in.index] && V::type(*to) == KL_VT_STRING
                        && V::text(*to)->GetCharSize() == 1 && !V::text(*to)->HasNulByte()) {
                        CKLString& text = *V::text(*to);
                        const int before = text.GetLength();
                        KLScriptOperators::appendPiece(text, stack[top - 1]);
                        if (text.GetLength() > maxTextLength)
                            raise(EKLScriptException::UNEXPECTED_ERROR);
                        if (text.GetLength() != before)
                            to->SetModify(true);
                        --top;
                        break;
                    }
                }
                if (!debugging && pc < count && code[pc].op == SC_ASSIGN && top >= 3 && (!limit || executed < limit)) {
                    // "s = s + x" on a text appends in place; the answer is the one a new text would give.
                    CKLVariant* to = V::reference(stack[top - 3]);
                    if (to && to == V::reference(stack[top - 2]) && V::type(*to) == KL_VT_STRING
                        && V::text(*to)->GetCharSize() == 1) {
                        CKLString& text = *V::text(*to);
                        if (!text.HasNulByte()) {
                            CKLString tail = stack[top - 1].ToString(nullptr);
                            const char* more = tail;
                            size_t length = strnlen(more, static_cast<size_t>(tail.GetLength()));
                            if (length > static_cast<size_t>(maxTextLength - text.GetLength()))
                                raise(EKLScriptException::UNEXPECTED_ERROR);
                            if (length > 0) {
                                text.Append(more, static_cast<int>(length));
                                to->SetModify(true);
                            }
                            top -= 2;
                            ++pc;
                            ++executed;
                            break;
                        }
                    }
                }
                [[fallthrough]];
            case SC_MUL: case SC_SUB: case SC_DIV: case SC_MOD: case SC_BIT_AND: case SC_BIT_XOR: case SC_BIT_OR:
            case SC_SHL: case SC_SHR:
                need(2);
                KLScriptOperators::binaryInPlace(in.op, stack[top - 2], stack[top - 1]);
                --top;
                if (in.op == SC_ADD && V::type(stack[top - 1]) == KL_VT_STRING
                    && V::text(stack[top - 1])->GetLength() > maxTextLength)
                    raise(EKLScriptException::UNEXPECTED_ERROR);
                break;
            case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: {
                need(2);
                const bool holds = KLScriptOperators::test(in.op, stack[top - 2], stack[top - 1]);
                --top;
                V::setBoolean(stack[top - 1], holds);
                break;
            }
            case SC_ASSIGN: {
                need(2);
                CKLVariant* to = V::reference(stack[top - 2]);
                if (quick && in.accumulates && to && to == V::reference(stack[top - 1]) && V::type(*to) == KL_VT_STRING) {
                    // The sums built the text in place: storing it into itself changes nothing.
                    --top;
                    break;
                }
                const CKLVariant& from = V::target(stack[top - 1]);
                Kind kind;
                if (to && V::keepsKind(V::type(*to)) && V::isInteger(V::type(from))) {
                    V::integerKind(V::type(*to), kind);
                    V::storeInteger64(*to, kind.normal(V::integer64(from)));
                    --top;
                    break;
                }
                if (to && V::type(*to) == KL_VT_STRING && V::plainText(from)
                    && V::text(from)->GetCharset() != KL_CHARSET_UNKNOWN) {
                    // A text into a text variable is stored as it is, marked only where it differs.
                    if (&from == &stack[top - 1])
                        V::storeText(*to, stack[top - 1]);
                    else
                        to->Set(*V::text(from));
                    --top;
                    break;
                }
                CKLVariant value = pop();
                CKLVariant& target = stack[top - 1];
                CKLVariant converted;
                converted.Convert(target.GetRealValueType(), value);
                target.Assign(converted);
                break;
            }
            case SC_POSITIVE: need(1); break;
            case SC_NEGATE:
                need(1);
                KLScriptOperators::binaryInPlace(SC_MUL, stack[top - 1], minusOne());
                break;
            case SC_COMPLEMENT: {
                need(1);
                CKLVariant value = ~stack[top - 1];
                V::take(stack[top - 1], value);
                break;
            }
            case SC_BANG:
                // "!" negates the operand's truth value.
                need(1);
                V::setBoolean(stack[top - 1], !stack[top - 1].ToBoolean(false));
                break;
            case SC_POST_INC: case SC_POST_DEC: case SC_PRE_INC: case SC_PRE_DEC: {
                need(1);
                CKLVariant* to = V::reference(stack[top - 1]);
                if (to && V::keepsKind(V::type(*to))) {
                    Kind kind;
                    V::integerKind(V::type(*to), kind);
                    const int64_t before = V::integer64(*to);
                    const bool up = in.op == SC_POST_INC || in.op == SC_PRE_INC;
                    V::storeInteger64(*to, kind.normal(fusedArithmetic(SC_ADD, before, up ? 1 : -1)));
                    if (in.op == SC_POST_INC || in.op == SC_POST_DEC)
                        V::setInteger64(stack[top - 1], V::type(*to), before);
                    break;
                }
                CKLVariant a = pop();
                if (in.op == SC_POST_INC || in.op == SC_POST_DEC) {
                    CKLVariant before;
                    before.Assign(a);
                    CKLVariant after = in.op == SC_POST_INC ? a + one() : a - one();
                    a.Assign(after);
                    push(before);
                } else {
                    CKLVariant after = in.op == SC_PRE_INC ? a + one() : a - one();
                    a.Assign(after);
                    push(a);
                }
                break;
            }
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
            case SC_PUSH_STRING: V::setText(slot(), program.texts[in.index]); break;
            case SC_PUSH_TRUE: case SC_PUSH_FALSE: V::setBoolean(slot(), in.op == SC_PUSH_TRUE); break;
            case SC_PUSH_NULL: V::reset(slot()); break;
            case SC_LOAD: {
                CKLVariant* variable = frame.vars[in.index];
                if (variable) {
                    V::setReference(slot(), variable);
                    break;
                }
                const CKLString& name = program.names[in.index];
                IKLVariantObjectIF* object = extension ? extension->GetExtendValue(name) : nullptr;
                if (!object)
                    raise(EKLScriptException::NO_VARIABLE_ERROR);
                CKLVariant reference;
                reference.Set(object);
                push(reference);
                break;
            }
            case SC_CALL: {
                const CKLString& name = program.names[in.index];
                if (quick && in.direct) {
                    // A built-in or a script takes the arguments from the stack; a host, a list as before.
                    size_t n = in.arguments;
                    need(n);
                    if (const KLScriptBuiltin* builtin = program.builtins[in.index]) {
                        CKLVariant* args[kKLScriptBuiltinArguments];
                        for (size_t i = 0; i < n && i < kKLScriptBuiltinArguments; ++i)
                            args[i] = &stack[top - n + i];
                        callBuiltin(*builtin, args, static_cast<int>(n), frame.result, m_code + in.offset);
                        top -= n;
                        V::take(slot(), frame.result);
                        break;
                    }
                    CKLScript* script = callee(in.index);
                    if (script) {
                        script->call(nullptr, stack.data() + (top - n), static_cast<int>(n), frame.result, collection,
                                     extension, user);
                        top -= n;
                        V::take(slot(), frame.result);
                        break;
                    }
                    CKLScriptParams* list = calls.Push();
                    for (size_t i = top - n; i < top; ++i) {
                        ownLent(stack[i]);
                        *list->Add() = stack[i];
                    }
                    top -= n;
                    if (!extension || !extension->ExecExtendFunction(name, *list, nullptr, user))
                        raise(EKLScriptException::NO_FUNCTION_ERROR);
                    push(*list->GetReturn());
                    calls.Pop();
                    break;
                }
                CKLScriptParams* list = calls.Top();
                if (!list)
                    raise(EKLScriptException::PARAMS_STACK_ERROR);
                if (!program.builtins[in.index] || !execBasicFunction(name, *list, m_code + in.offset)) {
                    CKLScript* script = callee(in.index);
                    if (script)
                        script->ExecScript(*list, collection, extension, user);
                    else if (!extension || !extension->ExecExtendFunction(name, *list, nullptr, user))
                        raise(EKLScriptException::NO_FUNCTION_ERROR);
                }
                push(*list->GetReturn());
                calls.Pop();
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

