// A checked script image decoded for the interpreter: its instructions with names and texts
// resolved, the runs the quick paths take in one step, and the variant access they share.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>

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
        // Where the quick loop goes on after this fused run (and, for a test, when it fails),
        // past the jumps that follow; whether a jump was passed on the way.
        uint32_t next = 0, elseNext = 0;
        bool nextJumps = false, elseJumps = false;
        // A step whose next run is a test: the quick loop takes the test at once.
        bool stepTests = false;
        // A call to a script whose arguments stay on the value stack where their code left them
        // (set on its start, its arguments and the call); the call's argument count.
        bool direct = false;
        uint32_t arguments = 0;
        // A loop test that heads an integer loop: its number in `loops`, plus one.
        uint32_t loop = 0;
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
    };
    // The arguments of fused calls, each a variable or a number.
    struct Operand {
        uint32_t value;
        bool constant;
    };
    std::vector<Operand> callOperands;
    // A loop whose test and whole body are fused integer runs: a quick run takes it round with
    // its variables in registers, the loop's variables first and its numbers from kLoopNames on.
    static constexpr size_t kLoopNames = 8, kLoopNumbers = 8, kLoopSteps = 16;
    struct IntegerLoop {
        struct Step {
            uint8_t op, to, a, b;
        };
        std::vector<uint32_t> names;
        std::vector<int32_t> numbers;
        std::vector<Step> steps;
        uint8_t test = 0, testA = 0, testB = 0;
        // Where the run goes on once the test fails.
        uint32_t exit = 0;
    };
    std::vector<IntegerLoop> loops;
    std::vector<Instruction> code;
    // Variables and functions, one entry per distinct name, so a name has one slot per run.
    std::vector<CKLString> names;
    std::vector<bool> basic;
    // String constants, unmasked.
    std::vector<CKLString> texts;
    bool calls = false;
    std::vector<std::pair<_KL_VALUE_TYPE, uint32_t>> params;
    // A script that only returns the sum, difference or product of integer parameters and numbers
    // (all its parameters integers of their own names): a quick call with integer arguments works
    // out its answer without a frame. For each operand, its parameter, or -1 for a number.
    bool leaf = false;
    int leafA = -1, leafB = -1;
    // No straight run of code between jumps takes a value it did not push itself, so whatever
    // is on the stack at a jump is dead and the stack may be emptied there.
    bool balanced = true;
};

// The variant's value in place, for the interpreter's integer, Boolean and reference paths.
// Each writer leaves the variant as a fresh one given the same value would be.
struct KLScriptVariantAccess {
    static bool owned(const CKLVariant& v) { return v.m_type >= KL_VT_STRING && v.m_type <= KL_VT_XMLDOCUMENT; }
    static void reset(CKLVariant& v)
    {
        if (owned(v))
            v.freeValue();
        v.m_type = KL_VT_EMPTY;
        v.m_value.raw = 0;
        v.m_modify = false;
    }
    static _KL_VALUE_TYPE type(const CKLVariant& v) { return v.m_type; }
    // One reference followed, as every operator follows the reference LOAD pushes.
    static const CKLVariant& target(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR && v.m_value.variant ? *v.m_value.variant : v;
    }
    static CKLVariant* reference(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR ? v.m_value.variant : nullptr;
    }
    static int32_t integer(const CKLVariant& v) { return v.m_value.i; }
    static bool boolean(const CKLVariant& v) { return v.m_value.b; }
    static void setInteger(CKLVariant& v, int32_t value)
    {
        reset(v);
        v.m_type = KL_VT_INT;
        v.m_value.i = value;
        v.m_modify = true;
    }
    static void setBoolean(CKLVariant& v, bool value)
    {
        reset(v);
        v.m_type = KL_VT_BOOLEAN;
        v.m_value.b = value;
        v.m_modify = true;
    }
    static void setReference(CKLVariant& v, CKLVariant* to)
    {
        reset(v);
        v.m_type = KL_VT_VARIANTPTR;
        v.m_value.variant = to;
        v.m_modify = true;
    }
    // Stores an integer into an integer variant as Set does: marked only when it changes.
    static void storeInteger(CKLVariant& v, int32_t value)
    {
        if (v.m_value.i != value) {
            v.m_value.i = value;
            v.m_modify = true;
        }
    }
    // An integer some store along the way changed: marked even where it ends as it began.
    static void storeChangedInteger(CKLVariant& v, int32_t value)
    {
        v.m_value.i = value;
        v.m_modify = true;
    }
    static CKLString* text(CKLVariant& v) { return v.m_value.str; }
};
