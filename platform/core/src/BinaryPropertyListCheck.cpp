// Bounds, cycles, depth and expanded size of a binary property list, checked without recursion.
#include "PropertyListChecks.h"

#include <platform/core/PropertyList.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::detail {

namespace {

Error malformed(const std::string& message, std::optional<std::uint64_t> offset = {})
{
    return Error(std::string(PropertyList::errorDomain), PropertyList::Malformed, "binary property list: " + message, offset);
}

std::uint64_t readBigEndian(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

struct Document {
    const unsigned char* bytes;
    std::uint64_t objectsEnd; // the offset table follows the objects
    unsigned refSize;
    std::uint64_t objectCount;
    const std::vector<std::uint64_t>* offsets;
};

// Dictionary keys must be strings without NUL: libplist 2.2 aborts on a key that holds one.
Expected<void> checkKey(const Document& doc, std::uint64_t ref)
{
    const std::uint64_t offset = (*doc.offsets)[ref];
    const unsigned char marker = doc.bytes[offset];
    const unsigned type = marker >> 4;
    if (type != 0x5 && type != 0x6)
        return malformed("dictionary key is not a string", offset);
    std::uint64_t position = offset + 1;
    std::uint64_t count = marker & 0x0f;
    if (count == 0x0f) {
        // The length was checked with the object itself; only read it here.
        if (doc.objectsEnd - position < 1)
            return malformed("object runs past the offset table", offset);
        const std::size_t size = std::size_t(1) << (doc.bytes[position] & 0x03);
        if (doc.objectsEnd - position - 1 < size)
            return malformed("object runs past the offset table", offset);
        count = readBigEndian(doc.bytes + position + 1, size);
        position += 1 + size;
    }
    const std::uint64_t unit = type == 0x6 ? 2 : 1;
    if (count > (doc.objectsEnd - position) / unit)
        return malformed("object runs past the offset table", offset);
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned char* at = doc.bytes + position + i * unit;
        if (at[0] == 0 && (unit == 1 || at[1] == 0))
            return malformed("dictionary key holds a NUL character", offset);
    }
    return {};
}

// The refs (children) of the object at `offset`, or an error if the object does not fit.
Expected<std::vector<std::uint64_t>> childrenOf(const Document& doc, std::uint64_t offset)
{
    const unsigned char marker = doc.bytes[offset];
    const unsigned type = marker >> 4;
    const unsigned low = marker & 0x0f;
    std::uint64_t position = offset + 1;
    const auto remaining = [&] { return doc.objectsEnd - position; };

    // Counted objects give their count in the low nibble, or 0xF and an integer object after the marker.
    std::uint64_t count = low;
    const bool counted = type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
    if (counted && low == 0x0f) {
        if (remaining() < 1)
            return malformed("object runs past the offset table", offset);
        const unsigned char countMarker = doc.bytes[position++];
        if ((countMarker >> 4) != 0x1 || (countMarker & 0x0f) > 3)
            return malformed("bad length of object", offset);
        const std::size_t size = std::size_t(1) << (countMarker & 0x0f);
        if (remaining() < size)
            return malformed("object runs past the offset table", offset);
        count = readBigEndian(doc.bytes + position, size);
        position += size;
    }

    std::uint64_t payload = 0;
    switch (type) {
    case 0x0:
        if (marker != 0x00 && marker != 0x08 && marker != 0x09 && marker != 0x0f)
            return malformed("unknown object type", offset);
        break;
    case 0x1:
        if (low > 4)
            return malformed("bad integer size", offset);
        payload = std::uint64_t(1) << low;
        break;
    case 0x2:
        if (low != 2 && low != 3)
            return malformed("bad real size", offset);
        payload = std::uint64_t(1) << low;
        break;
    case 0x3:
        if (marker != 0x33)
            return malformed("bad date", offset);
        payload = 8;
        break;
    case 0x4:
    case 0x5:
        payload = count;
        break;
    case 0x6:
        if (count > remaining() / 2)
            return malformed("object runs past the offset table", offset);
        payload = count * 2;
        break;
    case 0x8:
        payload = low + 1u;
        break;
    case 0xA:
    case 0xC:
    case 0xD: {
        const std::uint64_t refs = type == 0xD ? count * 2 : count;
        if ((type == 0xD && count > remaining() / 2) || refs > remaining() / doc.refSize)
            return malformed("object runs past the offset table", offset);
        std::vector<std::uint64_t> children;
        children.reserve(refs);
        for (std::uint64_t i = 0; i < refs; ++i) {
            const std::uint64_t ref = readBigEndian(doc.bytes + position + i * doc.refSize, doc.refSize);
            if (ref >= doc.objectCount)
                return malformed("reference to object " + std::to_string(ref) + " out of range", offset);
            if (type == 0xD && i < count) {
                if (auto key = checkKey(doc, ref); !key)
                    return key.error();
            }
            children.push_back(ref);
        }
        return children;
    }
    default:
        return malformed("unknown object type", offset);
    }
    if (payload > remaining())
        return malformed("object runs past the offset table", offset);
    // 16-byte integers carry unsigned 64-bit values; libplist would drop any higher bits unseen.
    if (type == 0x1 && low == 4 && readBigEndian(doc.bytes + position, 8) != 0)
        return malformed("integer beyond 64 bits", offset);
    return std::vector<std::uint64_t>();
}

} // namespace

Expected<void> checkBinaryPropertyList(std::string_view document, const PropertyListLimits& limits)
{
    constexpr std::size_t headerSize = 8;
    constexpr std::size_t trailerSize = 32;
    if (document.size() < headerSize + trailerSize + 1)
        return malformed("too short for header and trailer");
    const auto* bytes = reinterpret_cast<const unsigned char*>(document.data());
    const std::uint64_t size = document.size();
    const unsigned char* trailer = bytes + size - trailerSize;
    const unsigned offsetSize = trailer[6];
    const unsigned refSize = trailer[7];
    const std::uint64_t objectCount = readBigEndian(trailer + 8, 8);
    const std::uint64_t topObject = readBigEndian(trailer + 16, 8);
    const std::uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    const std::uint64_t trailerOffset = size - trailerSize;

    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8)
        return malformed("bad offset or reference size in trailer", trailerOffset);
    if (objectCount == 0 || topObject >= objectCount)
        return malformed("bad object count or top object in trailer", trailerOffset);
    if (tableOffset < headerSize + 1 || tableOffset > trailerOffset
        || objectCount > (trailerOffset - tableOffset) / offsetSize)
        return malformed("offset table out of range", trailerOffset);

    std::vector<std::uint64_t> offsets(objectCount);
    const Document doc { bytes, tableOffset, refSize, objectCount, &offsets };
    for (std::uint64_t i = 0; i < objectCount; ++i) {
        offsets[i] = readBigEndian(bytes + tableOffset + i * offsetSize, offsetSize);
        if (offsets[i] < headerSize || offsets[i] >= tableOffset)
            return malformed("offset of object " + std::to_string(i) + " out of range", tableOffset + i * offsetSize);
    }

    // Depth-first over the objects reachable from the top, each visited once: its depth and the size of
    // its expanded tree are kept, so shared objects cost nothing twice and a reference back into the
    // current path is a cycle.
    enum class State : std::uint8_t { Unvisited, OnPath, Done };
    std::vector<State> states(objectCount, State::Unvisited);
    std::vector<std::uint32_t> depths(objectCount, 0);
    std::vector<std::uint64_t> nodes(objectCount, 0);
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next;
    };
    std::vector<Frame> path;

    const auto enter = [&](std::uint64_t object) -> Expected<void> {
        auto children = childrenOf(doc, offsets[object]);
        if (!children)
            return children.error();
        states[object] = State::OnPath;
        path.push_back(Frame { object, std::move(children.value()), 0 });
        if (path.size() > limits.maxDepth)
            return Error(std::string(PropertyList::errorDomain), PropertyList::TooDeep,
                "binary property list nested deeper than " + std::to_string(limits.maxDepth) + " levels",
                offsets[object]);
        return {};
    };

    if (auto entered = enter(topObject); !entered)
        return entered;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next < frame.children.size()) {
            const std::uint64_t child = frame.children[frame.next++];
            if (states[child] == State::OnPath)
                return malformed("object " + std::to_string(child) + " contains itself", offsets[child]);
            if (states[child] == State::Unvisited) {
                if (auto entered = enter(child); !entered)
                    return entered;
            }
            continue;
        }
        std::uint32_t depth = 0;
        std::uint64_t count = 1;
        for (std::uint64_t child : frame.children) {
            depth = std::max(depth, depths[child]);
            count += nodes[child];
            if (count > limits.maxNodes)
                return Error(std::string(PropertyList::errorDomain), PropertyList::TooLarge,
                    "binary property list expands to more than " + std::to_string(limits.maxNodes) + " objects",
                    offsets[frame.object]);
        }
        depths[frame.object] = depth + 1;
        nodes[frame.object] = count;
        states[frame.object] = State::Done;
        path.pop_back();
    }
    // A shared object reached at a shallow level may sit deeper elsewhere.
    if (depths[topObject] > limits.maxDepth)
        return Error(std::string(PropertyList::errorDomain), PropertyList::TooDeep,
            "binary property list nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    return {};
}

} // namespace platform::detail
