// The quick road of a script run: each instruction's fused run tried first, the integer
// expressions, tests, stores and calls it takes in one step.
#include "KLScriptRun.h"

#include "KLScriptBuiltins.h"
#include "KLScriptIntegerRegion.h"
#include "KLScriptOperators.h"

#include <netsetup/xml-script/IKLScriptExtendIF.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

namespace {

using V = KLScriptVariantAccess;
using P = KLScriptProgram;
using In = KLScriptProgram::Instruction;
using Kind = KLScriptIntegerKind;
using IntegerOperand = KLScriptIntegerOperand;
using ExpressionValue = KLScriptExpressionValue;
using KLScriptOperators::integerTest;
const auto fusedArithmetic = KLScriptFusedArithmetic;
constexpr int maxTextLength = kKLScriptMaxTextLength;

// An integer expression (its terms in the code's order) where every variable it reads holds an
// "int" and every number is one, so every value it works out is one; false, having changed
// nothing, for any other, or a divisor of 0.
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

// The same with integers of every kind, when every variable it reads holds an integer; false,
// having changed nothing, where the plain instructions must work it (a divisor of 0 among them).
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
    // A host function is the plain instructions' to call.
    CKLScript* script = builtin ? nullptr : callee(name);
    if (!builtin && !script)
        return false;
    // The arguments as their code would leave them (a built-in reads a variable where it stands);
    // a variable that is none here (a host value) leaves the call to the plain instructions.
    const size_t base = m_top;
    CKLVariant* args[kKLScriptBuiltinArguments];
    for (size_t i = 0; i < n; ++i) {
        const P::Operand& operand = operands[i];
        CKLVariant* cell = operand.kind == P::Operand::VARIABLE ? variable(operand.value) : nullptr;
        if (operand.kind == P::Operand::VARIABLE && !cell) {
            m_top = base;
            return false;
        }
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
