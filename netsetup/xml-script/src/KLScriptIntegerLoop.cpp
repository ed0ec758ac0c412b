// Integer loops that go round with their variables in registers.
#include "KLScriptIntegerLoop.h"

#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <utility>

namespace {

using Kind = KLScriptIntegerKind;
const auto fusedArithmetic = KLScriptFusedArithmetic;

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

} // namespace

bool KLScriptRunIntegerLoop(const KLScriptProgram::IntegerLoop& loop, CKLVariant* const* vars, KLScriptLeaves& leaves)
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
            const KLScriptProgram* leaf = leaves.leafOf(step.callee);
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

