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
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

uint32_t be32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
           | p[3];
}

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

struct KLScriptProgram {
    struct Instruction {
        uint8_t op;
        // A declaration's kind.
        uint8_t type;
        // Where the instruction stands in the code, for line numbers and the debugger.
        uint32_t offset;
        // A name or text index, or the instruction a jump lands on (the count for the end).
        uint32_t index;
        uint32_t pattern;
        double real;
        // A run of plain instructions this one starts that a quick run may take in one step,
        // when its variables hold plain integers: "a < b" with its branch, "t = a + b", "v++".
        uint8_t fuse = 0;
        uint8_t fusedOp = 0;
        bool aConstant = false, bConstant = false;
        uint32_t a = 0, b = 0;
        uint32_t target = 0;
        // Where the quick loop goes on after this fused run (and, for a test, when it fails),
        // past the jumps that follow; whether a jump was passed on the way.
        uint32_t next = 0, elseNext = 0;
        bool nextJumps = false, elseJumps = false;
        // A step whose next run is a test: the quick loop takes the test at once.
        bool stepTests = false;
        // A call to a script whose arguments stay on the value stack where their code left them
        // (set on its start, its arguments and the call); the call's argument count.
        bool direct = false;
        uint32_t arguments = 0;
        // A loop test that heads an integer loop: its number in `loops`, plus one.
        uint32_t loop = 0;
    };
    enum Fuse : uint8_t {
        FUSE_NONE,
        FUSE_COMPARE_BRANCH,
        FUSE_ASSIGN_ARITHMETIC,
        FUSE_STEP,
        FUSE_ARGUMENT,
        FUSE_RETURN_ARITHMETIC,
        FUSE_CALL,
        // "v = f(...)" of an integer variable and a script answered without a frame.
        FUSE_ASSIGN_CALL,
    };
    // The arguments of fused calls, each a variable or a number.
    struct Operand {
        uint32_t value;
        bool constant;
    };
    std::vector<Operand> callOperands;
    // A loop whose test and whole body are fused integer runs: a quick run takes it round with
    // its variables in registers, the loop's variables first and its numbers from kLoopNames on.
    static constexpr size_t kLoopNames = 8, kLoopNumbers = 8, kLoopSteps = 16;
    struct IntegerLoop {
        struct Step {
            uint8_t op, to, a, b;
        };
        std::vector<uint32_t> names;
        std::vector<int32_t> numbers;
        std::vector<Step> steps;
        uint8_t test = 0, testA = 0, testB = 0;
        // Where the run goes on once the test fails.
        uint32_t exit = 0;
    };
    std::vector<IntegerLoop> loops;
    std::vector<Instruction> code;
    // Variables and functions, one entry per distinct name, so a name has one slot per run.
    std::vector<CKLString> names;
    std::vector<bool> basic;
    // String constants, unmasked.
    std::vector<CKLString> texts;
    bool calls = false;
    std::vector<std::pair<_KL_VALUE_TYPE, uint32_t>> params;
    // A script that only returns the sum, difference or product of integer parameters and numbers
    // (all its parameters integers of their own names): a quick call with integer arguments works
    // out its answer without a frame. For each operand, its parameter, or -1 for a number.
    bool leaf = false;
    int leafA = -1, leafB = -1;
    // No straight run of code between jumps takes a value it did not push itself, so whatever
    // is on the stack at a jump is dead and the stack may be emptied there.
    bool balanced = true;
};

// The variant's value in place, for the interpreter's integer, Boolean and reference paths.
// Each writer leaves the variant as a fresh one given the same value would be.
struct KLScriptVariantAccess {
    static bool owned(const CKLVariant& v) { return v.m_type >= KL_VT_STRING && v.m_type <= KL_VT_XMLDOCUMENT; }
    static void reset(CKLVariant& v)
    {
        if (owned(v))
            v.freeValue();
        v.m_type = KL_VT_EMPTY;
        v.m_value.raw = 0;
        v.m_modify = false;
    }
    static _KL_VALUE_TYPE type(const CKLVariant& v) { return v.m_type; }
    // One reference followed, as every operator follows the reference LOAD pushes.
    static const CKLVariant& target(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR && v.m_value.variant ? *v.m_value.variant : v;
    }
    static CKLVariant* reference(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR ? v.m_value.variant : nullptr;
    }
    static int32_t integer(const CKLVariant& v) { return v.m_value.i; }
    static bool boolean(const CKLVariant& v) { return v.m_value.b; }
    static void setInteger(CKLVariant& v, int32_t value)
    {
        reset(v);
        v.m_type = KL_VT_INT;
        v.m_value.i = value;
        v.m_modify = true;
    }
    static void setBoolean(CKLVariant& v, bool value)
    {
        reset(v);
        v.m_type = KL_VT_BOOLEAN;
        v.m_value.b = value;
        v.m_modify = true;
    }
    static void setReference(CKLVariant& v, CKLVariant* to)
    {
        reset(v);
        v.m_type = KL_VT_VARIANTPTR;
        v.m_value.variant = to;
        v.m_modify = true;
    }
    // Stores an integer into an integer variant as Set does: marked only when it changes.
    static void storeInteger(CKLVariant& v, int32_t value)
    {
        if (v.m_value.i != value) {
            v.m_value.i = value;
            v.m_modify = true;
        }
    }
    // An integer some store along the way changed: marked even where it ends as it began.
    static void storeChangedInteger(CKLVariant& v, int32_t value)
    {
        v.m_value.i = value;
        v.m_modify = true;
    }
    static CKLString* text(CKLVariant& v) { return v.m_value.str; }
};

namespace {

int stackNeed(uint8_t op)
{
    switch (op) {
    case SC_JUMP_IF_FALSE: case SC_ARGUMENT: case SC_RETURN_VALUE: case SC_POSITIVE: case SC_NEGATE:
    case SC_POST_INC: case SC_POST_DEC: case SC_PRE_INC: case SC_PRE_DEC: case SC_BANG: case SC_COMPLEMENT: return 1;
    case SC_MUL: case SC_DIV: case SC_MOD: case SC_ADD: case SC_SUB: case SC_ASSIGN: case SC_LT: case SC_GT:
    case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: case SC_BIT_AND: case SC_BIT_XOR:
    case SC_BIT_OR: case SC_SHL: case SC_SHR: return 2;
    default: return 0;
    }
}

int stackChange(uint8_t op)
{
    switch (op) {
    case SC_JUMP_IF_FALSE: case SC_ARGUMENT: case SC_RETURN_VALUE: return -1;
    case SC_MUL: case SC_DIV: case SC_MOD: case SC_ADD: case SC_SUB: case SC_ASSIGN: case SC_LT: case SC_GT:
    case SC_LE: case SC_GE: case SC_EQ: case SC_NE: case SC_AND: case SC_OR: case SC_BIT_AND: case SC_BIT_XOR:
    case SC_BIT_OR: case SC_SHL: case SC_SHR: return -1;
    case SC_PUSH_INT: case SC_PUSH_UINT: case SC_PUSH_DOUBLE: case SC_PUSH_STRING: case SC_PUSH_TRUE:
    case SC_PUSH_FALSE: case SC_PUSH_NULL: case SC_LOAD: case SC_CALL: return 1;
    default: return 0;
    }
}

bool endsStraightRun(uint8_t op)
{
    return op == SC_JUMP || op == SC_JUMP_IF_FALSE || op == SC_RETURN_VALUE || op == SC_FINISH;
}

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

namespace {

// Marks the calls of scripts whose arguments may stay on the value stack: each call's start, its
// arguments and the call lie in one straight run, and the code between them takes only values
// it pushed itself and leaves exactly one per argument. Anything else in the image, and no call
// is marked: it runs as it always did, each argument copied into a list.
void markDirectCalls(KLScriptProgram& program, const std::vector<bool>& landingAtOffset)
{
    std::vector<KLScriptProgram::Instruction>& code = program.code;
    struct Open {
        size_t begin;
        std::vector<size_t> arguments;
        // Values pushed since the start or the last argument and not yet taken.
        int working;
    };
    std::vector<Open> open;
    bool sound = true;
    for (size_t k = 0; k < code.size() && sound; ++k) {
        KLScriptProgram::Instruction& in = code[k];
        if (landingAtOffset[in.offset] && !open.empty())
            sound = false;
        switch (in.op) {
        case SC_CALL_BEGIN: open.push_back({k, {}, 0}); break;
        case SC_ARGUMENT:
            if (open.empty() || open.back().working != 1) {
                sound = false;
                break;
            }
            open.back().arguments.push_back(k);
            open.back().working = 0;
            break;
        case SC_CALL: {
            if (open.empty() || open.back().working != 0) {
                sound = false;
                break;
            }
            if (!program.basic[in.index]) {
                code[open.back().begin].direct = true;
                for (size_t argument : open.back().arguments)
                    code[argument].direct = true;
                in.direct = true;
                in.arguments = static_cast<uint32_t>(open.back().arguments.size());
            }
            open.pop_back();
            if (!open.empty())
                open.back().working += 1;
            break;
        }
        default:
            if (open.empty())
                break;
            if (endsStraightRun(in.op) || open.back().working < stackNeed(in.op))
                sound = false;
            else
                open.back().working += stackChange(in.op);
            break;
        }
    }
    if (sound && open.empty())
        return;
    for (KLScriptProgram::Instruction& in : code) {
        in.direct = false;
        in.arguments = 0;
    }
}

void markLeaf(KLScriptProgram& program)
{
    if (program.code.empty() || program.code[0].fuse != KLScriptProgram::FUSE_RETURN_ARITHMETIC)
        return;
    const KLScriptProgram::Instruction& in = program.code[0];
    for (size_t i = 0; i < program.params.size(); ++i) {
        if (program.params[i].first != KL_VT_INT)
            return;
        for (size_t j = 0; j < i; ++j)
            if (program.params[j].second == program.params[i].second)
                return;
    }
    auto parameterOf = [&](uint32_t name, bool constant, int& at) {
        at = -1;
        if (constant)
            return true;
        for (size_t i = 0; i < program.params.size(); ++i)
            if (program.params[i].second == name)
                at = static_cast<int>(i);
        return at >= 0;
    };
    program.leaf = parameterOf(in.a, in.aConstant, program.leafA) && parameterOf(in.b, in.bConstant, program.leafB);
}

// Marks the runs a quick run takes in one step. A run never spans a place a jump lands on, so
// every way into its instructions starts at its head; a jump to a jump goes straight on.
void fuse(KLScriptProgram& program, const std::vector<bool>& landingAtOffset)
{
    using In = KLScriptProgram::Instruction;
    std::vector<In>& code = program.code;
    size_t n = code.size();
    auto inside = [&](size_t from, size_t span) {
        if (from + span > n)
            return false;
        for (size_t k = from + 1; k < from + span; ++k)
            if (landingAtOffset[code[k].offset])
                return false;
        return true;
    };
    auto operand = [](const In& in, uint32_t& value, bool& constant) {
        if (in.op == SC_LOAD) {
            value = in.index;
            constant = false;
            return true;
        }
        if (in.op == SC_PUSH_INT) {
            value = in.pattern;
            constant = true;
            return true;
        }
        return false;
    };
    auto isCompare = [](uint8_t op) {
        return op == SC_LT || op == SC_GT || op == SC_LE || op == SC_GE || op == SC_EQ || op == SC_NE;
    };
    auto isStep = [](uint8_t op) {
        return op == SC_POST_INC || op == SC_POST_DEC || op == SC_PRE_INC || op == SC_PRE_DEC;
    };
    for (size_t k = 0; k < n; ++k) {
        In& in = code[k];
        if (in.op == SC_JUMP) {
            size_t to = in.index;
            for (int hop = 0; hop < 8 && to < n && code[to].op == SC_JUMP && code[to].index != to; ++hop)
                to = code[to].index;
            in.target = static_cast<uint32_t>(to);
            continue;
        }
        if (in.op == SC_CALL)
            program.calls = true;
        bool aConstant = false, bConstant = false;
        uint32_t a = 0, b = 0;
        // A direct call whose arguments are all variables or numbers goes in one step.
        if (in.op == SC_CALL_BEGIN && in.direct) {
            size_t j = k + 1;
            size_t first = program.callOperands.size();
            while (j + 1 < n && operand(code[j], a, aConstant) && code[j + 1].op == SC_ARGUMENT) {
                program.callOperands.push_back({a, aConstant});
                j += 2;
            }
            uint32_t count = static_cast<uint32_t>(program.callOperands.size() - first);
            if (j < n && code[j].op == SC_CALL && code[j].direct && code[j].arguments == count) {
                in.fuse = KLScriptProgram::FUSE_CALL;
                in.a = static_cast<uint32_t>(first);
                in.arguments = count;
                in.target = static_cast<uint32_t>(j);
            } else {
                program.callOperands.resize(first);
            }
            continue;
        }
        // An argument that is a variable or a number goes into the list in one step.
        if (inside(k, 2) && operand(in, a, aConstant) && code[k + 1].op == SC_ARGUMENT) {
            in.fuse = KLScriptProgram::FUSE_ARGUMENT;
            in.a = a;
            in.aConstant = aConstant;
            in.direct = code[k + 1].direct;
            continue;
        }
        uint8_t arithmetic = k + 2 < n ? code[k + 2].op : 0;
        if (inside(k, 4) && operand(in, a, aConstant) && operand(code[k + 1], b, bConstant)
            && (arithmetic == SC_ADD || arithmetic == SC_SUB || arithmetic == SC_MUL)
            && code[k + 3].op == SC_RETURN_VALUE) {
            in.fuse = KLScriptProgram::FUSE_RETURN_ARITHMETIC;
            in.fusedOp = arithmetic;
            in.a = a;
            in.aConstant = aConstant;
            in.b = b;
            in.bConstant = bConstant;
            continue;
        }
        if (in.op != SC_LOAD)
            continue;
        if (inside(k, 4) && operand(code[k + 1], b, bConstant) && isCompare(code[k + 2].op)
            && code[k + 3].op == SC_JUMP_IF_FALSE) {
            in.fuse = KLScriptProgram::FUSE_COMPARE_BRANCH;
            in.fusedOp = code[k + 2].op;
            in.a = in.index;
            in.b = b;
            in.bConstant = bConstant;
            in.target = code[k + 3].index;
            continue;
        }
        arithmetic = k + 3 < n ? code[k + 3].op : 0;
        if (inside(k, 5) && operand(code[k + 1], a, aConstant) && operand(code[k + 2], b, bConstant)
            && (arithmetic == SC_ADD || arithmetic == SC_SUB || arithmetic == SC_MUL) && code[k + 4].op == SC_ASSIGN) {
            in.fuse = KLScriptProgram::FUSE_ASSIGN_ARITHMETIC;
            in.fusedOp = arithmetic;
            in.a = a;
            in.aConstant = aConstant;
            in.b = b;
            in.bConstant = bConstant;
            continue;
        }
        if (inside(k, 2) && isStep(code[k + 1].op)) {
            in.fuse = KLScriptProgram::FUSE_STEP;
            in.fusedOp = code[k + 1].op;
        }
    }
    // A variable loaded just before a fused call whose value is assigned to it.
    for (size_t k = 0; k + 1 < n; ++k) {
        In& in = code[k];
        const In& call = code[k + 1];
        if (in.op == SC_LOAD && in.fuse == KLScriptProgram::FUSE_NONE && call.fuse == KLScriptProgram::FUSE_CALL
            && call.target + 1 < n && code[call.target + 1].op == SC_ASSIGN && inside(k, call.target + 2 - k)) {
            in.fuse = KLScriptProgram::FUSE_ASSIGN_CALL;
            in.target = call.target + 1;
        }
    }
    // Every jump's target is known now: the places the quick loop lands on after a run.
    auto land = [&](size_t to, uint32_t& at, bool& jumped) {
        jumped = false;
        for (int hop = 0; hop < 8 && to < n && code[to].op == SC_JUMP && code[to].target != to; ++hop) {
            to = code[to].target;
            jumped = true;
        }
        at = static_cast<uint32_t>(to);
    };
    for (size_t k = 0; k < n; ++k) {
        In& in = code[k];
        if (in.fuse == KLScriptProgram::FUSE_COMPARE_BRANCH) {
            land(k + 4, in.next, in.nextJumps);
            land(in.target, in.elseNext, in.elseJumps);
        } else if (in.fuse == KLScriptProgram::FUSE_ASSIGN_ARITHMETIC) {
            land(k + 5, in.next, in.nextJumps);
        } else if (in.fuse == KLScriptProgram::FUSE_ASSIGN_CALL) {
            land(in.target + 1, in.next, in.nextJumps);
        } else if (in.fuse == KLScriptProgram::FUSE_STEP) {
            land(k + 2, in.next, in.nextJumps);
            in.stepTests = in.nextJumps && in.next < n && code[in.next].fuse == KLScriptProgram::FUSE_COMPARE_BRANCH;
        }
    }
    // Integer loops: from a test, a chain of sums and steps that comes back to it. A value a
    // run leaves on the stack inside the chain is dead at the jump back, so none is kept.
    if (!program.balanced)
        return;
    for (size_t k = 0; k < n; ++k) {
        In& head = code[k];
        if (head.fuse != KLScriptProgram::FUSE_COMPARE_BRANCH)
            continue;
        KLScriptProgram::IntegerLoop loop;
        bool fits = true;
        auto reg = [&](uint32_t value, bool constant) -> uint8_t {
            if (constant) {
                for (size_t i = 0; i < loop.numbers.size(); ++i)
                    if (loop.numbers[i] == static_cast<int32_t>(value))
                        return static_cast<uint8_t>(KLScriptProgram::kLoopNames + i);
                if (loop.numbers.size() == KLScriptProgram::kLoopNumbers) {
                    fits = false;
                    return 0;
                }
                loop.numbers.push_back(static_cast<int32_t>(value));
                return static_cast<uint8_t>(KLScriptProgram::kLoopNames + loop.numbers.size() - 1);
            }
            for (size_t i = 0; i < loop.names.size(); ++i)
                if (loop.names[i] == value)
                    return static_cast<uint8_t>(i);
            if (loop.names.size() == KLScriptProgram::kLoopNames) {
                fits = false;
                return 0;
            }
            loop.names.push_back(value);
            return static_cast<uint8_t>(loop.names.size() - 1);
        };
        loop.test = head.fusedOp;
        loop.testA = reg(head.a, false);
        loop.testB = reg(head.b, head.bConstant);
        loop.exit = head.elseNext;
        size_t at = head.next;
        while (fits && at != k) {
            if (at >= n || loop.steps.size() == KLScriptProgram::kLoopSteps) {
                fits = false;
                break;
            }
            const In& run = code[at];
            if (run.fuse == KLScriptProgram::FUSE_ASSIGN_ARITHMETIC) {
                uint8_t a = reg(run.a, run.aConstant), b = reg(run.b, run.bConstant);
                loop.steps.push_back({run.fusedOp, reg(run.index, false), a, b});
            } else if (run.fuse == KLScriptProgram::FUSE_STEP) {
                bool up = run.fusedOp == SC_POST_INC || run.fusedOp == SC_PRE_INC;
                uint8_t to = reg(run.index, false);
                loop.steps.push_back({static_cast<uint8_t>(up ? SC_ADD : SC_SUB), to, to, reg(1, true)});
            } else {
                fits = false;
                break;
            }
            at = run.next;
        }
        if (!fits || loop.steps.empty())
            continue;
        program.loops.push_back(std::move(loop));
        head.loop = static_cast<uint32_t>(program.loops.size());
    }
}

} // namespace

void CKLScript::decode()
{
    auto program = std::make_unique<KLScriptProgram>();
    int codeLength = static_cast<int>(m_lines - m_code);
    std::vector<uint32_t> indexAt(codeLength + 1, 0);
    std::vector<bool> landing(codeLength + 1, false);
    std::map<std::string, uint32_t> nameIndex;
    auto nameOf = [&](const unsigned char* operand) {
        CKLString name = moveoutString(operand);
        std::string key(static_cast<const char*>(name), static_cast<size_t>(name.GetLength()));
        auto found = nameIndex.find(key);
        if (found != nameIndex.end())
            return found->second;
        uint32_t index = static_cast<uint32_t>(program->names.size());
        nameIndex.emplace(key, index);
        program->basic.push_back(isBasicFunction(name));
        program->names.push_back(std::move(name));
        return index;
    };
    for (int i = 0; i < GetParameterCount(); ++i)
        program->params.emplace_back(static_cast<_KL_VALUE_TYPE>(m_params[5 * i]), nameOf(m_params + 5 * i + 1));
    for (int pos = 0; pos < codeLength;) {
        uint8_t op = m_code[pos];
        const unsigned char* operand = m_code + pos + 1;
        KLScriptProgram::Instruction in{op, 0, static_cast<uint32_t>(pos), 0, 0, 0.0};
        switch (op) {
        case SC_DECLARE: in.index = nameOf(operand); in.type = operand[4]; break;
        case SC_LOAD: case SC_CALL: in.index = nameOf(operand); break;
        case SC_JUMP: case SC_JUMP_IF_FALSE:
            in.index = be32(operand);
            landing[in.index] = true;
            break;
        case SC_PUSH_INT: case SC_PUSH_UINT: in.pattern = be32(operand); break;
        case SC_PUSH_DOUBLE: in.real = CKLByteOrder::ToDouble(KL_BYTE_ORDER_BIG_ENDIAN, operand); break;
        case SC_PUSH_STRING: {
            const unsigned char* ref = operand;
            CKLString masked = moveoutString(ref);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(masked));
            std::vector<unsigned char> plain(p, p + masked.GetLength());
            for (unsigned char& c : plain)
                c ^= KL_SCRIPT_STRING_MASK;
            CKLString text;
            text.Assign(plain.data(), static_cast<int>(plain.size()), KL_CHARSET_UTF8);
            in.index = static_cast<uint32_t>(program->texts.size());
            program->texts.push_back(std::move(text));
            break;
        }
        default: break;
        }
        indexAt[pos] = static_cast<uint32_t>(program->code.size());
        program->code.push_back(in);
        pos += KLScriptInstructionLength(op);
    }
    indexAt[codeLength] = static_cast<uint32_t>(program->code.size());
    int depth = 0;
    for (KLScriptProgram::Instruction& in : program->code) {
        if (landing[in.offset])
            depth = 0;
        if (depth < stackNeed(in.op))
            program->balanced = false;
        depth += stackChange(in.op);
        if (endsStraightRun(in.op))
            depth = 0;
        if (in.op == SC_JUMP || in.op == SC_JUMP_IF_FALSE)
            in.index = indexAt[in.index];
    }
    markDirectCalls(*program, landing);
    fuse(*program, landing);
    markLeaf(*program);
    m_program = program.release();
}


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

void CKLScript::SetInstructionLimit(unsigned long limit) { g_instructionLimit = limit; }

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
    decode();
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
