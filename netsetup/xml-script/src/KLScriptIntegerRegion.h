// Integer regions: a loop whose test and whatever its body runs most are fused integer runs
// (stores of sums and expressions, steps, and tests branching among them), taken round with its
// variables in registers until it leaves for code of another kind.
#pragma once

#include "KLScriptProgram.h"

#include <cstddef>

class CKLVariant;

// Finds the regions of a decoded program whose fused runs know where they go on, and marks the
// loop tests that head them.
void KLScriptFindIntegerRegions(KLScriptProgram& program);

// Runs a region from its test when every variable it names holds an integer of a kind a store
// keeps: each store and test as its fused run would take it, each variable left as the runs one
// by one would leave it (marked where a store changed it). Sets `pc` to the instruction where
// the region was left, or to the head of a run it cannot take (a divisor of 0), which the run's
// own instructions then take. False, having touched nothing, where a variable is of another kind.
bool KLScriptRunIntegerRegion(const KLScriptProgram::IntegerRegion& region, CKLVariant* const* vars, size_t& pc);
