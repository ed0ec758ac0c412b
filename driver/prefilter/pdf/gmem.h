// Allocation functions of the prefilter's PDF code. They never hand a failure back: a request that cannot
// be met ends the process with status 1 after one line on the error stream. Sizes and counts are ints.
#pragma once

// Null for size 0.
void* gmalloc(int size);
// count times size bytes; null for count 0. A count below 0, a size not above 0, or a product beyond the
// int range ends the process with "Bogus memory allocation size".
void* gmallocn(int count, int size);
// Zero-filled; null for size 0.
void* gcmalloc(int size);
// A null block is allocated anew; size 0 frees the block and gives null.
void* grealloc(void* block, int size);
void* greallocn(void* block, int count, int size);
void gfree(void* block);
// A copy of a NUL-terminated text, released with gfree.
char* copyString(const char* text);
