// Small readers shared by the colour-space, shading and pattern parsers: number arrays and dictionaries.
#pragma once

class Dict;
class Object;

// The dictionary's entry when it is an array of exactly `count` elements: each numeric element replaces
// its value, other elements leave the value in place. False (values untouched) for any other entry.
bool readGfxNumbers(Dict* dict, const char* key, int count, double* values);
// The same for an array object already at hand.
bool readGfxNumbers(Object* array, int count, double* values);
// The dictionary of a dictionary object or of a stream, else null.
Dict* gfxDictOf(Object* obj);
// A double truncated to an int, saturating at the int range (NaN gives 0).
int gfxTruncate(double value);
