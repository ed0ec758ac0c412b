// The resource decompressor: a container with an 8-byte magic and two lengths around a stream
// coded with an adaptive canonical Huffman code over 392 symbols (literal bytes, an abort symbol
// and back-references into a 16 KB window). The encoder of the resource tools rebuilds its code
// with the same makecode_r, so both sides always agree.
#pragma once

#include "MemManager.h"

#include <cstdint>

constexpr int kDecompSymbols = 392;
constexpr int kDecompAbortSymbol = 256;
constexpr int kDecompFirstReference = 257;
constexpr int kDecompTableBits = 12;
constexpr int kDecompWindowSize = 16384;
constexpr int kDecompStartCounter = 3000;
constexpr int kDecompRebuildCounter = 4096;
constexpr uint8_t kContainerMagic[7] = {0x7A, 0xCF, 0x86, 0x5C, 0x7D, 0x90, 0x3C};
constexpr uint8_t kContainerPlain = 0xB9;
constexpr uint8_t kContainerPlanarLut = 0xBA;
constexpr int kContainerHeaderSize = 16;
// The largest expanded resource accepted; the biggest table (a 64-node LUT of 16 channels) is 4 MiB.
constexpr uint32_t kContainerMaxExpanded = 64u << 20;

struct DecompTreeNode {
    int32_t left;
    int32_t right;
    int32_t weight;
};

struct DecompCommonInfo {
    int32_t decodeTable[1 << kDecompTableBits];
    int32_t codeLength[kDecompSymbols];
    int32_t count[kDecompSymbols];
    int32_t counter;
    uint8_t window[kDecompWindowSize];
    uint8_t* outputEnd;
    uint8_t* outputCursor;
    int32_t sorted[kDecompSymbols];
    DecompTreeNode tree[kDecompSymbols - 1];
    uint8_t* expanded;
    uint32_t capacity;
};

int32_t QRVDeCompNew(DecompCommonInfo** state, MemManageBlock* memory);
int32_t QRVDeCompDelete(DecompCommonInfo* state, MemManageBlock* memory);
// Unpacks a resource of `length` bytes. A resource without the magic is its own data. On success
// *data and *dataLength describe the bytes to use (the expanded buffer for packed resources).
int32_t QRVDeComp(DecompCommonInfo* state, const uint8_t* resource, uint32_t length,
    const uint8_t** data, uint32_t* dataLength, MemManageBlock* memory);
// Returns the number of bytes produced, 0 on failure (abort symbol, output full, short input).
uint32_t QRVDecompress(const uint8_t* input, uint32_t inputLength, uint8_t* output,
    uint32_t outputLength, DecompCommonInfo* state);
// Rebuilds the code from the counts, then resets the counts to 1 and the counter to 392.
void makecode_r(DecompCommonInfo* state);
// Re-interleaves a colour-LUT node table stored channel by channel; 0 or -300.
int32_t QRVInterleaveLut(uint8_t* data, uint32_t length, MemManageBlock* memory);
