// The script operators on the interpreter's values, each operand a value or a reference to a
// variable: integers of every kind are worked out here and a text on the left is added to in
// place; any other pair goes to the variant operators. Answers, their kinds and marks, and the
// errors are the variant operators' own.
#pragma once

#include "KLScriptVariantAccess.h"

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <cstdint>
#include <type_traits>

namespace KLScriptOperators {

// `a op b` (op one of SC_MUL to SC_SHR) into `into`, which is neither operand.
void binary(uint8_t op, const CKLVariant& a, const CKLVariant& b, CKLVariant& into);
// `a op b` into `a`'s own slot, whose value or reference the answer replaces; a text held there is
// added to where it stands.
void binaryInPlace(uint8_t op, CKLVariant& a, const CKLVariant& b);
// `a op b` for the comparisons and the logical operators (SC_LT to SC_OR).
bool test(uint8_t op, const CKLVariant& a, const CKLVariant& b);
// Two integers, each as its kind extends it to 64 bits: the answer of `l op r` (op one of SC_MUL to
// SC_SHR) in the left one's kind, the right one read into that kind (a shift count as a 32-bit
// number), wrapping as the operators wrap. False for a divisor of 0, which the operators refuse.
inline bool integerAnswer(uint8_t op, _KL_VALUE_TYPE leftType, int64_t l, int64_t r, int64_t& answer);
// The comparison of two integers, the right one already read into the left one's kind.
inline bool integerTest(uint8_t op, int64_t l, int64_t r, bool isSigned);
// Adds what `piece` adds to a text on the left of `+` to `text`, a text of one-byte characters
// free of NUL bytes: its text up to its first NUL byte, where the new text would be cut.
void appendPiece(CKLString& text, const CKLVariant& piece);

inline bool integerAnswer(uint8_t op, _KL_VALUE_TYPE leftType, int64_t l, int64_t right, int64_t& answer)
{
    KLScriptIntegerKind kind;
    KLScriptVariantAccess::integerKind(leftType, kind);
    const uint64_t ul = static_cast<uint64_t>(l);
    uint64_t bits;
    if (op == SC_SHL || op == SC_SHR) {
        // Only the count's low 5 bits count, or its low 6 for a 64-bit kind.
        const int count = static_cast<int32_t>(static_cast<uint64_t>(right)) & (kind.shift == 0 ? 63 : 31);
        if (op == SC_SHL)
            bits = ul << count;
        else
            bits = kind.isSigned ? static_cast<uint64_t>(l >> count) : ul >> count;
    } else {
        const int64_t r = kind.normal(right);
        const uint64_t ur = static_cast<uint64_t>(r);
        switch (op) {
        case SC_MUL: bits = ul * ur; break;
        case SC_ADD: bits = ul + ur; break;
        case SC_SUB: bits = ul - ur; break;
        case SC_BIT_AND: bits = ul & ur; break;
        case SC_BIT_OR: bits = ul | ur; break;
        case SC_BIT_XOR: bits = ul ^ ur; break;
        default:
            if (r == 0)
                return false;
            if (!kind.isSigned)
                bits = op == SC_DIV ? ul / ur : ul % ur;
            else if (l == INT64_MIN && r == -1)
                bits = op == SC_DIV ? ul : 0;
            else
                bits = static_cast<uint64_t>(op == SC_DIV ? l / r : l % r);
            break;
        }
    }
    answer = kind.normal(static_cast<int64_t>(bits));
    return true;
}

inline bool integerTest(uint8_t op, int64_t l, int64_t r, bool isSigned)
{
    if (!isSigned) {
        l = static_cast<int64_t>(static_cast<uint64_t>(l) ^ (uint64_t{1} << 63));
        r = static_cast<int64_t>(static_cast<uint64_t>(r) ^ (uint64_t{1} << 63));
    }
    switch (op) {
    case SC_LT: return l < r;
    case SC_GT: return l > r;
    case SC_LE: return l <= r;
    case SC_GE: return l >= r;
    case SC_EQ: return l == r;
    default: return l != r;
    }
}

// How an operation's left operand reads: as one of the four plain kinds (the right one then read
// into it by a cast), or as a narrow kind the operators' own arithmetic works out.
enum Width : uint8_t { W_INT, W_UINT, W_INT64, W_UINT64, W_NARROW };

inline Width widthOf(_KL_VALUE_TYPE type)
{
    switch (type) {
    case KL_VT_INT: case KL_VT_INT32: return W_INT;
    case KL_VT_UINT: case KL_VT_UINT32: return W_UINT;
    case KL_VT_INT64: return W_INT64;
    case KL_VT_UINT64: return W_UINT64;
    default: return W_NARROW;
    }
}

// `l op r` (any operator or comparison) in the plain kind T stands for, the right one read into
// it, as the operators compute it: unsigned wrapping arithmetic, a 32-bit division in 64 bits, the
// shift count's low bits, comparisons in T; the answer as its kind extends it to 64 bits, a
// comparison's as 0 or 1. False for a divisor of 0.
template <typename T>
inline bool plainAnswer(uint8_t op, int64_t left, int64_t right, int64_t& out)
{
    using U = std::make_unsigned_t<T>;
    const T l = static_cast<T>(left), r = static_cast<T>(right);
    const U ul = static_cast<U>(l), ur = static_cast<U>(r);
    constexpr int countMask = sizeof(T) == 8 ? 63 : 31;
    T answer;
    switch (op) {
    case SC_MUL: answer = static_cast<T>(static_cast<U>(ul * ur)); break;
    case SC_ADD: answer = static_cast<T>(static_cast<U>(ul + ur)); break;
    case SC_SUB: answer = static_cast<T>(static_cast<U>(ul - ur)); break;
    case SC_BIT_AND: answer = static_cast<T>(ul & ur); break;
    case SC_BIT_OR: answer = static_cast<T>(ul | ur); break;
    case SC_BIT_XOR: answer = static_cast<T>(ul ^ ur); break;
    case SC_SHL: answer = static_cast<T>(static_cast<U>(ul << (static_cast<int32_t>(right) & countMask))); break;
    case SC_SHR: answer = static_cast<T>(l >> (static_cast<int32_t>(right) & countMask)); break;
    case SC_DIV: case SC_MOD:
        if (r == 0)
            return false;
        if constexpr (std::is_signed_v<T> && sizeof(T) == 8) {
            if (l == INT64_MIN && r == -1) {
                answer = op == SC_DIV ? l : 0;
                break;
            }
        }
        if constexpr (std::is_signed_v<T>)
            answer = static_cast<T>(op == SC_DIV ? static_cast<int64_t>(l) / r : static_cast<int64_t>(l) % r);
        else
            answer = op == SC_DIV ? static_cast<T>(ul / ur) : static_cast<T>(ul % ur);
        break;
    case SC_LT: out = l < r; return true;
    case SC_GT: out = l > r; return true;
    case SC_LE: out = l <= r; return true;
    case SC_GE: out = l >= r; return true;
    case SC_EQ: out = l == r; return true;
    default: out = l != r; return true;
    }
    out = static_cast<int64_t>(answer);
    return true;
}

} // namespace KLScriptOperators
