// Random numbers.
#include <netsetup/core/CKLRandom.h>

#include <cstdlib>

uint32_t CKLRandom::GetRandom()
{
    return arc4random();
}
