// Builders of the host-side option list and calibration record.
#include <halftone/tools/HostRecordBuilder.h>

#include <algorithm>
#include <cstring>

namespace stipplex::tools {

// Lays out host-side data as raw memory: OptionList gathers ids and values and data() turns them
// into a block with pointers to the values, while calibrationRecord writes a flat record of
// per-ink tables. The block points into buffers the list owns, so the list must outlive its use,
// and entries added later appear only after another data() call.
OptionList& OptionList::add(int32_t id, Bytes value)
{
    m_entries.emplace_back(id, std::make_unique<Bytes>(std::move(value)));
    return *this;
}

OptionList& OptionList::addInt(int32_t id, int32_t value)
{
    ByteWriter w;
    w.i32(value);
    return add(id, w.take());
}

OptionList& OptionList::addInts(int32_t id, const std::vector<int32_t>& values)
{
    ByteWriter w;
    w.i32(static_cast<int32_t>(values.size()));
    for (int32_t v : values)
        w.i32(v);
    return add(id, w.take());
}

OptionList& OptionList::addNull(int32_t id)
{
    m_entries.emplace_back(id, nullptr);
    return *this;
}

const void* OptionList::data()
{
    m_block.assign(1 + 2 * m_entries.size(), 0);
    int32_t count = static_cast<int32_t>(m_entries.size());
    std::memcpy(m_block.data(), &count, sizeof(count));
    for (size_t e = 0; e < m_entries.size(); ++e) {
        int32_t id = m_entries[e].first;
        const void* pointer = m_entries[e].second ? m_entries[e].second->data() : nullptr;
        // Slot 0 has the count, and entry e takes slots 1 + 2e and 2 + 2e, so entry 2 sits in 5
        // and 6.
        std::memcpy(&m_block[1 + 2 * e], &id, sizeof(id));
        std::memcpy(&m_block[2 + 2 * e], &pointer, sizeof(pointer));
    }
    return m_block.data();
}

Bytes calibrationRecord(const std::vector<std::pair<int32_t, std::vector<uint16_t>>>& inks)
{
    ByteWriter w;
    int32_t n = static_cast<int32_t>(inks.size());
    // The ink tables start after a 128-byte header, which leaves room for twelve ink entries.
    size_t tables = std::max<size_t>(128, 32 + 8 * inks.size());
    w.i32(static_cast<int32_t>(tables + 512 * inks.size())).zeros(4).i32(400).zeros(4).i32(256).i32(12).i32(n).zeros(4);
    for (size_t e = 0; e < inks.size(); ++e)
        w.i32(static_cast<int32_t>(tables + 512 * e)).i32(inks[e].first);
    w.padTo(tables);
    for (const auto& ink : inks) {
        // Each ink takes exactly 256 values of two bytes, cut or filled with zeros, because the
        // offsets above step by 512.
        for (size_t j = 0; j < 256; ++j)
            w.u16(j < ink.second.size() ? ink.second[j] : 0);
    }
    return w.take();
}

} // namespace stipplex::tools
