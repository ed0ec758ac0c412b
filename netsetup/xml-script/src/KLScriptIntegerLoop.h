// Integer loops that go round with their variables in registers: a loop whose test and whole
// body are integer sums, steps and calls of scripts that need no frame.
#pragma once

#include "KLScriptProgram.h"

#include <netsetup/xml-script/KLScriptOpcodes.h>

#include <cstdint>

class CKLVariant;

// The program of the script a name calls, where that script needs no frame (it only returns the
// sum, difference or product of its integer parameters) and may be called now; null otherwise.
class KLScriptLeaves {
public:
    virtual const KLScriptProgram* leafOf(uint32_t name) = 0;

protected:
    ~KLScriptLeaves() = default;
};

// The sum, difference or product (SC_ADD, SC_SUB, SC_MUL) of two integers, wrapping; the caller
// cuts it to its kind.
inline int64_t KLScriptFusedArithmetic(uint8_t op, int64_t l, int64_t r)
{
    uint64_t ul = static_cast<uint64_t>(l), ur = static_cast<uint64_t>(r);
    return static_cast<int64_t>(op == SC_ADD ? ul + ur : op == SC_SUB ? ul - ur : ul * ur);
}

// Runs an integer loop to its end when every variable it names holds an integer of a kind a
// store keeps and every script it calls needs no frame, leaving each variable as the runs one by
// one would (marked changed when a store changed it); false, having touched nothing, where the
// runs must take it.
bool KLScriptRunIntegerLoop(const KLScriptProgram::IntegerLoop& loop, CKLVariant* const* vars, KLScriptLeaves& leaves);
