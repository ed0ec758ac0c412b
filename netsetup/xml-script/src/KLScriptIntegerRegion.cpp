// Integer regions: found once when a script is decoded, taken round in registers on quick runs.
#include "KLScriptIntegerRegion.h"

#include "KLScriptOperators.h"
#include "KLScriptVariantAccess.h"

#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

using P = KLScriptProgram;
using In = P::Instruction;
using Region = P::IntegerRegion;
using V = KLScriptVariantAccess;
using Kind = KLScriptIntegerKind;

// A switch on the fused kinds that a region can work out from registers alone. A run of any other
// kind gets no node, so an edge to it becomes an exit.
bool takeable(const In& in)
{
    switch (in.fuse) {
    case P::FUSE_COMPARE_BRANCH: case P::FUSE_TEST_EXPRESSION: case P::FUSE_ASSIGN_ARITHMETIC:
    case P::FUSE_ASSIGN_EXPRESSION: case P::FUSE_STEP:
        return true;
    default: return false;
    }
}

// Tests are the nodes with two ways on; the other takeable runs store a value and have one.
bool isTest(const In& in) { return in.fuse == P::FUSE_COMPARE_BRANCH || in.fuse == P::FUSE_TEST_EXPRESSION; }

// The fused runs reachable from the test at `head` without leaving them, in the order found. A
// store whose run goes on in the same straight code leaves the value it stored on the stack for
// that code, so it belongs only where a run of the region follows it.
std::vector<size_t> reachable(const std::vector<In>& code, size_t head)
{
    // Barring one store can cut off runs behind it, or leave an earlier store without a follower,
    // so the walk starts again from the head until a pass bars nothing. Each further pass has
    // barred at least one more instruction, which ends the loop. The head is a test and so is
    // never barred.
    std::vector<bool> barred(code.size(), false);
    for (;;) {
        std::map<size_t, bool> seen;
        std::vector<size_t> order{head};
        seen[head] = true;
        // The bound comes first because a run may go on at the very end of the code, where there
        // is no instruction to look at.
        auto in = [&](uint32_t at) { return at < code.size() && takeable(code[at]) && !barred[at]; };
        for (size_t q = 0; q < order.size(); ++q) {
            const In& run = code[order[q]];
            for (uint32_t next : {run.next, isTest(run) ? run.elseNext : run.next})
                if (in(next) && !seen[next]) {
                    seen[next] = true;
                    order.push_back(next);
                }
        }
        bool changed = false;
        for (size_t at : order)
            if (!isTest(code[at]) && !code[at].nextJumps && !in(code[at].next)) {
                // Leaving the region right after this store would miss the value its run puts on
                // the stack, so the store itself becomes an exit and the interpreter takes it.
                barred[at] = true;
                changed = true;
            }
        if (!changed)
            return order;
    }
}

} // namespace

void KLScriptFindIntegerRegions(KLScriptProgram& program)
{
    // A region keeps nothing on the script's stack, which fits only programs where jumps drop the
    // whole stack.
    if (!program.balanced)
        return;
    std::vector<In>& code = program.code;
    for (size_t h = 0; h < code.size(); ++h) {
        In& head = code[h];
        // Only a test can head a region, and one that already carries a loop mark is left to that.
        if (head.loop || !isTest(head))
            continue;
        const std::vector<size_t> order = reachable(code, h);
        // Maps an instruction to its node number. The walk starts at the head, so the head is node
        // 0, which both the loop check below and the start of a run rely on.
        std::map<size_t, uint32_t> nodeOf;
        for (size_t k = 0; k < order.size(); ++k)
            nodeOf[order[k]] = static_cast<uint32_t>(k);
        Region region;
        bool fits = true, loops = false;
        std::map<uint32_t, uint8_t> registerOf;
        // Registers are numbered by first use, so names[k] is the variable in register k. A name
        // too many clears `fits` and gets 0 only as a filler: the region is then dropped before
        // anything can use it.
        auto reg = [&](uint32_t name) -> uint32_t {
            auto found = registerOf.find(name);
            if (found != registerOf.end())
                return found->second;
            if (region.names.size() == Region::kRegisters) {
                fits = false;
                return 0;
            }
            registerOf[name] = static_cast<uint8_t>(region.names.size());
            region.names.push_back(name);
            return region.names.size() - 1;
        };
        auto operand = [&](uint32_t value, bool constant) {
            region.terms.push_back(constant ? P::Term{SC_PUSH_INT, value} : P::Term{SC_LOAD, reg(value)});
        };
        // An edge inside the region becomes a node number, and one leaving it becomes kExit plus
        // the instruction's index, so one comparison tells them apart at run time. An edge back to
        // node 0 is what makes this a loop.
        auto target = [&](uint32_t at) {
            auto found = nodeOf.find(at);
            if (found == nodeOf.end())
                return Region::kExit + at;
            loops = loops || found->second == 0;
            return found->second;
        };
        // Each run is written out as terms in postfix order. For example, i < 10 with i in
        // register 0 becomes load 0, push 10, SC_LT.
        for (size_t at : order) {
            const In& in = code[at];
            Region::Node node;
            node.head = static_cast<uint32_t>(at);
            node.test = isTest(in);
            node.terms = static_cast<uint32_t>(region.terms.size());
            switch (in.fuse) {
            case P::FUSE_COMPARE_BRANCH:
                operand(in.a, false);
                operand(in.b, in.bConstant);
                region.terms.push_back({in.fusedOp, 0});
                break;
            case P::FUSE_ASSIGN_ARITHMETIC:
                operand(in.a, in.aConstant);
                operand(in.b, in.bConstant);
                region.terms.push_back({in.fusedOp, 0});
                break;
            // i++ and ++i give the same terms, i 1 SC_ADD, because a node only stores the new
            // value and leaves no result for an expression.
            case P::FUSE_STEP: {
                const bool up = in.fusedOp == SC_POST_INC || in.fusedOp == SC_PRE_INC;
                operand(in.index, false);
                operand(1, true);
                region.terms.push_back({static_cast<uint8_t>(up ? SC_ADD : SC_SUB), 0});
                break;
            }
            default:
                // Only loads change here, from a variable's name to its register; constants and
                // operators are copied as they stand.
                for (uint32_t k = 0; k < in.expressionTerms; ++k) {
                    const P::Term& term = program.terms[in.expression + k];
                    region.terms.push_back(term.op == SC_LOAD ? P::Term{SC_LOAD, reg(term.value)} : term);
                }
                break;
            }
            node.termCount = static_cast<uint32_t>(region.terms.size()) - node.terms;
            // A variable that is only written gets a register too, so it must also hold a suitable
            // integer when the region starts.
            if (!node.test)
                node.to = static_cast<uint8_t>(reg(in.index));
            node.next = target(in.next);
            node.elseNext = node.test ? target(in.elseNext) : node.next;
            region.nodes.push_back(node);
        }
        // A region that needs too many registers, or whose runs never come back to the head, is
        // dropped and the head stays unmarked.
        if (!fits || !loops)
            continue;
        program.regions.push_back(std::move(region));
        // Taken after the push, so the mark is one more than the region's position: the first
        // region is marked 1.
        head.region = static_cast<uint32_t>(program.regions.size());
    }
}

namespace {

// One operation of a region's node with the kind it works in fixed when the region starts: the
// answer of registers a and b into register `into`, in the left one's kind.
struct Operation {
    uint8_t op;
    // Taken from the left operand's type; it picks the arithmetic at run time without looking at
    // types again.
    KLScriptOperators::Width width;
    uint8_t a, b, into;
};

// A node as it runs: its operations, the register of its value, and where it goes on.
struct Step {
    // Points into the operations of the whole region, which must not grow or move while steps
    // exist.
    const Operation* begin;
    const Operation* end;
    uint8_t value;
    bool test;
    uint8_t to;
    // The kind of the variable stored into; a test leaves it at its default.
    Kind kind;
    uint32_t next, elseNext, head;
};

} // namespace

// Loads the variables into registers, turns the terms into operations with fixed kinds, then goes
// from node to node. Variables are written back only on leaving, and each refusal comes before the
// first node runs, so false really means nothing was touched.
bool KLScriptRunIntegerRegion(const KLScriptProgram::IntegerRegion& region, CKLVariant* const* vars, size_t& pc)
{
    const size_t named = region.names.size();
    // The variables, then each node's numbers and answers.
    constexpr size_t kSlots = 8 * Region::kRegisters;
    CKLVariant* cells[Region::kRegisters];
    // The first `named` slots are the variables; constants and answers follow. Each constant and
    // answer has a slot of its own, so constants are filled in once and hold for all rounds.
    int64_t r[kSlots];
    _KL_VALUE_TYPE types[kSlots];
    for (size_t k = 0; k < named; ++k) {
        CKLVariant* cell = vars[region.names[k]];
        if (!cell || !V::keepsKind(V::type(*cell)))
            return false;
        cells[k] = cell;
        r[k] = V::integer64(*cell);
        types[k] = V::type(*cell);
    }
    Kind kinds[Region::kRegisters];
    for (size_t k = 0; k < named; ++k)
        V::integerKind(types[k], kinds[k]);
    // Each node's terms as operations on registers, the kinds taken from the variables' kinds,
    // which stores keep; the register holding each node's value.
    std::vector<Operation> operations;
    // One entry more than there are nodes, so that node n's operations run from first[n] up to
    // first[n + 1], the last node's included.
    std::vector<uint32_t> first(region.nodes.size() + 1);
    std::vector<uint8_t> result(region.nodes.size());
    std::vector<Step> steps(region.nodes.size());
    size_t answers = named;
    for (size_t n = 0; n < region.nodes.size(); ++n) {
        const Region::Node& node = region.nodes[n];
        first[n] = static_cast<uint32_t>(operations.size());
        // Holds register numbers, not values: the postfix terms are resolved here once. With a and
        // b in registers 0 and 1, a + b * 2 as the first node puts 2 in slot 2, the product of
        // slots 1 and 2 in slot 3, and the sum of slots 0 and 3 in slot 4.
        uint8_t stack[P::kExpressionDepth];
        size_t depth = 0;
        for (uint32_t t = 0; t < node.termCount; ++t) {
            const P::Term& term = region.terms[node.terms + t];
            if (term.op == SC_LOAD) {
                stack[depth++] = static_cast<uint8_t>(term.value);
                continue;
            }
            // Too many constants and answers for the slots: the loop is then taken run by run.
            if (answers == kSlots)
                return false;
            const uint8_t into = static_cast<uint8_t>(answers++);
            if (term.op == SC_PUSH_INT || term.op == SC_PUSH_UINT) {
                // The same 32 bits read differently: 0xFFFFFFFF is -1 as SC_PUSH_INT and
                // 4294967295 as SC_PUSH_UINT.
                r[into] = term.op == SC_PUSH_INT ? static_cast<int64_t>(static_cast<int32_t>(term.value))
                                                 : static_cast<int64_t>(term.value);
                types[into] = term.op == SC_PUSH_INT ? KL_VT_INT : KL_VT_UINT;
                stack[depth++] = into;
                continue;
            }
            const uint8_t b = stack[--depth];
            const uint8_t a = stack[depth - 1];
            const bool compares = term.op >= SC_LT && term.op <= SC_NE;
            types[into] = compares ? KL_VT_BOOLEAN : V::answerType(types[a]);
            operations.push_back({term.op, KLScriptOperators::widthOf(types[a]), a, b, into});
            stack[depth - 1] = into;
        }
        // For a node that is just a variable or a constant this is that register itself, and the
        // node has no operations.
        result[n] = stack[0];
    }
    first[region.nodes.size()] = static_cast<uint32_t>(operations.size());
    // The steps are made only now because they point into `operations`, whose storage could move
    // while it was still being filled.
    for (size_t n = 0; n < region.nodes.size(); ++n) {
        const Region::Node& node = region.nodes[n];
        Step& step = steps[n];
        step = {operations.data() + first[n], operations.data() + first[n + 1], result[n], node.test, node.to, {},
                node.next, node.elseNext, node.head};
        if (!node.test)
            step.kind = kinds[node.to];
    }

    // Bit k stands for register k. A bit once set stays set, so a variable that goes from 1 to 2
    // and back to 1 is still marked as changed, as separate stores would have marked it.
    uint32_t changed = 0;
    auto leave = [&](size_t at) {
        for (size_t k = 0; k < named; ++k)
            if (changed >> k & 1)
                V::storeChangedInteger64(*cells[k], r[k]);
        pc = at;
        return true;
    };
    uint32_t at = 0;
    for (;;) {
        const Step& node = steps[at];
        for (const Operation* o = node.begin; o != node.end; ++o) {
            const int64_t l = r[o->a], right = r[o->b];
            int64_t& out = r[o->into];
            bool done;
            switch (o->width) {
            case KLScriptOperators::W_INT: done = KLScriptOperators::plainAnswer<int32_t>(o->op, l, right, out); break;
            case KLScriptOperators::W_UINT: done = KLScriptOperators::plainAnswer<uint32_t>(o->op, l, right, out); break;
            case KLScriptOperators::W_INT64: done = KLScriptOperators::plainAnswer<int64_t>(o->op, l, right, out); break;
            case KLScriptOperators::W_UINT64: done = KLScriptOperators::plainAnswer<uint64_t>(o->op, l, right, out); break;
            // Types without a width of their own take the general road. A comparison reads the
            // right operand in the left one's kind first.
            default:
                if (o->op >= SC_LT && o->op <= SC_NE) {
                    Kind kind;
                    V::integerKind(types[o->a], kind);
                    out = KLScriptOperators::integerTest(o->op, l, kind.normal(right), kind.isSigned);
                    done = true;
                } else {
                    done = KLScriptOperators::integerAnswer(o->op, types[o->a], l, right, out);
                }
                break;
            }
            // The node's store comes after all its operations, so its variable still has the old
            // value and the interpreter can take the whole run again from its head.
            if (!done)
                return leave(node.head);
        }
        const int64_t value = r[node.value];
        uint32_t to;
        if (node.test) {
            to = value ? node.next : node.elseNext;
        } else {
            // Into the variable as its kind reads the value.
            const int64_t stored = node.kind.normal(value);
            // Compared before the register is overwritten; a store of the same value leaves the
            // bit as it was.
            changed |= static_cast<uint32_t>(stored != r[node.to]) << node.to;
            r[node.to] = stored;
            to = node.next;
        }
        if (to >= Region::kExit)
            return leave(to - Region::kExit);
        at = to;
    }
}
