// The script language's operators on variants.
#include <netsetup/core/CKLVariantOperators.h>

#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/EKLException.h>

#include <cstdint>

// Evaluates the script operators by letting the kind of the left operand decide how the right one
// is converted. Arithmetic, bitwise and shift operators all go through binary, which passes
// integer work to integerResult and integerOp; the four orderings go through compare. A left
// operand that is a variant pointer or an object is first replaced by the value behind it, and the
// same function runs again on that value. Refused kinds and integer division by zero throw a
// heap-allocated EKLInvalidParamException labelled KLVariant, carrying the line where the macro is
// used.
#define KL_OPERATOR_THROW() throw new EKLInvalidParamException(KL_STD_TAG, "KLVariant", __LINE__)

namespace {

enum BinaryOp { OP_MUL, OP_DIV, OP_ADD, OP_SUB, OP_MOD, OP_AND, OP_OR, OP_XOR, OP_SHL, OP_SHR };
enum CompareOp { CMP_LT, CMP_LE, CMP_GT, CMP_GE };

bool isShift(BinaryOp op) { return op == OP_SHL || op == OP_SHR; }
bool isArithmetic(BinaryOp op) { return op == OP_MUL || op == OP_DIV || op == OP_ADD || op == OP_SUB; }

// Integer arithmetic in the width of the result kind; wraps, never traps. The caller sign- or
// zero-extends the operands to 64 bits and cuts the result back to its kind.
uint64_t integerOp(BinaryOp op, int64_t left, int64_t right, int widthBits, bool isSigned)
{
    // Signed overflow is undefined in C++, so products, sums and differences are formed on
    // unsigned copies, where wrapping is defined and the low bits come out the same.
    uint64_t ul = static_cast<uint64_t>(left);
    uint64_t ur = static_cast<uint64_t>(right);
    switch (op) {
    case OP_MUL: return ul * ur;
    case OP_ADD: return ul + ur;
    case OP_SUB: return ul - ur;
    case OP_DIV:
    case OP_MOD:
        // Covers both / and %. Float and Double operands are computed in binary and never meet
        // this test, so only integer division by zero throws.
        if (right == 0)
            KL_OPERATOR_THROW();
        if (isSigned) {
            // The one signed quotient that does not fit 64 bits. Narrower kinds need no such case:
            // -2147483648 / -1 gives 2147483648 here, and the cut back to int wraps it to
            // -2147483648.
            if (left == INT64_MIN && right == -1)
                return op == OP_DIV ? ul : 0;
            return static_cast<uint64_t>(op == OP_DIV ? left / right : left % right);
        }
        return op == OP_DIV ? ul / ur : ul % ur;
    case OP_AND: return ul & ur;
    case OP_OR: return ul | ur;
    case OP_XOR: return ul ^ ur;
    case OP_SHL:
    case OP_SHR: {
        // Masking keeps the count inside the width, because C++ leaves larger or negative counts
        // undefined. An Int shifted by 33 moves by 33 & 31 = 1 bit, while a 64-bit kind moves by
        // the full 33.
        int count = static_cast<int>(right) & (widthBits == 64 ? 63 : 31);
        if (op == OP_SHL)
            return ul << count;
        // Signed kinds shift the sign bit in, so -8 >> 1 is -4; unsigned kinds fill with zeros.
        if (isSigned)
            return static_cast<uint64_t>(left >> count);
        return ul >> count;
    }
    }
    return 0;
}

// Widens the left operand to 64 bits, computes there and cuts the result to T, so Byte 200 + 100 =
// 300 ends as 44. The right operand must already be converted to the left kind, or be a shift
// count.
template <typename T>
CKLVariant integerResult(BinaryOp op, T left, long long right, bool rightIsSigned)
{
    constexpr bool isSigned = std::is_signed_v<T>;
    int64_t l = isSigned ? static_cast<int64_t>(left) : static_cast<int64_t>(static_cast<uint64_t>(left));
    int64_t r = right;
    (void)rightIsSigned;
    int width = sizeof(T) * 8;
    // Char, Byte, Short and UShort compute in 32 bits.
    uint64_t result = integerOp(op, l, r, width < 32 ? 32 : width, isSigned);
    CKLVariant out;
    // The cast does the wrapping and also picks the Set overload, so T fixes the kind of the
    // result.
    out.Set(static_cast<T>(result));
    return out;
}

// Asks the object for its plain value. The object pointer is used directly, so a variant of the
// object kind must hold one.
CKLVariant objectValue(const CKLVariant& v)
{
    CKLVariant temporary;
    v.GetObjectIF()->ToVariant(temporary);
    return temporary;
}

// The operands are not interchangeable: the left kind selects the conversion of the right operand
// and the type of the result. Only the left operand is unwrapped here; the right one relies on its
// own conversion methods.
CKLVariant binary(const CKLVariant& a, const CKLVariant& b, BinaryOp op)
{
    // Addition is looked at before the numeric test because + on a left string appends text, which
    // need not be numeric. References and objects are unwrapped here too, so that a string behind
    // them is also appended to.
    if (op == OP_ADD) {
        switch (a.GetValueType()) {
        case KL_VT_OBJECTIF: return binary(objectValue(a), b, op);
        case KL_VT_VARIANTPTR: return binary(*a.GetVariantPtr(), b, op);
        case KL_VT_STRING: {
            CKLVariant out;
            // Works on a copy, so the left operand keeps its text.
            CKLString text = a.GetString();
            text += b.ToString(nullptr);
            out.Set(text);
            return out;
        }
        default: break;
        }
    }
    // For every other operator, and for + without a left string, both sides must count as numeric
    // before any conversion is made.
    if (!a.IsNumeric() || !b.IsNumeric())
        KL_OPERATOR_THROW();
    bool shift = isShift(op);
    // A shift count is read as a 32-bit integer and not in the left kind, so its value does not
    // depend on how narrow the left operand is.
    long long count = b.ToInt32(0);
    switch (a.GetValueType()) {
    // Booleans are refused as left operands even when they pass the numeric test above.
    case KL_VT_BOOLEAN: KL_OPERATOR_THROW();
    case KL_VT_CHAR: return integerResult<char>(op, a.GetChar(), shift ? count : b.ToChar(0), true);
    case KL_VT_BYTE: return integerResult<unsigned char>(op, a.GetByte(), shift ? count : b.ToByte(0), false);
    case KL_VT_SHORT: return integerResult<short>(op, a.GetShort(), shift ? count : b.ToShort(0), true);
    case KL_VT_USHORT:
        return integerResult<unsigned short>(op, a.GetUShort(), shift ? count : b.ToUShort(0), false);
    case KL_VT_INT: return integerResult<int>(op, a.GetInt(), shift ? count : b.ToInt(0), true);
    case KL_VT_UINT: return integerResult<unsigned int>(op, a.GetUInt(), shift ? count : b.ToUInt(0), false);
    case KL_VT_INT32: return integerResult<int>(op, a.GetInt32(), b.ToInt32(0), true);
    case KL_VT_UINT32:
        return integerResult<unsigned int>(op, a.GetUInt32(), shift ? count : b.ToUInt32(0), false);
    case KL_VT_INT64: return integerResult<long long>(op, a.GetInt64(), shift ? count : b.ToInt64(0), true);
    case KL_VT_UINT64:
        // The cast to long long keeps all 64 bits; integerOp turns them back into an unsigned
        // value before using them.
        return integerResult<unsigned long long>(
            op, a.GetUInt64(), shift ? count : static_cast<long long>(b.ToUInt64(0)), false);
    case KL_VT_FLOAT:
    case KL_VT_DOUBLE: {
        // Floating kinds support only * / + and -, so %, the bitwise operators and shifts throw.
        if (!isArithmetic(op))
            KL_OPERATOR_THROW();
        CKLVariant out;
        if (a.GetValueType() == KL_VT_FLOAT) {
            // A Float on the left pulls the right operand down to float precision, even when that
            // operand is a Double.
            float l = a.GetFloat(), r = b.ToFloat(0.0f);
            out.Set(op == OP_MUL ? l * r : op == OP_DIV ? l / r : op == OP_ADD ? l + r : l - r);
        } else {
            double l = a.GetDouble(), r = b.ToDouble(0.0);
            out.Set(op == OP_MUL ? l * r : op == OP_DIV ? l / r : op == OP_ADD ? l + r : l - r);
        }
        return out;
    }
    // A left string arrives here for every operator except +, and both sides become 32-bit
    // integers. With "5" on the left and 2 on the right, - computes 5 - 2 = 3 while + appends
    // text.
    case KL_VT_STRING: return integerResult<int>(op, a.ToInt32(0), b.ToInt32(0), true);
    case KL_VT_BYTEARRAY:
    case KL_VT_DATETIME:
    case KL_VT_IPV4ADDRESS:
    case KL_VT_XMLDOCUMENT: KL_OPERATOR_THROW();
    case KL_VT_VARIANTPTR: return binary(*a.GetVariantPtr(), b, op);
    case KL_VT_OBJECTIF: return binary(objectValue(a), b, op);
    default: return CKLVariant();
    }
}

template <typename T>
bool ordered(T l, T r, CompareOp op)
{
    switch (op) {
    case CMP_LT: return l < r;
    case CMP_LE: return l <= r;
    case CMP_GT: return l > r;
    default: return l >= r;
    }
}

// Orders two variants after converting the right one to the left kind, so swapping the operands
// can change the method of comparison: a left string compares as text, a left Int as numbers.
bool compare(const CKLVariant& a, const CKLVariant& b, CompareOp op)
{
    switch (a.GetValueType()) {
    case KL_VT_BOOLEAN:
    case KL_VT_BYTEARRAY:
    case KL_VT_DATETIME:
    case KL_VT_XMLDOCUMENT: KL_OPERATOR_THROW();
    // Signed kinds widen to long long and unsigned ones to unsigned long long, which preserves
    // every value, so one template serves all the widths.
    case KL_VT_CHAR: return ordered<long long>(a.GetChar(), b.ToChar(0), op);
    case KL_VT_SHORT: return ordered<long long>(a.GetShort(), b.ToShort(0), op);
    case KL_VT_INT: return ordered<long long>(a.GetInt(), b.ToInt(0), op);
    case KL_VT_INT32: return ordered<long long>(a.GetInt32(), b.ToInt32(0), op);
    case KL_VT_INT64: return ordered<long long>(a.GetInt64(), b.ToInt64(0), op);
    case KL_VT_BYTE: return ordered<unsigned long long>(a.GetByte(), b.ToByte(0), op);
    case KL_VT_USHORT: return ordered<unsigned long long>(a.GetUShort(), b.ToUShort(0), op);
    case KL_VT_UINT: return ordered<unsigned long long>(a.GetUInt(), b.ToUInt(0), op);
    case KL_VT_UINT32: return ordered<unsigned long long>(a.GetUInt32(), b.ToUInt32(0), op);
    case KL_VT_UINT64: return ordered<unsigned long long>(a.GetUInt64(), b.ToUInt64(0), op);
    // If either side is NaN, all four orderings are false.
    case KL_VT_FLOAT: return ordered<float>(a.GetFloat(), b.ToFloat(0.0f), op);
    case KL_VT_DOUBLE: return ordered<double>(a.GetDouble(), b.ToDouble(0.0), op);
    case KL_VT_STRING: {
        const CKLString& l = a.GetString();
        CKLString r = b.ToString(nullptr);
        switch (op) {
        case CMP_LT: return l < r;
        case CMP_LE: return l <= r;
        case CMP_GT: return l > r;
        default: return l >= r;
        }
    }
    case KL_VT_IPV4ADDRESS: {
        const CKLSocketAddress& l = a.GetIPv4Address();
        CKLSocketAddress r = b.ToIPv4Address(nullptr);
        switch (op) {
        case CMP_LT: return l < r;
        case CMP_LE: return l <= r;
        case CMP_GT: return l > r;
        default: return l >= r;
        }
    }
    case KL_VT_VARIANTPTR: return compare(*a.GetVariantPtr(), b, op);
    case KL_VT_OBJECTIF: return compare(objectValue(a), b, op);
    // Kinds not listed are unordered: each of the four operators returns false, so a false < does
    // not imply a true >=.
    default: return false;
    }
}

} // namespace

CKLVariant operator*(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_MUL); }
CKLVariant operator/(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_DIV); }
CKLVariant operator+(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_ADD); }
CKLVariant operator-(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_SUB); }
CKLVariant operator%(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_MOD); }
CKLVariant operator&(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_AND); }
CKLVariant operator|(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_OR); }
CKLVariant operator^(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_XOR); }
CKLVariant operator<<(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_SHL); }
CKLVariant operator>>(const CKLVariant& a, const CKLVariant& b) { return binary(a, b, OP_SHR); }

// Unlike the binary operators, this does not keep narrow kinds: Char, Byte, Short and UShort yield
// an int.
CKLVariant operator~(const CKLVariant& a)
{
    CKLVariant out;
    switch (a.GetValueType()) {
    case KL_VT_CHAR: out.Set(static_cast<int>(~static_cast<int32_t>(a.GetChar()))); break;
    case KL_VT_SHORT: out.Set(static_cast<int>(~static_cast<int32_t>(a.GetShort()))); break;
    // The complement is taken in 32 bits and read as signed, so Byte 5 becomes 0xFFFFFFFA, which
    // is -6.
    case KL_VT_BYTE: out.Set(static_cast<int>(~static_cast<uint32_t>(a.GetByte()))); break;
    case KL_VT_USHORT: out.Set(static_cast<int>(~static_cast<uint32_t>(a.GetUShort()))); break;
    case KL_VT_INT: case KL_VT_INT32: out.Set(static_cast<int>(~a.GetInt())); break;
    case KL_VT_UINT: case KL_VT_UINT32: out.Set(static_cast<unsigned int>(~a.GetUInt())); break;
    case KL_VT_INT64: out.Set(static_cast<long long>(~a.GetInt64())); break;
    case KL_VT_UINT64: out.Set(static_cast<unsigned long long>(~a.GetUInt64())); break;
    case KL_VT_STRING: out.Set(static_cast<int>(~a.ToInt32(0))); break;
    // A reference is followed like every binary operator follows it.
    case KL_VT_VARIANTPTR: return ~(*a.GetVariantPtr());
    case KL_VT_OBJECTIF: return ~objectValue(a);
    // Other kinds, such as Boolean and Double, return the default-constructed variant instead of
    // throwing.
    default: break;
    }
    return out;
}

bool operator<(const CKLVariant& a, const CKLVariant& b) { return compare(a, b, CMP_LT); }
bool operator<=(const CKLVariant& a, const CKLVariant& b) { return compare(a, b, CMP_LE); }
bool operator>(const CKLVariant& a, const CKLVariant& b) { return compare(a, b, CMP_GT); }
bool operator>=(const CKLVariant& a, const CKLVariant& b) { return compare(a, b, CMP_GE); }
// Equality is decided by Equals and not by compare, so the kinds that compare refuses are not
// refused at this point.
bool operator==(const CKLVariant& a, const CKLVariant& b) { return a.Equals(b); }
bool operator!=(const CKLVariant& a, const CKLVariant& b) { return !a.Equals(b); }

// An overloaded && evaluates both operand expressions before the call; only the conversion of b is
// skipped when a is false.
bool operator&&(const CKLVariant& a, const CKLVariant& b)
{
    return a.ToBoolean(false) && b.ToBoolean(false);
}

// As with &&, both operand expressions are evaluated first, and a true a spares only the
// conversion of b.
bool operator||(const CKLVariant& a, const CKLVariant& b)
{
    return a.ToBoolean(false) || b.ToBoolean(false);
}
