// The script operators on the interpreter's values, each operand a value or a reference to a
// variable: integers of every kind are worked out here and a text on the left is added to in
// place; any other pair goes to the variant operators. Answers, their kinds and marks, and the
// errors are the variant operators' own.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>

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
bool integerAnswer(uint8_t op, _KL_VALUE_TYPE leftType, int64_t l, int64_t r, int64_t& answer);
// The comparison of two integers, the right one already read into the left one's kind.
bool integerTest(uint8_t op, int64_t l, int64_t r, bool isSigned);
// Adds what `piece` adds to a text on the left of `+` to `text`, a text of one-byte characters
// free of NUL bytes: its text up to its first NUL byte, where the new text would be cut.
void appendPiece(CKLString& text, const CKLVariant& piece);

} // namespace KLScriptOperators
