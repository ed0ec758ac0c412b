// The encoder of the halftoning library's compressed-resource container. It mirrors the
// library's decoder: the same adaptive code (rebuilt by the library's own code builder at the same
// symbol counts) and the same back-reference classes over a 16 KB window.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <cstdint>
#include <memory>
#include <span>

struct DecompCommonInfo;

namespace stipplex::tools {

// Writes one coded stream symbol by symbol, keeping the adaptive code in step with the decoder.
// Tests use it to hand-make streams with chosen classes; ResourceEncoder drives it from a matcher.
class StreamWriter {
public:
    // The stream starts with the expanded length as its first word.
    explicit StreamWriter(uint32_t expandedLength);
    ~StreamWriter();

    void literal(uint8_t byte);
    // A back-reference with explicit classes: distance class 0..14 with its extra bits, length
    // class 0..8 with its extra bits (the bits are the value minus the class base).
    void referenceClasses(int distanceClass, uint32_t distanceBits, int lengthClass, uint32_t lengthBits);
    // A back-reference copying `length` (3..257) bytes from `distance` (1..16383) back, coded with
    // the repeat classes whenever they apply.
    void reference(uint32_t distance, uint32_t length);
    void abort();
    // The stream bytes (first word included), padded with zero bits to a whole byte.
    Bytes finish();

private:
    void symbol(int value);
    void bits(uint32_t value, int width);
    void deriveCodes();

    std::unique_ptr<DecompCommonInfo> m_state;
    uint32_t m_codes[392] = {};
    Bytes m_out;
    uint32_t m_accumulator = 0;
    int m_pending = 0;
    uint32_t m_lastDistance = 1;
    uint32_t m_lastLength = 1;
};

class ResourceEncoder {
public:
    // The coded stream of `input` (what the container holds from offset 12).
    static Bytes encodeStream(std::span<const uint8_t> input);
    // A whole container around `input`, marker B9.
    static Bytes compress(std::span<const uint8_t> input);
    // A colour-LUT container (marker BA): the node table at [tableOffset, +channels * nodes) is
    // stored channel by channel, as the decoder expects to re-interleave it.
    static Bytes compressPlanarLut(std::span<const uint8_t> input, size_t tableOffset, size_t nodes,
        size_t channels);
    // A container around an already coded stream, with the given marker byte.
    static Bytes container(std::span<const uint8_t> stream, uint8_t marker);
};

} // namespace stipplex::tools
