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

} // namespace KLScriptOperators
