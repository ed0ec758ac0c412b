// Type 4: a PostScript calculator program, compiled once into a flat code array and run on a fresh
// PSStack for every evaluation.
//
// Conditionals compile at the position p of their first '{' to: p the operator (if or ifelse), p + 1 a
// block entry with the start of the second block (ifelse), p + 2 a block entry with the position after
// the last block, p + 3 the first block ending in a return entry; the second block follows. Code only
// jumps forwards and blocks nest at most maxNesting deep, so running a program always ends.
#pragma once

#include "pdf/Function.h"
#include "pdf/PSStack.h"

#include <memory>
#include <vector>

class GString;
class PDFStream;

// 0 to 39 are the positions of the names in psOpNames; then if, ifelse and return.
enum PSOp {
    psOpAbs, psOpAdd, psOpAnd, psOpAtan, psOpBitshift, psOpCeiling, psOpCopy, psOpCos, psOpCvi, psOpCvr,
    psOpDiv, psOpDup, psOpEq, psOpExch, psOpExp, psOpFalse, psOpFloor, psOpGe, psOpGt, psOpIdiv,
    psOpIndex, psOpLe, psOpLn, psOpLog, psOpLt, psOpMod, psOpMul, psOpNe, psOpNeg, psOpNot,
    psOpOr, psOpPop, psOpRoll, psOpRound, psOpSin, psOpSqrt, psOpSub, psOpTrue, psOpTruncate, psOpXor,
    psOpIf, psOpIfelse, psOpReturn,
};

extern const char* const psOpNames[40];

class PostScriptFunction : public Function {
public:
    static constexpr int maxNesting = 64;
    static constexpr int maxCodeSize = 1 << 20;

    PostScriptFunction(Object* funcObj, Dict* dict);
    PostScriptFunction(const PostScriptFunction& other);
    ~PostScriptFunction() override;
    Function* copy() const override { return new PostScriptFunction(*this); }
    int getType() const override { return 4; }
    // Pushes the inputs as reals, runs the program and pops the outputs (last first), each clipped to
    // its range. Evaluation errors raise -22.
    void transform(const double* in, double* out) const override;
    int isOk() const override { return ok; }

    // Every byte the compiler read, white space included.
    const GString* getCodeString() const { return codeString.get(); }
    const std::vector<PSObject>& getCode() const { return code; }

private:
    // The next token of the program, or null at the end of the stream.
    GString* getToken(PDFStream* stream);
    int parseCode(PDFStream* stream, int* codePtr, int depth);
    void store(int position, const PSObject& entry);
    void exec(PSStack* stack, int codePtr) const;

    std::unique_ptr<GString> codeString;
    std::vector<PSObject> code;
    int ok = 0;
};
