// Stack of the PostScript calculator.
#include "pdf/PSStack.h"

#include "pdf/PrefilterError.h"

// Moves typed values on and off a fixed array whose live entries run from sp up to size. A push
// checks for room, lowers sp and then writes the entry; a typed pop checks for emptiness, then the
// type, and only then raises sp, so a failed check leaves the stack as it was. checkType reads
// stack[sp] and therefore has to follow checkUnderflow.
void PSStack::checkOverflow(int n) const
{
    if (sp - n < 0)
        ThrowPrefilterError(-22, "Function:Stack overflow in PostScript function.");
}

void PSStack::checkUnderflow() const
{
    if (sp == size)
        ThrowPrefilterError(-22, "Function:Stack underflow in PostScript function.");
}

void PSStack::checkType(PSObjectType a, PSObjectType b) const
{
    if (stack[sp].type != a && stack[sp].type != b)
        ThrowPrefilterError(-22, "Function:Type mismatch in PostScript function.");
}

void PSStack::pushBool(bool value)
{
    checkOverflow();
    --sp;
    stack[sp].type = psBool;
    stack[sp].booln = value ? 1 : 0;
}

void PSStack::pushInt(int value)
{
    checkOverflow();
    --sp;
    stack[sp].type = psInt;
    stack[sp].intg = value;
}

void PSStack::pushReal(double value)
{
    checkOverflow();
    --sp;
    stack[sp].type = psReal;
    stack[sp].real = value;
}

bool PSStack::popBool()
{
    checkUnderflow();
    checkType(psBool, psBool);
    return stack[sp++].booln != 0;
}

int PSStack::popInt()
{
    checkUnderflow();
    checkType(psInt, psInt);
    return stack[sp++].intg;
}

double PSStack::popNum()
{
    checkUnderflow();
    checkType(psInt, psReal);
    // Raising sp erases nothing, so the entry can still be read here; the next push would
    // overwrite it.
    const PSObject& top = stack[sp++];
    return top.type == psInt ? double(top.intg) : top.real;
}

bool PSStack::topTwoAreNums() const
{
    return sp < size - 1 && (stack[sp].type == psInt || stack[sp].type == psReal)
        && (stack[sp + 1].type == psInt || stack[sp + 1].type == psReal);
}

bool PSStack::topTwoAreBools() const
{
    return sp < size - 1 && stack[sp].type == psBool && stack[sp + 1].type == psBool;
}

void PSStack::copy(int n)
{
    if (n < 0 || n > count())
        return;
    checkOverflow(n);
    // With sp 97 and n 2, entries 98 and 97 go to 96 and 95, and sp becomes 95.
    for (int i = sp + n - 1; i >= sp; --i)
        stack[i - n] = stack[i];
    sp -= n;
}

void PSStack::roll(int n, int j)
{
    if (n <= 0)
        return;
    if (n > count())
        ThrowPrefilterError(-22, "Function:Stack underflow in PostScript function.");
    // Brings j into 0 to n - 1; n is above 0 here. For n 3, j -1 becomes 2: two turns one way
    // equal one turn the other.
    j %= n;
    if (j < 0)
        j += n;
    if (j == 0)
        return;
    // stack[sp] is the top; turning by one towards the top moves the top entry to the bottom of the n.
    for (int turn = 0; turn < j; ++turn) {
        PSObject top = stack[sp];
        for (int i = sp; i < sp + n - 1; ++i)
            stack[i] = stack[i + 1];
        stack[sp + n - 1] = top;
    }
}

void PSStack::index(int i)
{
    if (i < 0 || i >= count())
        ThrowPrefilterError(-22, "Function:Stack underflow in PostScript function.");
    checkOverflow();
    --sp;
    // The entry moved one place further from sp with the decrement, hence the extra 1.
    stack[sp] = stack[sp + 1 + i];
}

void PSStack::pop()
{
    checkUnderflow();
    ++sp;
}
