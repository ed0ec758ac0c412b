// Decoding a checked script image once: instructions with their names and texts resolved, the
// calls whose arguments may stay on the value stack, and the runs the quick paths take in one step.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptBuiltins.h"
#include "KLScriptIntegerRegion.h"
#include "KLScriptProgram.h"

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const auto be32 = KLScriptBE32;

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


// Marks the calls whose arguments may stay on the value stack: each call's start, its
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
            code[open.back().begin].direct = true;
            for (size_t argument : open.back().arguments)
                code[argument].direct = true;
            in.direct = true;
            in.arguments = static_cast<uint32_t>(open.back().arguments.size());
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
        if (!KLScriptVariantAccess::isInteger(program.params[i].first))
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

// Marks "s = s + ... + ...": the target and `s` loaded one after the other, then code whose only
// instructions to reach down to the value built so far are sums with a piece above it, each
// piece's code reading no `s`, then the store into the target, all in one straight run.
void markAccumulations(KLScriptProgram& program, const std::vector<bool>& landingAtOffset)
{
    std::vector<KLScriptProgram::Instruction>& code = program.code;
    const size_t n = code.size();
    for (size_t k = 0; k + 2 < n; ++k) {
        const uint32_t name = code[k].index;
        if (code[k].op != SC_LOAD || code[k + 1].op != SC_LOAD || code[k + 1].index != name
            || landingAtOffset[code[k + 1].offset])
            continue;
        std::vector<size_t> sums;
        size_t store = 0;
        // Values above the one built so far.
        int above = 0;
        for (size_t j = k + 2; j < n && !store; ++j) {
            const KLScriptProgram::Instruction& in = code[j];
            if (landingAtOffset[in.offset] || (in.op == SC_LOAD && in.index == name) || in.op == SC_DECLARE
                || endsStraightRun(in.op))
                break;
            const int need = stackNeed(in.op);
            if (need > above) {
                if (in.op == SC_ADD && above == 1) {
                    sums.push_back(j);
                    above = 0;
                    continue;
                }
                if (in.op == SC_ASSIGN && above == 0 && !sums.empty())
                    store = j;
                break;
            }
            above += stackChange(in.op);
        }
        if (!store)
            continue;
        for (size_t j : sums) {
            code[j].accumulates = true;
            code[j].index = name;
            KLScriptProgram::Instruction& piece = code[j - 1];
            const bool simple = piece.op == SC_LOAD || piece.op == SC_PUSH_STRING || piece.op == SC_PUSH_INT;
            piece.accumulatesPiece = simple && !landingAtOffset[code[j].offset];
        }
        code[store].accumulates = true;
        code[store].index = name;
        bool inOrder = store == k + 2 + 2 * sums.size();
        for (size_t i = 0; i < sums.size() && inOrder; ++i)
            inOrder = sums[i] == k + 3 + 2 * i && code[sums[i] - 1].accumulatesPiece;
        if (inOrder)
            code[k].appends = static_cast<uint32_t>(sums.size());
    }
}

// Finds the text parameters no code writes: following each straight run's stack, no value LOAD
// pushes for one of them is the target of an assignment or a step, no declaration has its name,
// and no argument list of a call (which a host could write through) is filled but directly.
void markBorrowedParameters(KLScriptProgram& program, const std::vector<bool>& landingAtOffset)
{
    const size_t count = program.params.size();
    program.borrows.assign(count, false);
    if (!program.balanced)
        return;
    std::vector<bool> written(program.names.size(), false);
    // What each stack entry is: the name a LOAD pushed, or -1 for any other value.
    std::vector<int64_t> stack;
    auto take = [&] {
        const int64_t entry = stack.empty() ? -1 : stack.back();
        if (!stack.empty())
            stack.pop_back();
        return entry;
    };
    for (const KLScriptProgram::Instruction& in : program.code) {
        if (landingAtOffset[in.offset])
            stack.clear();
        switch (in.op) {
        case SC_LOAD: stack.push_back(in.index); break;
        case SC_DECLARE: written[in.index] = true; break;
        case SC_ASSIGN: {
            take();
            const int64_t target = take();
            if (target >= 0)
                written[target] = true;
            stack.push_back(target);
            break;
        }
        case SC_POST_INC: case SC_POST_DEC: case SC_PRE_INC: case SC_PRE_DEC: {
            const int64_t target = take();
            if (target >= 0)
                written[target] = true;
            stack.push_back(in.op == SC_PRE_INC || in.op == SC_PRE_DEC ? target : -1);
            break;
        }
        // "+x" leaves x as it found it.
        case SC_POSITIVE: break;
        case SC_CALL_BEGIN: case SC_ARGUMENT: case SC_CALL:
            if (!in.direct)
                return;
            [[fallthrough]];
        default: {
            const int need = stackNeed(in.op);
            for (int k = 0; k < need; ++k)
                take();
            for (int k = 0; k < need + stackChange(in.op); ++k)
                stack.push_back(-1);
            break;
        }
        }
        if (endsStraightRun(in.op))
            stack.clear();
    }
    for (size_t i = 0; i < count; ++i) {
        bool once = true;
        for (size_t j = 0; j < count; ++j)
            once = once && (j == i || program.params[j].second != program.params[i].second);
        program.borrows[i] = program.params[i].first == KL_VT_STRING && once && !written[program.params[i].second];
    }
}

bool isTerm(uint8_t op) { return op == SC_LOAD || op == SC_PUSH_INT || op == SC_PUSH_UINT; }
bool isIntegerOperator(uint8_t op) { return (op >= SC_MUL && op <= SC_SUB) || (op >= SC_BIT_AND && op <= SC_SHR); }
bool isComparison(uint8_t op) { return op >= SC_LT && op <= SC_NE; }

// The end (one past) of the longest integer expression from `k`: variables, numbers and integer
// operators leaving one value, with an operator, and a comparison only at its end (`tested`); `k`
// itself where none starts there. No jump lands inside it.
size_t expressionEnd(const std::vector<KLScriptProgram::Instruction>& code, size_t k,
                     const std::vector<bool>& landingAtOffset, bool& tested)
{
    const size_t n = code.size();
    size_t end = k;
    size_t depth = 0;
    tested = false;
    if (k >= n || !isTerm(code[k].op))
        return k;
    for (size_t j = k; j < n && j - k < KLScriptProgram::kExpressionTerms; ++j) {
        const uint8_t op = code[j].op;
        if (j > k && landingAtOffset[code[j].offset])
            break;
        if (isTerm(op)) {
            if (++depth > KLScriptProgram::kExpressionDepth)
                break;
        } else if ((isIntegerOperator(op) || isComparison(op)) && depth >= 2) {
            --depth;
        } else {
            break;
        }
        if (depth == 1 && j > k) {
            end = j + 1;
            tested = isComparison(op);
        }
        if (isComparison(op))
            break;
    }
    return end;
}

// Marks the runs a quick run takes in one step. A run never spans a place a jump lands on, so
// every way into its instructions starts at its head; a jump to a jump goes straight on.
void fuse(KLScriptProgram& program, const std::vector<bool>& landingAtOffset)
{
    using In = KLScriptProgram::Instruction;
    using P = KLScriptProgram;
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
        // A direct call whose arguments are all variables, numbers, texts or integer expressions
        // goes in one step.
        if (in.op == SC_CALL_BEGIN && in.direct) {
            size_t j = k + 1;
            const size_t first = program.callOperands.size(), firstTerm = program.terms.size();
            for (;;) {
                bool tested = false;
                const size_t end = j < n ? expressionEnd(code, j, landingAtOffset, tested) : j;
                if (end > j && end < n && code[end].op == SC_ARGUMENT) {
                    const uint32_t at = static_cast<uint32_t>(program.terms.size());
                    for (size_t t = j; t < end; ++t)
                        program.terms.push_back({code[t].op, code[t].op == SC_LOAD ? code[t].index : code[t].pattern});
                    program.callOperands.push_back({P::Operand::EXPRESSION, at, static_cast<uint32_t>(end - j)});
                    j = end + 1;
                } else if (j + 1 < n && code[j + 1].op == SC_ARGUMENT && operand(code[j], a, aConstant)) {
                    program.callOperands.push_back({aConstant ? P::Operand::NUMBER : P::Operand::VARIABLE, a});
                    j += 2;
                } else if (j + 1 < n && code[j + 1].op == SC_ARGUMENT && code[j].op == SC_PUSH_STRING) {
                    program.callOperands.push_back({P::Operand::TEXT, code[j].index});
                    j += 2;
                } else {
                    break;
                }
            }
            uint32_t count = static_cast<uint32_t>(program.callOperands.size() - first);
            if (j < n && code[j].op == SC_CALL && code[j].direct && code[j].arguments == count) {
                in.fuse = KLScriptProgram::FUSE_CALL;
                in.a = static_cast<uint32_t>(first);
                in.arguments = count;
                in.target = static_cast<uint32_t>(j);
            } else {
                program.callOperands.resize(first);
                program.terms.resize(firstTerm);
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
        if (inside(k, 4) && operand(code[k + 1], b, bConstant) && isComparison(code[k + 2].op)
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
    // Integer expressions where no run above took their first instruction.
    for (size_t k = 0; k < n; ++k) {
        bool tested = false;
        const size_t end = expressionEnd(code, k, landingAtOffset, tested);
        if (end == k)
            continue;
        const bool store = end < n && code[end].op == SC_ASSIGN && !landingAtOffset[code[end].offset] && k > 0
                           && code[k - 1].op == SC_LOAD && code[k - 1].fuse == KLScriptProgram::FUSE_NONE
                           && !landingAtOffset[code[k].offset];
        In* head = &code[k];
        if (tested && end < n && code[end].op == SC_JUMP_IF_FALSE && !landingAtOffset[code[end].offset]) {
            if (head->fuse != KLScriptProgram::FUSE_NONE)
                continue;
            head->fuse = KLScriptProgram::FUSE_TEST_EXPRESSION;
            head->target = code[end].index;
        } else if (store) {
            head = &code[k - 1];
            head->fuse = KLScriptProgram::FUSE_ASSIGN_EXPRESSION;
        } else if (head->fuse == KLScriptProgram::FUSE_NONE) {
            head->fuse = KLScriptProgram::FUSE_PUSH_EXPRESSION;
            head->next = static_cast<uint32_t>(end);
        } else {
            continue;
        }
        head->expression = static_cast<uint32_t>(program.terms.size());
        head->expressionTerms = static_cast<uint32_t>(end - k);
        for (size_t j = k; j < end; ++j)
            program.terms.push_back({code[j].op, code[j].op == SC_LOAD ? code[j].index : code[j].pattern});
        k = end - 1;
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
    // Every jump's target is known now: the places a quick run lands on after a fused run.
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
        } else if (in.fuse == KLScriptProgram::FUSE_ASSIGN_EXPRESSION) {
            land(k + 2 + in.expressionTerms, in.next, in.nextJumps);
        } else if (in.appends) {
            land(k + 3 + 2 * in.appends, in.next, in.nextJumps);
        } else if (in.fuse == KLScriptProgram::FUSE_TEST_EXPRESSION) {
            land(k + 1 + in.expressionTerms, in.next, in.nextJumps);
            land(in.target, in.elseNext, in.elseJumps);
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
            } else if (run.fuse == KLScriptProgram::FUSE_ASSIGN_CALL) {
                const In& call = code[at + 1];
                if (call.arguments > KLScriptProgram::kLoopArguments) {
                    fits = false;
                    break;
                }
                KLScriptProgram::IntegerLoop::Step step{0, reg(run.index, false), 0, 0};
                step.callee = code[call.target].index;
                step.argumentCount = static_cast<uint8_t>(call.arguments);
                for (uint32_t i = 0; i < call.arguments; ++i) {
                    const KLScriptProgram::Operand& operand = program.callOperands[call.a + i];
                    if (operand.kind > P::Operand::NUMBER)
                        fits = false;
                    step.arguments[i] = reg(operand.value, operand.constant());
                }
                loop.steps.push_back(step);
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

// The quick road's actions for each instruction, from its fused run to the instruction itself.
void chooseActions(KLScriptProgram& program)
{
    using P = KLScriptProgram;
    for (P::Instruction& in : program.code) {
        uint8_t quickOp = in.op;
        if (in.op == SC_JUMP)
            quickOp = P::ACTION_JUMP;
        else if (in.op == SC_CALL_BEGIN && in.direct)
            quickOp = P::ACTION_NOTHING;
        else if (in.op == SC_ARGUMENT && in.direct)
            quickOp = P::ACTION_ARGUMENT_STAYS;
        else if (in.op == SC_CALL && in.direct)
            quickOp = P::ACTION_CALL_DIRECT;
        else if (in.op == SC_ADD && in.accumulates)
            quickOp = P::ACTION_ACCUMULATE;
        else if (in.op == SC_ASSIGN && in.accumulates)
            quickOp = P::ACTION_ACCUMULATED;
        uint8_t action = quickOp;
        switch (in.fuse) {
        case P::FUSE_NONE: break;
        case P::FUSE_COMPARE_BRANCH: action = P::ACTION_COMPARE_BRANCH; break;
        case P::FUSE_ASSIGN_ARITHMETIC: action = P::ACTION_ASSIGN_ARITHMETIC; break;
        case P::FUSE_STEP: action = P::ACTION_STEP; break;
        case P::FUSE_ARGUMENT: action = P::ACTION_ARGUMENT; break;
        case P::FUSE_RETURN_ARITHMETIC: action = P::ACTION_RETURN_ARITHMETIC; break;
        case P::FUSE_CALL: action = P::ACTION_CALL_OPERANDS; break;
        case P::FUSE_ASSIGN_CALL: action = P::ACTION_ASSIGN_CALL; break;
        default: action = P::ACTION_EXPRESSION; break;
        }
        if (in.accumulatesPiece && in.fuse == P::FUSE_NONE)
            action = P::ACTION_ACCUMULATE_PIECE;
        in.quickOp = quickOp;
        in.then = action;
        in.action = in.appends ? static_cast<uint8_t>(P::ACTION_APPENDS) : action;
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
        program->builtins.push_back(KLScriptFindBuiltin(name));
        program->names.push_back(std::move(name));
        return index;
    };
    for (int i = 0; i < GetParameterCount(); ++i) {
        const uint32_t name = nameOf(m_params + 5 * i + 1);
        for (const auto& [type, other] : program->params)
            program->distinctParams = program->distinctParams && other != name;
        program->params.emplace_back(static_cast<_KL_VALUE_TYPE>(m_params[5 * i]), name);
    }
    for (int pos = 0; pos < codeLength;) {
        uint8_t op = m_code[pos];
        const unsigned char* operand = m_code + pos + 1;
        KLScriptProgram::Instruction in{op, 0, static_cast<uint32_t>(pos), 0, 0, 0.0};
        switch (op) {
        case SC_DECLARE:
            in.index = nameOf(operand);
            in.type = operand[4];
            if (std::find(program->declared.begin(), program->declared.end(), in.index) == program->declared.end())
                program->declared.push_back(in.index);
            break;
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
    markBorrowedParameters(*program, landing);
    markAccumulations(*program, landing);
    fuse(*program, landing);
    markLeaf(*program);
    KLScriptFindIntegerRegions(*program);
    chooseActions(*program);
    m_program = program.release();
}

