// PostScript calculator functions: compiler and evaluator.
#include "pdf/PostScriptFunction.h"

#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Compiles a calculator program into an array of entries and interprets it. The constructor reads
// the opening brace, then parseCode takes tokens from getToken and writes entries through store,
// calling itself for each nested block. transform loads the inputs on a new stack, lets exec run
// from entry 0 and collects the outputs. exec calls itself for the chosen block of a conditional
// and then jumps behind the blocks. Block entries hold positions in the array, so parseCode and
// exec must agree on the layout exactly.
const char* const psOpNames[40] = {
    "abs", "add", "and", "atan", "bitshift", "ceiling", "copy", "cos", "cvi", "cvr",
    "div", "dup", "eq", "exch", "exp", "false", "floor", "ge", "gt", "idiv",
    "index", "le", "ln", "log", "lt", "mod", "mul", "ne", "neg", "not",
    "or", "pop", "roll", "round", "sin", "sqrt", "sub", "true", "truncate", "xor",
};

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isNumberChar(int c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
bool isAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Integer arithmetic is done in uint32_t and brought back here, because signed overflow is
// undefined in C++: 2147483647 + 1 comes out as -2147483648.
int wrap(std::uint32_t value) { return static_cast<int>(value); }

// A real truncated toward zero, kept inside the int range (NaN gives 0).
int truncateToInt(double value)
{
    if (!(value == value))
        return 0;
    // Casting a double outside the int range is undefined, so the limits are tested first: 3e9
    // gives 2147483647, while -2.7 passes through to the cast and gives -2.
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

PSObject entry(PSObjectType type, int value)
{
    PSObject object;
    object.type = type;
    // op and blk share the union with intg, so this one assignment serves operator and block
    // entries alike.
    object.intg = value;
    return object;
}

} // namespace

PostScriptFunction::PostScriptFunction(Object* funcObj, Dict* dict) : codeString(std::make_unique<GString>())
{
    init(dict);
    // transform clips each output to its range, so a function without one cannot be evaluated.
    if (!hasRange)
        ThrowPrefilterError(-22, "Function:Type 4 function is missing range.");
    if (!funcObj->isStream())
        ThrowPrefilterError(-22, "Function:function isn't a stream.");
    PDFStream* stream = funcObj->getStream();
    stream->reset();
    std::unique_ptr<GString> token(getToken(stream));
    if (!token || std::strcmp(token->getCString(), "{") != 0)
        ThrowPrefilterError(-22, "Function:Expected '{' at start of PostScript function.");
    int codePtr = 0;
    parseCode(stream, &codePtr, 0);
    stream->close();
    ok = 1;
}

// The text is owned through a unique_ptr and needs its own copy. The entries can be copied as they
// are, since jumps are stored as positions and not as pointers.
PostScriptFunction::PostScriptFunction(const PostScriptFunction& other)
    : Function(other), codeString(other.codeString->copy()), code(other.code), ok(other.ok)
{
}

PostScriptFunction::~PostScriptFunction() = default;

GString* PostScriptFunction::getToken(PDFStream* stream)
{
    int c;
    do {
        c = stream->getChar();
        // White space is recorded before it is skipped, which keeps codeString equal to the bytes
        // consumed.
        if (c != EOF)
            codeString->append(char(c));
    } while (c != EOF && isSpace(c));
    if (c == EOF)
        return nullptr;
    auto token = std::make_unique<GString>();
    token->append(char(c));
    if (c == '{' || c == '}')
        return token.release();
    bool number = isNumberChar(c);
    // The class of the first character decides what may follow. The byte that ends the token is
    // only looked at, so in 2 copy} the brace is left to be the next token.
    for (c = stream->lookChar(); c != EOF && (number ? isNumberChar(c) : isAlnum(c)); c = stream->lookChar()) {
        stream->getChar();
        codeString->append(char(c));
        token->append(char(c));
    }
    return token.release();
}

void PostScriptFunction::store(int position, const PSObject& object)
{
    // Bounds the memory a long program can take; positions 0 to maxCodeSize - 1 are usable.
    if (position >= maxCodeSize)
        ThrowPrefilterError(-22, "Function:PostScript function too long.");
    if (std::size_t(position) >= code.size()) {
        std::size_t capacity = code.size();
        while (capacity <= std::size_t(position))
            capacity += 64;
        // Grows in steps of 64: position 0 makes 64 entries, position 64 makes 128. The filler is
        // a block entry, which exec refuses to run, so a place never written cannot pass for an
        // instruction.
        code.resize(capacity, entry(psBlock, -1));
    }
    code[std::size_t(position)] = object;
}

// Compiles up to the matching closing brace, whose return entry it writes, and leaves *codePtr at
// the next free position. The opening brace has already been consumed by the caller.
int PostScriptFunction::parseCode(PDFStream* stream, int* codePtr, int depth)
{
    // The program's own braces are depth 0, so 64 levels are accepted. exec recurses once for each
    // level, so this also bounds its recursion.
    if (depth >= maxNesting)
        ThrowPrefilterError(-22, "Function:PostScript function nested too deeply.");
    for (;;) {
        std::unique_ptr<GString> token(getToken(stream));
        if (!token)
            ThrowPrefilterError(-22, "Function:Unexpected end of PostScript function stream.");
        const char* text = token->getCString();
        int p = *codePtr;
        if (isNumberChar(text[0])) {
            PSObject number;
            if (std::strchr(text, '.')) {
                number.type = psReal;
                number.real = std::strtod(text, nullptr);
            } else {
                long value = std::strtol(text, nullptr, 10);
                number.type = psInt;
                // Integers beyond the int range are clamped: 3000000000 becomes 2147483647.
                number.intg = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
            }
            store(p, number);
            ++*codePtr;
        } else if (std::strcmp(text, "{") == 0) {
            int elsePtr = -1;
            // Three places are kept free because the operator and the jump targets are known only
            // after the blocks. For {dup 0 lt {neg} if}, the conditional is at 3, neg at 6 and its
            // return at 7; entry 5 then receives 8, where the outer return goes.
            store(p + 2, entry(psBlock, -1));
            *codePtr = p + 3;
            parseCode(stream, codePtr, depth + 1);
            token.reset(getToken(stream));
            if (token && std::strcmp(token->getCString(), "{") == 0) {
                elsePtr = *codePtr;
                parseCode(stream, codePtr, depth + 1);
                token.reset(getToken(stream));
            }
            // Covers the end of the stream after the first block as well as after the second.
            if (!token)
                ThrowPrefilterError(-22, "Function:Unexpected end of PostScript function stream.");
            if (std::strcmp(token->getCString(), "if") == 0) {
                if (elsePtr >= 0)
                    ThrowPrefilterError(-22, "Function:Got 'if' operator with two blocks in PostScript function.");
                store(p, entry(psOperator, psOpIf));
                store(p + 2, entry(psBlock, *codePtr));
            } else if (std::strcmp(token->getCString(), "ifelse") == 0) {
                if (elsePtr < 0)
                    ThrowPrefilterError(-22, "Function:Got 'ifelse' operator with one blocks in PostScript function.");
                store(p, entry(psOperator, psOpIfelse));
                // For {1} {2} ifelse at position 4, the first block fills 7 and 8 and the second 9
                // and 10; entry 5 receives 9 and entry 6 receives 11.
                store(p + 1, entry(psBlock, elsePtr));
                store(p + 2, entry(psBlock, *codePtr));
            } else {
                ThrowPrefilterError(-22, "Function:Expected if/ifelse operator in PostScript function.");
            }
        } else if (std::strcmp(text, "}") == 0) {
            store(p, entry(psOperator, psOpReturn));
            ++*codePtr;
            return 1;
        } else {
            // Binary search, so psOpNames must stay in strcmp order, and the index found is stored
            // as the operator, so it must match PSOp too. For mod the middles are 19, 29, 24, 26
            // and 25. The words if and ifelse are not in the table and are accepted only after a
            // block.
            int low = 0, high = 39, found = -1;
            while (low <= high) {
                int middle = (low + high) / 2;
                int order = std::strcmp(text, psOpNames[middle]);
                if (order == 0) {
                    found = middle;
                    break;
                }
                if (order < 0)
                    high = middle - 1;
                else
                    low = middle + 1;
            }
            if (found < 0)
                ThrowPrefilterError(-22, "Function:Unknown operator '%s' in PostScript function.", text);
            store(p, entry(psOperator, found));
            ++*codePtr;
        }
    }
}

void PostScriptFunction::transform(const double* in, double* out) const
{
    PSStack stack;
    // The last input ends up on top. More inputs than the stack has places raise the overflow
    // error.
    for (int i = 0; i < m; ++i)
        stack.pushReal(in[i]);
    exec(&stack, 0);
    // The top of the stack is the last output. Entries below the n outputs are ignored; a missing
    // or boolean output raises.
    for (int i = n - 1; i >= 0; --i)
        out[i] = clipToPair(stack.popNum(), range[i]);
}

void PostScriptFunction::exec(PSStack* stack, int codePtr) const
{
    for (;;) {
        // Checked for every entry, so running off the end of the array raises instead of reading
        // beyond it.
        if (codePtr < 0 || std::size_t(codePtr) >= code.size())
            ThrowPrefilterError(-22, "Function:Internal: bad object in PostScript function code.");
        const PSObject& current = code[std::size_t(codePtr++)];
        if (current.type == psInt) {
            stack->pushInt(current.intg);
            continue;
        }
        if (current.type == psReal) {
            stack->pushReal(current.real);
            continue;
        }
        if (current.type != psOperator)
            ThrowPrefilterError(-22, "Function:Internal: bad object in PostScript function code.");

        int i1, i2;
        double r1, r2;
        bool b1, b2;
        switch (current.op) {
        case psOpAbs:
            if (stack->topIsInt()) {
                i1 = stack->popInt();
                // The lowest int has no positive counterpart and stays -2147483648.
                stack->pushInt(i1 < 0 ? wrap(0u - std::uint32_t(i1)) : i1);
            } else {
                stack->pushReal(std::fabs(stack->popNum()));
            }
            break;
        case psOpAdd:
        case psOpSub:
        case psOpMul:
            if (stack->topTwoAreInts()) {
                // The right operand is on top and is popped first. The result stays an integer
                // only when both operands are integers; otherwise both are taken as doubles.
                i2 = stack->popInt();
                i1 = stack->popInt();
                std::uint32_t a = std::uint32_t(i1), b = std::uint32_t(i2);
                stack->pushInt(wrap(current.op == psOpAdd ? a + b : current.op == psOpSub ? a - b : a * b));
            } else {
                r2 = stack->popNum();
                r1 = stack->popNum();
                stack->pushReal(current.op == psOpAdd ? r1 + r2 : current.op == psOpSub ? r1 - r2 : r1 * r2);
            }
            break;
        case psOpAnd:
        case psOpOr:
        case psOpXor:
            if (stack->topTwoAreInts()) {
                i2 = stack->popInt();
                i1 = stack->popInt();
                stack->pushInt(current.op == psOpAnd ? (i1 & i2) : current.op == psOpOr ? (i1 | i2) : (i1 ^ i2));
            } else {
                // Reached unless both are integers; a mixed pair or a real fails the type check in
                // popBool.
                b2 = stack->popBool();
                b1 = stack->popBool();
                stack->pushBool(current.op == psOpAnd ? (b1 && b2) : current.op == psOpOr ? (b1 || b2) : (b1 != b2));
            }
            break;
        case psOpAtan:
            r2 = stack->popNum();
            r1 = stack->popNum();
            r1 = std::atan2(r1, r2) * 180.0 / kPi;
            // atan2 gives -180 to 180 and the result is wanted from 0 up to but not including 360:
            // -1 0 atan gives -90, then 270. A tiny negative angle plus 360 can round to exactly
            // 360, which the next test turns into 0.
            if (r1 < 0)
                r1 += 360.0;
            if (r1 >= 360.0)
                r1 = 0;
            stack->pushReal(r1);
            break;
        case psOpBitshift: {
            i2 = stack->popInt();
            i1 = stack->popInt();
            std::uint32_t value = std::uint32_t(i1);
            // Shifting a 32-bit value by 32 or more is undefined, so such counts give 0. Right
            // shifts fill with zeros: -1 -1 bitshift gives 2147483647. The test against -32 also
            // keeps the lowest int from being negated.
            if (i2 > 0)
                value = i2 >= 32 ? 0u : value << i2;
            else if (i2 < 0)
                value = i2 <= -32 ? 0u : value >> -i2;
            stack->pushInt(wrap(value));
            break;
        }
        case psOpCeiling:
        case psOpFloor:
        case psOpRound:
        case psOpTruncate:
            // An integer is left in place as an integer. On an empty stack topIsInt is false, and
            // popNum raises the underflow.
            if (!stack->topIsInt()) {
                r1 = stack->popNum();
                switch (current.op) {
                case psOpCeiling:
                    r1 = std::ceil(r1);
                    break;
                case psOpFloor:
                    r1 = std::floor(r1);
                    break;
                case psOpRound:
                    r1 = r1 >= 0 ? std::floor(r1 + 0.5) : std::ceil(r1 - 0.5);
                    break;
                default:
                    r1 = std::trunc(r1);
                    break;
                }
                stack->pushReal(r1);
            }
            break;
        case psOpCopy:
            // The count is popped before copy runs, so it is not among the entries copied.
            stack->copy(stack->popInt());
            break;
        case psOpCos:
            stack->pushReal(std::cos(stack->popNum() * kPi / 180.0));
            break;
        case psOpCvi:
            if (!stack->topIsInt())
                stack->pushInt(truncateToInt(stack->popNum()));
            break;
        case psOpCvr:
            if (!stack->topIsReal())
                stack->pushReal(stack->popNum());
            break;
        case psOpDiv:
            r2 = stack->popNum();
            r1 = stack->popNum();
            // Divided as doubles even for two integers: 7 2 div gives 3.5.
            stack->pushReal(r1 / r2);
            break;
        case psOpDup:
            // copy(1) does nothing on an empty stack, so the underflow has to be raised here.
            stack->checkUnderflow();
            stack->copy(1);
            break;
        case psOpEq:
        case psOpNe: {
            bool equal;
            if (stack->topTwoAreInts()) {
                i2 = stack->popInt();
                i1 = stack->popInt();
                equal = i1 == i2;
            } else if (stack->topTwoAreNums()) {
                r2 = stack->popNum();
                r1 = stack->popNum();
                equal = r1 == r2;
            } else {
                b2 = stack->popBool();
                b1 = stack->popBool();
                equal = b1 == b2;
            }
            stack->pushBool(current.op == psOpEq ? equal : !equal);
            break;
        }
        case psOpExch:
            stack->roll(2, 1);
            break;
        case psOpExp:
            r2 = stack->popNum();
            r1 = stack->popNum();
            stack->pushReal(std::pow(r1, r2));
            break;
        case psOpFalse:
            stack->pushBool(false);
            break;
        case psOpTrue:
            stack->pushBool(true);
            break;
        case psOpGe:
        case psOpGt:
        case psOpLe:
        case psOpLt: {
            int order;
            if (stack->topTwoAreInts()) {
                i2 = stack->popInt();
                i1 = stack->popInt();
                order = i1 < i2 ? -1 : i1 > i2 ? 1 : 0;
            } else {
                r2 = stack->popNum();
                r1 = stack->popNum();
                // 2 stands for unordered, when an operand is NaN; it matches none of the tests
                // below, so all four comparisons give false.
                order = r1 < r2 ? -1 : r1 > r2 ? 1 : r1 == r2 ? 0 : 2;
            }
            bool result = current.op == psOpGe ? (order == 0 || order == 1)
                : current.op == psOpGt         ? order == 1
                : current.op == psOpLe         ? (order == 0 || order == -1)
                                               : order == -1;
            stack->pushBool(result);
            break;
        }
        case psOpIdiv:
        case psOpMod:
            i2 = stack->popInt();
            i1 = stack->popInt();
            if (i2 == 0)
                ThrowPrefilterError(-22, "Function:Division by zero in PostScript function.");
            // The lowest int divided by -1 does not fit an int and is undefined in C++, so the
            // quotient is a wrapping negation and the remainder 0. Other divisors truncate toward
            // zero: -7 2 idiv gives -3 and mod gives -1.
            if (i2 == -1)
                stack->pushInt(current.op == psOpIdiv ? wrap(0u - std::uint32_t(i1)) : 0);
            else
                stack->pushInt(current.op == psOpIdiv ? i1 / i2 : i1 % i2);
            break;
        case psOpIndex:
            stack->index(stack->popInt());
            break;
        case psOpLn:
            stack->pushReal(std::log(stack->popNum()));
            break;
        case psOpLog:
            stack->pushReal(std::log10(stack->popNum()));
            break;
        case psOpNeg:
            if (stack->topIsInt())
                stack->pushInt(wrap(0u - std::uint32_t(stack->popInt())));
            else
                stack->pushReal(-stack->popNum());
            break;
        case psOpNot:
            if (stack->topIsInt())
                stack->pushInt(~stack->popInt());
            else
                stack->pushBool(!stack->popBool());
            break;
        case psOpPop:
            stack->pop();
            break;
        case psOpRoll:
            // j is on top with n below it, so a b c 3 1 roll leaves c a b.
            i2 = stack->popInt();
            i1 = stack->popInt();
            stack->roll(i1, i2);
            break;
        case psOpSin:
            stack->pushReal(std::sin(stack->popNum() * kPi / 180.0));
            break;
        case psOpSqrt:
            stack->pushReal(std::sqrt(stack->popNum()));
            break;
        case psOpIf:
            b1 = stack->popBool();
            // codePtr is already p + 1, so the block at p + 3 is codePtr + 2, and the entry at p +
            // 2 holds the position to go on from. The jump is taken in both cases, since the
            // nested exec does not move this codePtr.
            if (b1)
                exec(stack, codePtr + 2);
            codePtr = code[std::size_t(codePtr) + 1].blk;
            break;
        case psOpIfelse:
            b1 = stack->popBool();
            // Entry p + 1 gives the start of the second block. Whichever block runs, its return
            // entry brings control back here.
            exec(stack, b1 ? codePtr + 2 : code[std::size_t(codePtr)].blk);
            codePtr = code[std::size_t(codePtr) + 1].blk;
            break;
        case psOpReturn:
            // Ends only this call of exec: a block goes back to its conditional, the outermost
            // call to transform.
            return;
        default:
            ThrowPrefilterError(-22, "Function:Internal: bad object in PostScript function code.");
        }
    }
}
