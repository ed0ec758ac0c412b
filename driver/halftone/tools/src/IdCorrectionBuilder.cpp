// Builders of the printer-id correction resources.
#include <halftone/tools/IdCorrectionBuilder.h>

namespace stipplex::tools {

namespace {

// Serialises id-correction settings into four binary layouts: two forms of the configuration, the
// rate tables and a short correction record. The larger ones reserve zeroed fields for offsets or
// counts, append the variable part and patch the fields with the put calls. An offset is the
// buffer size just before its data is appended, so nothing may be appended between taking the size
// and writing the data.
void nameList(ByteWriter& w, const std::vector<std::pair<std::string, uint8_t>>& names)
{
    w.u8(static_cast<uint32_t>(names.size()));
    for (const auto& [name, selector] : names)
        w.u8(static_cast<uint32_t>(name.size() + 1)).text(name).u8(0).u8(selector);
}

} // namespace

Bytes IdConfigBuilder::build() const
{
    ByteWriter w;
    w.text("HL<c").zeros(4).u16(2).padTo(32);
    size_t list1 = w.size();
    nameList(w, names1);
    size_t list2 = w.size();
    nameList(w, names2);
    size_t entryList = w.size();
    w.putU32(16, static_cast<uint32_t>(list1));
    w.putU16(20, static_cast<uint32_t>(list2));
    w.putU16(24, static_cast<uint32_t>(entryList));
    w.u8(static_cast<uint32_t>(entries.size()));
    size_t table = w.size();
    // The whole table is reserved first, so entries stay 8 bytes apart while their payloads grow
    // behind it. An entry with zeroOffset keeps offset 0 and adds no payload.
    w.zeros(8 * entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        const IdConfigEntry& entry = entries[e];
        size_t at = table + 8 * e;
        w.putU8(at, entry.inkSet);
        w.putU8(at + 1, entry.dotMode);
        w.putU8(at + 2, entry.selector1);
        w.putU8(at + 3, entry.selector2);
        if (entry.zeroOffset)
            continue;
        w.putU32(at + 4, static_cast<uint32_t>(w.size()));
        // sizes counts the vectors of all inks; k is the length of the first vector of the last
        // ink that has any, or 1 if none has.
        size_t sizes = 0, k = 1;
        for (const auto& ink : entry.indices) {
            sizes += ink.size();
            if (!ink.empty())
                k = ink[0].size();
        }
        w.u8(static_cast<uint32_t>(sizes)).u8(static_cast<uint32_t>(k));
        for (const auto& ink : entry.indices)
            for (const auto& size : ink)
                w.append(size);
    }
    return w.take();
}

Bytes IdConfigV1Builder::build() const
{
    ByteWriter w;
    w.text("HL<c").zeros(4).u16(1);
    size_t count = w.size();
    w.u16(0);
    int records = 0;
    auto record = [&](int type, const Bytes& payload) {
        // The length covers its own two bytes and the type byte: a payload of 4 bytes is stored as
        // 7.
        w.u16(static_cast<uint32_t>(payload.size() + 3)).u8(type).append(payload);
        ++records;
    };
    record(0, {1, n, a, b});
    record(1, {2, 0, 1});
    Bytes sizes;
    for (int j = 0; j < b; ++j)
        sizes.push_back(static_cast<uint8_t>(j));
    record(2, sizes);
    ByteWriter three;
    three.u8(inkSet).text(name).u8(0).u8(static_cast<uint32_t>(inks.size()));
    three.u8(inks.empty() ? 1 : static_cast<uint32_t>(inks[0].size() - 1));
    for (const auto& ink : inks)
        three.append(ink);
    record(3, three.take());
    ByteWriter four;
    four.u16(static_cast<uint32_t>(modes.size()));
    for (const auto& [text, mode] : modes)
        four.text(text).u8(0).u8(mode);
    record(4, four.take());
    record(255, {});
    // The count is six and includes the closing record of type 255.
    w.putU16(count, records);
    return w.take();
}

Bytes IdRateTableBuilder::build() const
{
    static constexpr uint8_t kSignature[8] = {0xA9, 0x81, 0x55, 0x27, 0x40, 0xAA, 0x35, 0x4A};
    ByteWriter w;
    w.append(kSignature).u16(1).zeros(4).u16(1).u16(2).u8(static_cast<uint32_t>(inks.size())).u8(sizes).u8(format);
    w.padTo(32);
    size_t entries = w.size();
    w.zeros(inks.size() * (2 + 2 * size_t(sizes)));
    for (size_t e = 0; e < inks.size(); ++e) {
        size_t at = entries + e * (2 + 2 * size_t(sizes));
        w.putU16(at, inks[e].code);
        // Tables past the declared sizes are dropped, and missing ones keep offset 0. With sizes =
        // 3 each ink entry takes 2 + 6 = 8 bytes.
        for (size_t k = 0; k < inks[e].tables.size() && k < size_t(sizes); ++k) {
            w.putU16(at + 2 + 2 * k, static_cast<uint32_t>(w.size()));
            for (uint16_t v : inks[e].tables[k])
                w.u16(v);
        }
    }
    return w.take();
}

Bytes idCorrectionData(const std::vector<uint8_t>& values)
{
    ByteWriter w;
    // The length byte counts the zero after it as well: four values give 5.
    w.u8(0).u8(static_cast<uint32_t>(values.size() + 1)).u8(0).append(values);
    return w.take();
}

} // namespace stipplex::tools
