// The value stack of a PostScript calculator function: 100 entries, the stack pointer counting down
// from 100 (empty) as values are pushed. Every operation stays inside the stack; violations raise -22.
#pragma once

enum PSObjectType { psBool = 0, psInt = 1, psReal = 2, psOperator = 3, psBlock = 4 };

struct PSObject {
    PSObjectType type;
    union {
        int booln;
        int intg;
        double real;
        int op;
        int blk;
    };
};

class PSStack {
public:
    static constexpr int size = 100;

    void pushBool(bool value);
    void pushInt(int value);
    void pushReal(double value);
    bool popBool();
    int popInt();
    // An integer or a real, as a double.
    double popNum();

    int count() const { return size - sp; }
    bool empty() const { return sp == size; }
    bool topIsInt() const { return sp < size && stack[sp].type == psInt; }
    bool topTwoAreInts() const { return sp < size - 1 && stack[sp].type == psInt && stack[sp + 1].type == psInt; }
    bool topIsReal() const { return sp < size && stack[sp].type == psReal; }
    bool topTwoAreNums() const;
    bool topTwoAreBools() const;

    // Copies of the top n entries in their order; nothing when n is below 0 or beyond the stack.
    void copy(int n);
    // The top n entries turn by j places, positive j towards the top.
    void roll(int n, int j);
    // A copy of the entry i places below the top (0 is the top).
    void index(int i);
    void pop();

    void checkOverflow(int n = 1) const;
    void checkUnderflow() const;
    void checkType(PSObjectType a, PSObjectType b) const;

private:
    PSObject stack[size];
    int sp = size;
};
