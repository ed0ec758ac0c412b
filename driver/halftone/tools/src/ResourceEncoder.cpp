// Encoder of the compressed-resource container.
#include <halftone/tools/ResourceEncoder.h>

#include <Decompressor.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace stipplex::tools {

namespace {

// Class of a distance or length value v >= 2: the number of bits of v, its base 2^(class-1).
int valueClass(uint32_t v)
{
    int c = 0;
    while (v) {
        ++c;
        v >>= 1;
    }
    return c;
}

} // namespace

StreamWriter::StreamWriter(uint32_t expandedLength)
    : m_state(std::make_unique<DecompCommonInfo>())
{
    std::memset(m_state.get(), 0, sizeof(DecompCommonInfo));
    for (int32_t& count : m_state->count)
        count = 1;
    makecode_r(m_state.get());
    m_state->counter = kDecompStartCounter;
    deriveCodes();
    ByteWriter header;
    header.u32(expandedLength);
    m_out = header.take();
}

StreamWriter::~StreamWriter() = default;

void StreamWriter::deriveCodes()
{
    bool seen[kDecompSymbols] = {};
    for (uint32_t entry = 0; entry < (1u << kDecompTableBits); ++entry) {
        int32_t s = m_state->decodeTable[entry];
        if (seen[s])
            continue;
        seen[s] = true;
        m_codes[s] = entry >> (kDecompTableBits - m_state->codeLength[s]);
    }
}

void StreamWriter::bits(uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        m_accumulator = (m_accumulator << 1) | ((value >> i) & 1);
        if (++m_pending == 8) {
            m_out.push_back(static_cast<uint8_t>(m_accumulator));
            m_accumulator = 0;
            m_pending = 0;
        }
    }
}

void StreamWriter::symbol(int value)
{
    bits(m_codes[value], m_state->codeLength[value]);
    ++m_state->count[value];
    if (++m_state->counter == kDecompRebuildCounter) {
        makecode_r(m_state.get());
        deriveCodes();
    }
}

void StreamWriter::literal(uint8_t byte)
{
    symbol(byte);
}

void StreamWriter::abort()
{
    symbol(kDecompAbortSymbol);
}

void StreamWriter::referenceClasses(int distanceClass, uint32_t distanceBits, int lengthClass,
    uint32_t lengthBits)
{
    symbol(kDecompFirstReference + distanceClass * 9 + lengthClass);
    uint32_t distance = m_lastDistance;
    if (distanceClass == 1)
        distance = 1;
    if (distanceClass >= 2) {
        bits(distanceBits, distanceClass - 1);
        distance = (1u << (distanceClass - 1)) + distanceBits;
    }
    uint32_t length = m_lastLength;
    if (lengthClass == 1)
        length = 1;
    if (lengthClass >= 2) {
        bits(lengthBits, lengthClass - 1);
        length = (1u << (lengthClass - 1)) + lengthBits;
    }
    m_lastDistance = distance;
    m_lastLength = length;
}

void StreamWriter::reference(uint32_t distance, uint32_t length)
{
    if (distance < 1 || distance >= kDecompWindowSize || length < 3 || length > 257)
        throw std::invalid_argument("back-reference out of range");
    uint32_t value = length - 2;
    int distanceClass = distance == m_lastDistance ? 0 : distance == 1 ? 1 : valueClass(distance);
    int lengthClass = value == m_lastLength ? 0 : value == 1 ? 1 : valueClass(value);
    uint32_t distanceBits = distanceClass >= 2 ? distance - (1u << (distanceClass - 1)) : 0;
    uint32_t lengthBits = lengthClass >= 2 ? value - (1u << (lengthClass - 1)) : 0;
    referenceClasses(distanceClass, distanceBits, lengthClass, lengthBits);
}

Bytes StreamWriter::finish()
{
    if (m_pending)
        bits(0, 8 - m_pending);
    return std::move(m_out);
}

Bytes ResourceEncoder::encodeStream(std::span<const uint8_t> input)
{
    StreamWriter writer(static_cast<uint32_t>(input.size()));
    // Greedy matching over hash chains of three-byte prefixes.
    constexpr uint32_t kHashSize = 1 << 15;
    constexpr int kChainDepth = 48;
    constexpr uint32_t kMaxDistance = kDecompWindowSize - 1;
    std::vector<int64_t> head(kHashSize, -1);
    std::vector<int64_t> previous(input.size(), -1);
    auto hashAt = [&](size_t i) {
        return ((uint32_t(input[i]) << 10) ^ (uint32_t(input[i + 1]) << 5) ^ input[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        if (i + 2 >= input.size())
            return;
        uint32_t h = hashAt(i);
        previous[i] = head[h];
        head[h] = static_cast<int64_t>(i);
    };
    size_t i = 0;
    while (i < input.size()) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (i + 2 < input.size()) {
            size_t limit = std::min<size_t>(257, input.size() - i);
            int64_t candidate = head[hashAt(i)];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                size_t distance = i - static_cast<size_t>(candidate);
                if (distance > kMaxDistance)
                    break;
                size_t length = 0;
                while (length < limit && input[candidate + length] == input[i + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit)
                        break;
                }
                candidate = previous[candidate];
            }
        }
        if (bestLength >= 3) {
            writer.reference(static_cast<uint32_t>(bestDistance), static_cast<uint32_t>(bestLength));
            for (size_t k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
        } else {
            writer.literal(input[i]);
            insert(i);
            ++i;
        }
    }
    return writer.finish();
}

Bytes ResourceEncoder::container(std::span<const uint8_t> stream, uint8_t marker)
{
    ByteWriter out;
    out.append(kContainerMagic).u8(marker).u32(static_cast<uint32_t>(stream.size())).append(stream);
    return out.take();
}

Bytes ResourceEncoder::compress(std::span<const uint8_t> input)
{
    return container(encodeStream(input), kContainerPlain);
}

Bytes ResourceEncoder::compressPlanarLut(std::span<const uint8_t> input, size_t tableOffset,
    size_t nodes, size_t channels)
{
    if (tableOffset + nodes * channels > input.size())
        throw std::invalid_argument("node table outside the resource");
    Bytes planar(input.begin(), input.end());
    for (size_t node = 0; node < nodes; ++node) {
        for (size_t channel = 0; channel < channels; ++channel)
            planar[tableOffset + channel * nodes + node] = input[tableOffset + node * channels + channel];
    }
    return container(encodeStream(planar), kContainerPlanarLut);
}

} // namespace stipplex::tools
