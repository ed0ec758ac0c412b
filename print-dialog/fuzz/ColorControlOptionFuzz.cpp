// The colour-control option tree through its flat list: nodes of wrong kinds, missing keys, odd values,
// empty and many sub-choices. The list is 0 or -50, and on success holds exactly one entry per
// sub-choice of each top-level choice, tagged with that choice's value, in order.
#include <calderin/CDRXColorControlOptionInfoDic.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Per node: a code byte, a value byte, a shape byte (which keys it has) and, for nodes with children, a
// count byte. Every node takes at least one byte, so the tree is bounded by the input.
class TreeReader {
public:
    TreeReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }

    platform::Value node(int depth)
    {
        static const char* const codes[] = { "NVIJ_CMat", "NVIJ_CCor", "NVIJ_CumColMu", "NVIJ_Ink_", "", "NVIJ_CMatX" };
        auto node = platform::Value::dictionary();
        const auto code = next();
        const auto value = next();
        const auto shape = next();
        if (shape & 1)
            node.set("DataID", codes[code % std::size(codes)]);
        if (shape & 2)
            node.set("DataValue", (value & 0x80) ? std::string("x") : std::to_string(int(value) - 64));
        if (shape & 4)
            node.set("Title", "T" + std::to_string(value));
        if (shape & 8)
            node.set("Title", std::int64_t(value));
        if ((shape & 16) && depth < 3 && m_at < m_size) {
            auto children = platform::Value::array();
            const unsigned count = next() % 6u;
            for (unsigned i = 0; i < count && m_at < m_size; ++i)
                children.append((next() & 7) == 7 ? platform::Value(std::int64_t(i)) : this->node(depth + 1));
            node.set("SubItems", children);
        }
        return node;
    }

private:
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TreeReader reader(data, size);
    const auto tree = reader.node(0);
    auto root = CDRXColorControlOptionInfoDic::colorControlOptionInfoDicWithNSDictionary(tree);
    if (!root)
        std::abort();
    std::vector<std::pair<std::string, std::int64_t>> items { { "before", -1 } };
    const auto status = root->createFlatItems(items);
    if (status != 0 && status != -50)
        std::abort();
    if (status != 0) {
        if (items.size() != 1 || items.front().second != -1)
            std::abort(); // a failed build leaves the list as it was
        return 0;
    }
    // One entry per sub-choice, in order, tagged with its choice's value.
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < root->getSubItemsCount(); ++i) {
        platform::Value choiceDictionary;
        if (root->getSubItemInfoDictionary(i, choiceDictionary) != 0)
            std::abort();
        const CDRXColorControlOptionInfoDic choice(choiceDictionary);
        std::int64_t value = 0;
        if (choice.getDataValue(value) != 0 || choice.getSubItemsCount() == 0)
            std::abort();
        for (std::uint32_t j = 0; j < choice.getSubItemsCount(); ++j, ++at)
            if (at >= items.size() || items[at].second != value)
                std::abort();
    }
    if (at != items.size())
        std::abort();
    return 0;
}
