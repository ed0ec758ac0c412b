// The script language's operators on variants. The left operand decides the kind of the result;
// the right one is read into that kind. Operands are never changed. Every refusal is
// EKLInvalidParamException ("KLStd", "KLVariant"); integer division by zero is refused the same way.
#pragma once

#include <netsetup/core/CKLVariant.h>

CKLVariant operator*(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator/(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator+(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator-(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator%(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator&(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator|(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator^(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator<<(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator>>(const CKLVariant& a, const CKLVariant& b);
CKLVariant operator~(const CKLVariant& a);
bool operator<(const CKLVariant& a, const CKLVariant& b);
bool operator<=(const CKLVariant& a, const CKLVariant& b);
bool operator>(const CKLVariant& a, const CKLVariant& b);
bool operator>=(const CKLVariant& a, const CKLVariant& b);
bool operator==(const CKLVariant& a, const CKLVariant& b);
bool operator!=(const CKLVariant& a, const CKLVariant& b);
bool operator&&(const CKLVariant& a, const CKLVariant& b);
bool operator||(const CKLVariant& a, const CKLVariant& b);
