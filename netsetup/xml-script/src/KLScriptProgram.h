// A checked script image decoded for the interpreter: its instructions with names and texts
// resolved, the runs the quick paths take in one step, and the variant access they share.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// An integer kind as the operators compute with it: every integer is read as a 64-bit number,
// sign- or zero-extended from its kind's width, and an answer is cut back to its kind's width.
struct KLScriptIntegerKind {
    // 64 less the width.
    uint8_t shift = 32;
    bool isSigned = true;
    int64_t normal(int64_t x) const
    {
        const uint64_t up = static_cast<uint64_t>(x) << shift;
        return isSigned ? static_cast<int64_t>(up) >> shift : static_cast<int64_t>(up >> shift);
    }
};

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
        // "s = s + a + b ...": on the first LOAD, the operands appended (each a variable or a
        // constant, at `index` of the instructions from here on: 2, 4, ...), their count here.
        uint32_t pieces = 0;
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
    static const CKLString* text(const CKLVariant& v) { return v.m_value.str; }

    // Integers of every kind. A kind keeps itself on a store, except "int32" and "uint32", which
    // a store makes "int" and "uint"; those are left to the plain instructions as targets.
    struct IntegerEntry {
        bool integer, keeps;
        KLScriptIntegerKind kind;
    };
    static const IntegerEntry& entry(_KL_VALUE_TYPE type)
    {
        static constexpr IntegerEntry none{false, false, {}};
        static constexpr IntegerEntry table[] = {
            none, none,
            {true, true, {56, true}}, {true, true, {56, false}},   // char, byte
            {true, true, {48, true}}, {true, true, {48, false}},   // short, ushort
            {true, true, {32, true}}, {true, true, {32, false}},   // int, uint
            {true, false, {32, true}}, {true, false, {32, false}}, // int32, uint32
            {true, true, {0, true}}, {true, true, {0, false}},     // int64, uint64
        };
        return static_cast<uint32_t>(type) < sizeof table / sizeof table[0] ? table[type] : none;
    }
    static bool integerKind(_KL_VALUE_TYPE type, KLScriptIntegerKind& kind)
    {
        const IntegerEntry& e = entry(type);
        kind = e.kind;
        return e.integer;
    }
    static bool isInteger(_KL_VALUE_TYPE type) { return entry(type).integer; }
    static bool keepsKind(_KL_VALUE_TYPE type) { return entry(type).keeps; }
    // The kind of an operator's answer whose left operand has this kind.
    static _KL_VALUE_TYPE answerType(_KL_VALUE_TYPE type)
    {
        return type == KL_VT_INT32 ? KL_VT_INT : type == KL_VT_UINT32 ? KL_VT_UINT : type;
    }
    // An integer variant's value, extended to 64 bits as its kind is. The value sits in the low
    // bytes of the cell.
    static int64_t integer64(const CKLVariant& v) { return entry(v.m_type).kind.normal(static_cast<int64_t>(v.m_value.raw)); }
    // Stores a value already cut to the variant's kind, as Set does: marked only when it changes.
    static void storeInteger64(CKLVariant& v, int64_t value)
    {
        if (integer64(v) == value)
            return;
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // An integer some store along the way changed: marked even where it ends as it began.
    static void storeChangedInteger64(CKLVariant& v, int64_t value)
    {
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // A fresh integer of the kind, as Set gives it.
    static void setInteger64(CKLVariant& v, _KL_VALUE_TYPE type, int64_t value)
    {
        reset(v);
        v.m_type = type;
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // The value in the cell's low bytes and zero above, as a fresh variant holds it.
    static void writeInteger64(CKLVariant& v, int64_t value)
    {
        v.m_value.raw = static_cast<uint64_t>(value) & (~uint64_t{0} >> entry(v.m_type).kind.shift);
    }
};
