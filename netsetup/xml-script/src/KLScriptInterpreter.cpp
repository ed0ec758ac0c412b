// The interpreter: one run of a decoded script, its quick paths for plain integers, texts and calls.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptProgram.h"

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
    // Scripts found by name in this run, while the collection's change count stays.
    std::vector<CKLScript*> callees;
    unsigned long long calleesAt = 0;
};

thread_local Frame t_frames[CKLScript::kMaxNesting];

// The sum, difference or product of a fused run, wrapping as 32-bit integers do.
int32_t fusedArithmetic(uint8_t op, int32_t l, int32_t r)
{
    uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
    return static_cast<int32_t>(op == SC_ADD ? ul + ur : op == SC_SUB ? ul - ur : ul * ur);
}

bool integerTest(uint8_t op, int32_t l, int32_t r)
{
    switch (op) {
    case SC_LT: return l < r;
    case SC_GT: return l > r;
    case SC_LE: return l <= r;
    case SC_GE: return l >= r;
    case SC_EQ: return l == r;
    default: return l != r;
    }
}

// Goes round an integer loop until its test fails; the registers whose value some step changed.
// Bodies of up to four steps are laid out one after another, without a loop over them.
template <size_t Count, class Test>
uint32_t spinLoop(const KLScriptProgram::IntegerLoop& loop, int32_t* r, Test test)
{
    using Step = KLScriptProgram::IntegerLoop::Step;
    const Step* steps = loop.steps.data();
    const size_t count = Count ? Count : loop.steps.size();
    const uint8_t a = loop.testA, b = loop.testB;
    uint32_t changed = 0;
    auto take = [&](const Step& step) {
        int32_t value = fusedArithmetic(step.op, r[step.a], r[step.b]);
        changed |= static_cast<uint32_t>(value != r[step.to]) << step.to;
        r[step.to] = value;
    };
    while (test(r[a], r[b])) {
        if constexpr (Count > 0) {
            [&]<size_t... K>(std::index_sequence<K...>) { (take(steps[K]), ...); }(std::make_index_sequence<Count>());
        } else {
            for (size_t k = 0; k < count; ++k)
                take(steps[k]);
        }
    }
    return changed;
}

template <class Test>
uint32_t spinLoop(const KLScriptProgram::IntegerLoop& loop, int32_t* r, Test test)
{
    switch (loop.steps.size()) {
    case 1: return spinLoop<1>(loop, r, test);
    case 2: return spinLoop<2>(loop, r, test);
    case 3: return spinLoop<3>(loop, r, test);
    case 4: return spinLoop<4>(loop, r, test);
    default: return spinLoop<0>(loop, r, test);
    }
}

// Runs an integer loop to its end when every variable it names holds a plain integer, leaving
// each as the runs one by one would (a variable is marked changed when a store changed it);
// false, having touched nothing, where the runs must take it.
bool runIntegerLoop(const KLScriptProgram::IntegerLoop& loop, CKLVariant* const* vars)
{
    using V = KLScriptVariantAccess;
    CKLVariant* cells[KLScriptProgram::kLoopNames];
    int32_t r[KLScriptProgram::kLoopNames + KLScriptProgram::kLoopNumbers];
    const size_t n = loop.names.size();
    for (size_t k = 0; k < n; ++k) {
        CKLVariant* cell = vars[loop.names[k]];
        if (!cell || V::type(*cell) != KL_VT_INT)
            return false;
        for (size_t j = 0; j < k; ++j)
            if (cells[j] == cell)
                return false;
        cells[k] = cell;
        r[k] = V::integer(*cell);
    }
    for (size_t k = 0; k < loop.numbers.size(); ++k)
        r[KLScriptProgram::kLoopNames + k] = loop.numbers[k];
    uint32_t changed;
    switch (loop.test) {
    case SC_LT: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l < h; }); break;
    case SC_GT: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l > h; }); break;
    case SC_LE: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l <= h; }); break;
    case SC_GE: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l >= h; }); break;
    case SC_EQ: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l == h; }); break;
    default: changed = spinLoop(loop, r, [](int32_t l, int32_t h) { return l != h; }); break;
    }
    for (size_t k = 0; k < n; ++k)
        if (changed >> k & 1)
            V::storeChangedInteger(*cells[k], r[k]);
    return true;
}

// The fused integer runs and the jumps between them, taken in a loop of their own with its state
// in registers, so a loop's test, body and step go round without the interpreter's dispatch.
// Each run does what its handler in the interpreter does and then takes the jumps that follow it
// at once, except that a value a balanced program would drop at such a jump is not pushed at all. Stops before the first instruction
// it cannot take, with the program counter and stack top there. `leafCall` answers a fused call
// whose script needs no frame, or says it cannot.
template <class LeafCall>
void quickRuns(const KLScriptProgram& program, Frame& frame, size_t& pcAt, size_t& topAt, const LeafCall& leafCall)
{
    const KLScriptProgram::Instruction* code = program.code.data();
    const size_t count = program.code.size();
    const bool balanced = program.balanced;
    using V = KLScriptVariantAccess;
    using P = KLScriptProgram;
    CKLVariant* const* vars = frame.vars.data();
    auto variable = [&](uint32_t name) { return vars[name]; };
    auto integer = [&](uint32_t value, bool constant, int32_t& out) {
        if (constant) {
            out = static_cast<int32_t>(value);
            return true;
        }
        const CKLVariant* held = variable(value);
        if (!held || V::type(*held) != KL_VT_INT)
            return false;
        out = V::integer(*held);
        return true;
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
    auto test = integerTest;
    while (pc < count) {
        const P::Instruction& in = code[pc];
        int32_t l, r;
        if (in.fuse == P::FUSE_COMPARE_BRANCH) {
            if (in.loop && runIntegerLoop(program.loops[in.loop - 1], vars)) {
                pc = program.loops[in.loop - 1].exit;
                top = 0;
                continue;
            }
            if (!integer(in.a, false, l) || !integer(in.b, in.bConstant, r))
                break;
            pc = test(in.fusedOp, l, r) ? in.next : in.elseNext;
            if (balanced)
                top = 0;
        } else if (in.fuse == P::FUSE_ASSIGN_ARITHMETIC) {
            CKLVariant* to = variable(in.index);
            if (!to || V::type(*to) != KL_VT_INT || !integer(in.a, in.aConstant, l) || !integer(in.b, in.bConstant, r))
                break;
            V::storeInteger(*to, fusedArithmetic(in.fusedOp, l, r));
            pc = in.next;
            if (balanced && in.nextJumps)
                top = 0;
            else
                V::setReference(slot(), to);
        } else if (in.fuse == P::FUSE_ASSIGN_CALL) {
            // LOAD, the call's value pushed, ASSIGN of an integer into an integer.
            CKLVariant* to = variable(in.index);
            if (!to || V::type(*to) != KL_VT_INT || !leafCall(code[pc + 1], l))
                break;
            V::storeInteger(*to, l);
            pc = in.next;
            if (balanced && in.nextJumps)
                top = 0;
            else
                V::setReference(slot(), to);
        } else if (in.fuse == P::FUSE_STEP) {
            CKLVariant* to = variable(in.index);
            if (!to || V::type(*to) != KL_VT_INT)
                break;
            int32_t before = V::integer(*to);
            bool up = in.fusedOp == SC_POST_INC || in.fusedOp == SC_PRE_INC;
            int32_t after = static_cast<int32_t>(static_cast<uint32_t>(before) + (up ? 1u : 0xFFFFFFFFu));
            V::storeInteger(*to, after);
            pc = in.next;
            if (balanced && in.nextJumps) {
                top = 0;
                // A loop's step and its test in one go; a test it cannot take stops the loop there.
                if (in.stepTests) {
                    const P::Instruction& next = code[pc];
                    if (next.a == in.index)
                        l = after;
                    else if (!integer(next.a, false, l))
                        continue;
                    if (integer(next.b, next.bConstant, r))
                        pc = test(next.fusedOp, l, r) ? next.next : next.elseNext;
                }
            } else if (in.fusedOp == SC_POST_INC || in.fusedOp == SC_POST_DEC)
                V::setInteger(slot(), before);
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
            // Texts held by the level's slots go with the run.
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
        if (fresh && !debugging && type == KL_VT_INT && V::type(V::target(value)) == KL_VT_INT)
            V::setInteger(*into, V::integer(V::target(value)));
        else
            into->Convert(type, value);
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
    // must decide (no such variable here, or no plain integer in it).
    auto integerOperand = [&](uint32_t value, bool constant, int32_t& out) {
        if (constant) {
            out = static_cast<int32_t>(value);
            return true;
        }
        CKLVariant* held = variable(value);
        if (!held || V::type(*held) != KL_VT_INT)
            return false;
        out = V::integer(*held);
        return true;
    };

    // The value of a fused call of a script that only returns the sum, difference or product of
    // its integer parameters, when every argument is an integer: what its run would bind and return.
    auto leafCall = [&](const KLScriptProgram::Instruction& call, int32_t& out) {
        const KLScriptProgram::Operand* operands = program.callOperands.data() + call.a;
        size_t n = call.arguments;
        for (size_t i = 0; i < n; ++i)
            if (!operands[i].constant && !variable(operands[i].value))
                return false;
        CKLScript* script = callee(code[call.target].index);
        const KLScriptProgram* leaf = script ? script->m_program : nullptr;
        if (!leaf || !leaf->leaf || !script->m_image || !script->m_code || t_nesting >= kMaxNesting
            || n != leaf->params.size())
            return false;
        for (size_t i = 0; i < n; ++i)
            if (!operands[i].constant && V::type(*variable(operands[i].value)) != KL_VT_INT)
                return false;
        auto argument = [&](int at, uint32_t value) {
            if (at < 0)
                return static_cast<int32_t>(value);
            const KLScriptProgram::Operand& from = operands[at];
            return from.constant ? static_cast<int32_t>(from.value) : V::integer(*variable(from.value));
        };
        const KLScriptProgram::Instruction& body = leaf->code[0];
        out = fusedArithmetic(body.fusedOp, argument(leaf->leafA, body.a), argument(leaf->leafB, body.b));
        return true;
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
            if (quick
                && (in.fuse == KLScriptProgram::FUSE_COMPARE_BRANCH || in.fuse == KLScriptProgram::FUSE_ASSIGN_ARITHMETIC
                    || in.fuse == KLScriptProgram::FUSE_STEP || in.fuse == KLScriptProgram::FUSE_ASSIGN_CALL)) {
                size_t at = pc - 1;
                quickRuns(program, frame, at, top, leafCall);
                if (at != pc - 1) {
                    pc = at;
                    continue;
                }
            }
            if (quick && in.fuse == KLScriptProgram::FUSE_CALL) {
                const KLScriptProgram::Operand* operands = program.callOperands.data() + in.a;
                size_t n = in.arguments;
                int32_t answer;
                if (leafCall(in, answer)) {
                    CKLVariant value;
                    V::setInteger(value, answer);
                    frame.result.Clear();
                    frame.result.Assign(value);
                    push(frame.result);
                    V::reset(frame.result);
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
                    push(frame.result);
                    V::reset(frame.result);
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
                int32_t l, r;
                if (integerOperand(in.a, in.aConstant, l) && integerOperand(in.b, in.bConstant, r)) {
                    CKLVariant value;
                    V::setInteger(value, fusedArithmetic(in.fusedOp, l, r));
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
                bool holds;
                if (V::type(stack[top - 1]) == KL_VT_BOOLEAN) {
                    holds = V::boolean(stack[top - 1]);
                    --top;
                } else {
                    holds = pop().ToBoolean(false);
                }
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
                result.Assign(stack[--top]);
                return;
            case SC_FINISH: return;
            case SC_ADD:
                need(2);
                if (!debugging && pc < count && code[pc].op == SC_ASSIGN && top >= 3 && (!limit || executed < limit)) {
                    // "s = s + x" on a text appends in place; the answer is the one a new text would give.
                    CKLVariant* to = V::reference(stack[top - 3]);
                    if (to && to == V::reference(stack[top - 2]) && V::type(*to) == KL_VT_STRING
                        && V::text(*to)->GetCharSize() == 1) {
                        CKLString& text = *V::text(*to);
                        const char* bytes = text;
                        if (!std::memchr(bytes, 0, static_cast<size_t>(text.GetLength()))) {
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
            case SC_MUL: case SC_SUB: {
                need(2);
                const CKLVariant& a = V::target(stack[top - 2]);
                const CKLVariant& b = V::target(stack[top - 1]);
                if (V::type(a) == KL_VT_INT && V::type(b) == KL_VT_INT) {
                    uint32_t l = static_cast<uint32_t>(V::integer(a)), r = static_cast<uint32_t>(V::integer(b));
                    uint32_t result = in.op == SC_ADD ? l + r : in.op == SC_SUB ? l - r : l * r;
                    --top;
                    V::setInteger(stack[top - 1], static_cast<int32_t>(result));
                    break;
                }
                [[fallthrough]];
            }
            case SC_DIV: case SC_MOD: case SC_BIT_AND: case SC_BIT_XOR: case SC_BIT_OR: case SC_SHL: case SC_SHR: {
                need(2);
                CKLVariant b = pop(), a = pop();
                switch (in.op) {
                case SC_MUL: push(a * b); break;
                case SC_DIV: push(a / b); break;
                case SC_MOD: push(a % b); break;
                case SC_ADD:
                    push(a + b);
                    if (V::type(stack[top - 1]) == KL_VT_STRING && V::text(stack[top - 1])->GetLength() > maxTextLength)
                        raise(EKLScriptException::UNEXPECTED_ERROR);
                    break;
                case SC_SUB: push(a - b); break;
                case SC_BIT_AND: push(a & b); break;
                case SC_BIT_XOR: push(a ^ b); break;
                case SC_BIT_OR: push(a | b); break;
                case SC_SHL: push(a << b); break;
                default: push(a >> b); break;
                }
                break;
            }
            case SC_LT: case SC_GT: case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: {
                need(2);
                bool result = false;
                const CKLVariant& a = V::target(stack[top - 2]);
                const CKLVariant& b = V::target(stack[top - 1]);
                if (in.op != SC_AND && in.op != SC_OR && V::type(a) == KL_VT_INT && V::type(b) == KL_VT_INT) {
                    int32_t l = V::integer(a), r = V::integer(b);
                    switch (in.op) {
                    case SC_LT: result = l < r; break;
                    case SC_GT: result = l > r; break;
                    case SC_LE: result = l <= r; break;
                    case SC_GE: result = l >= r; break;
                    case SC_EQ: result = l == r; break;
                    default: result = l != r; break;
                    }
                    --top;
                } else {
                    CKLVariant right = pop(), left = pop();
                    switch (in.op) {
                    case SC_LT: result = left < right; break;
                    case SC_GT: result = left > right; break;
                    case SC_LE: result = left <= right; break;
                    case SC_GE: result = left >= right; break;
                    case SC_EQ: result = left == right; break;
                    case SC_NE: result = left != right; break;
                    case SC_AND: result = left && right; break;
                    default: result = left || right; break;
                    }
                    slot();
                }
                V::setBoolean(stack[top - 1], result);
                break;
            }
            case SC_ASSIGN: {
                need(2);
                CKLVariant* to = V::reference(stack[top - 2]);
                const CKLVariant& from = V::target(stack[top - 1]);
                if (to && V::type(*to) == KL_VT_INT && V::type(from) == KL_VT_INT) {
                    V::storeInteger(*to, V::integer(from));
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
            case SC_NEGATE: {
                CKLVariant a = pop();
                CKLVariant minus;
                minus.Set(-1);
                push(a * minus);
                break;
            }
            case SC_COMPLEMENT: {
                CKLVariant a = pop();
                push(~a);
                break;
            }
            case SC_BANG: {
                // "!" negates the operand's truth value.
                CKLVariant a = pop();
                CKLVariant value;
                value.Set(!a.ToBoolean(false));
                push(value);
                break;
            }
            case SC_POST_INC: case SC_POST_DEC: case SC_PRE_INC: case SC_PRE_DEC: {
                need(1);
                CKLVariant* to = V::reference(stack[top - 1]);
                if (to && V::type(*to) == KL_VT_INT) {
                    int32_t before = V::integer(*to);
                    bool up = in.op == SC_POST_INC || in.op == SC_PRE_INC;
                    uint32_t after = static_cast<uint32_t>(before) + (up ? 1u : 0xFFFFFFFFu);
                    V::storeInteger(*to, static_cast<int32_t>(after));
                    if (in.op == SC_POST_INC || in.op == SC_POST_DEC)
                        V::setInteger(stack[top - 1], before);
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
            case SC_PUSH_STRING: {
                CKLVariant& into = slot();
                V::reset(into);
                into.Set(program.texts[in.index]);
                break;
            }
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
                    // A script takes the arguments from the stack; anything else, a list as before.
                    size_t n = in.arguments;
                    need(n);
                    CKLScript* script = callee(in.index);
                    if (script) {
                        script->call(nullptr, stack.data() + (top - n), static_cast<int>(n), frame.result, collection,
                                     extension, user);
                        top -= n;
                        push(frame.result);
                        V::reset(frame.result);
                        break;
                    }
                    CKLScriptParams* list = calls.Push();
                    for (size_t i = top - n; i < top; ++i)
                        *list->Add() = stack[i];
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
                if (!program.basic[in.index] || !execBasicFunction(name, *list, m_code + in.offset)) {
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

