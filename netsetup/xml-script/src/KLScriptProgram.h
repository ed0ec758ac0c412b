// A checked script image decoded for the interpreter: its instructions with names and texts
// resolved, and the runs the quick paths take in one step.
#pragma once

#include "KLScriptVariantAccess.h"

struct KLScriptBuiltin;

#include <netsetup/core/CKLString.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

inline uint32_t KLScriptBE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
           | p[3];
}

struct KLScriptProgram {
    struct Instruction {
        uint8_t op;
        // A declaration's kind.
        uint8_t type;
        // Where the instruction stands in the code, for line numbers and the debugger.
        uint32_t offset;
        // A name or text index, or the instruction a jump lands on (the count for the end).
        uint32_t index;
        uint32_t pattern;
        double real;
        // A run of plain instructions this one starts that a quick run may take in one step,
        // when its variables hold plain integers: "a < b" with its branch, "t = a + b", "v++".
        uint8_t fuse = 0;
        uint8_t fusedOp = 0;
        bool aConstant = false, bConstant = false;
        uint32_t a = 0, b = 0;
        uint32_t target = 0;
        // Where a quick run goes on after this fused run (and, for a test, when it fails),
        // past the jumps that follow; whether a jump was passed on the way.
        uint32_t next = 0, elseNext = 0;
        bool nextJumps = false, elseJumps = false;
        // A step whose next run is a test: a quick run takes the test at once.
        bool stepTests = false;
        // A call whose arguments stay on the value stack where their code left them (set on its
        // start, its arguments and the call); the call's argument count.
        bool direct = false;
        uint32_t arguments = 0;
        // A loop test that heads an integer loop: its number in `loops`, plus one; or one that
        // heads an integer region, its number in `regions`, plus one.
        uint32_t loop = 0;
        uint32_t region = 0;
        // "s = s + ... + ...", whatever each piece is: the sums that take the text built so far on
        // their left and the store that ends them, each knowing the name of `s` (in `index`), so
        // a text there may be added to in place (no piece reads `s`).
        bool accumulates = false;
        // A variable or constant that such a sum (the next instruction) adds: it goes onto the text
        // without being pushed.
        bool accumulatesPiece = false;
        // On the first LOAD of "s = s + a + b ..." whose every piece is such a one: their count, so
        // the whole statement goes in one step.
        uint32_t appends = 0;
        // An integer expression's terms in `terms`, from `expression` on, and their count.
        uint32_t expression = 0;
        uint32_t expressionTerms = 0;
        // What a quick run tries first (the fused run this instruction heads, if any), then where
        // that cannot take it (a second fused run, or the instruction as a quick run takes it), and
        // the instruction as a quick run takes it; an opcode stands for the instruction as it is.
        uint8_t action = 0, then = 0, quickOp = 0;
    };
    enum Action : uint8_t {
        ACTION_COMPARE_BRANCH = 0x80,
        ACTION_ASSIGN_ARITHMETIC,
        ACTION_ASSIGN_CALL,
        ACTION_STEP,
        ACTION_EXPRESSION,
        ACTION_CALL_OPERANDS,
        ACTION_ARGUMENT,
        ACTION_RETURN_ARITHMETIC,
        ACTION_JUMP,
        // A direct call's start and arguments, its arguments left on the stack, and the call.
        ACTION_NOTHING,
        ACTION_ARGUMENT_STAYS,
        ACTION_CALL_DIRECT,
        ACTION_ACCUMULATE,
        ACTION_ACCUMULATED,
        ACTION_ACCUMULATE_PIECE,
        ACTION_APPENDS,
    };
    enum Fuse : uint8_t {
        FUSE_NONE,
        FUSE_COMPARE_BRANCH,
        FUSE_ASSIGN_ARITHMETIC,
        FUSE_STEP,
        FUSE_ARGUMENT,
        FUSE_RETURN_ARITHMETIC,
        FUSE_CALL,
        // "v = f(...)" of an integer variable and a script answered without a frame.
        FUSE_ASSIGN_CALL,
        // An integer expression of any shape (variables, numbers, the integer operators, at most
        // one comparison, last) stored into the variable this LOAD names, tested by the branch
        // after it, or pushed.
        FUSE_ASSIGN_EXPRESSION,
        FUSE_TEST_EXPRESSION,
        FUSE_PUSH_EXPRESSION,
    };
    // A term of an integer expression, in the code's order: a variable (SC_LOAD and its name), a
    // number (SC_PUSH_INT or SC_PUSH_UINT and its bits) or an operator.
    struct Term {
        uint8_t op;
        uint32_t value;
    };
    static constexpr size_t kExpressionDepth = 8, kExpressionTerms = 32;
    std::vector<Term> terms;
    // The arguments of fused calls: a variable (its name), a number (its bits), a text constant (its
    // index in `texts`) or an integer expression (its first term in `terms`, and their count).
    struct Operand {
        enum Kind : uint8_t { VARIABLE, NUMBER, TEXT, EXPRESSION };
        Kind kind;
        uint32_t value;
        uint32_t terms = 0;
        bool constant() const { return kind == NUMBER; }
    };
    std::vector<Operand> callOperands;
    // A loop whose test and whole body are fused integer runs: a quick run takes it round with
    // its variables in registers, the loop's variables first and its numbers from kLoopNames on.
    static constexpr size_t kLoopNames = 8, kLoopNumbers = 8, kLoopSteps = 16, kLoopArguments = 4;
    struct IntegerLoop {
        // A sum (op ADD, SUB or MUL of registers a and b into to), or "to = f(...)" of a script
        // that needs no frame (op 0): the callee's name and the registers of its arguments.
        struct Step {
            uint8_t op, to, a, b;
            uint32_t callee = 0;
            uint8_t argumentCount = 0;
            uint8_t arguments[kLoopArguments] = {};
        };
        std::vector<uint32_t> names;
        std::vector<int32_t> numbers;
        std::vector<Step> steps;
        uint8_t test = 0, testA = 0, testB = 0;
        // Where the run goes on once the test fails.
        uint32_t exit = 0;
    };
    std::vector<IntegerLoop> loops;
    // A loop whose test and whatever its body runs most are fused integer runs, branches among
    // them included: a quick run takes it round with its variables in registers until it leaves
    // for code of another kind (see KLScriptIntegerRegion.h).
    struct IntegerRegion {
        struct Node {
            // A store of the terms' value into register `to`, or a branch on it.
            bool test = false;
            uint8_t to = 0;
            uint32_t terms = 0, termCount = 0;
            // The node run next (or next when the test holds) and when it fails: a node's number,
            // or, at or past kExit, the instruction at that distance past it where the region is left.
            uint32_t next = 0, elseNext = 0;
            // The node's first instruction, where a run the region cannot take goes on.
            uint32_t head = 0;
        };
        static constexpr uint32_t kExit = 1u << 31;
        static constexpr size_t kRegisters = 32;
        // The name each register holds.
        std::vector<uint32_t> names;
        // The nodes' terms, a variable given as its register.
        std::vector<Term> terms;
        // The loop's test first.
        std::vector<Node> nodes;
    };
    std::vector<IntegerRegion> regions;
    std::vector<Instruction> code;
    // Variables and functions, one entry per distinct name, so a name has one slot per run.
    std::vector<CKLString> names;
    // The built-in each name calls, or null.
    std::vector<const KLScriptBuiltin*> builtins;
    // String constants, unmasked.
    std::vector<CKLString> texts;
    bool calls = false;
    std::vector<std::pair<_KL_VALUE_TYPE, uint32_t>> params;
    // No two parameters share a name.
    bool distinctParams = true;
    // The names the code declares, each once.
    std::vector<uint32_t> declared;
    // A script that only returns the sum, difference or product of integer parameters and numbers
    // (all its parameters integers of their own names): a quick call with integer arguments works
    // out its answer without a frame. For each operand, its parameter, or -1 for a number.
    bool leaf = false;
    int leafA = -1, leafB = -1;
    // Text parameters no code of the script writes (never assigned, stepped or declared again, and
    // their script's every call direct): a call from a script may let such a parameter read the
    // caller's text where it stands rather than a copy. A host function it is passed to gets a copy.
    std::vector<bool> borrows;
    // No straight run of code between jumps takes a value it did not push itself, so whatever
    // is on the stack at a jump is dead and the stack may be emptied there.
    bool balanced = true;
};
