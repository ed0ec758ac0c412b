/*
 * Reads tab view item identifiers as lists of parts separated by full stops, and finds items by a
 * part or by the whole identifier. The getters share partOf for splitting, and the number getters
 * add numberPartOf on top. Outputs are reset before the lookup, so after a failure the caller
 * holds an empty or zero value, or a null item, and not an old one.
 */
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Counts parts from 0: in "tab.12.x" index 1 gives "12" and index 3 gives nothing. Two full stops
// in a row enclose an empty part, which counts as present, and an empty identifier has one empty
// part at index 0.
std::optional<std::string> partOf(const platform::ui::TabViewItem* item, std::size_t index)
{
    if (!item)
        return std::nullopt;
    std::string_view rest = item->identifier();
    for (std::size_t part = 0;; ++part) {
        const auto dot = rest.find('.');
        // For the last part dot is npos, and substr then takes all that remains.
        if (part == index)
            return std::string(rest.substr(0, dot));
        if (dot == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(dot + 1);
    }
}

// A part read as a signed 32-bit number, as the identifiers' numbers are written; a number beyond that
// range stops at its limit.
std::optional<std::int32_t> numberPartOf(const platform::ui::TabViewItem* item, std::size_t index)
{
    auto part = partOf(item, index);
    if (!part)
        return std::nullopt;
    // Reads leading digits only: "12x" gives 12, and a part without digits gives 0, which counts
    // as success. 3000000000 is clamped to 2147483647.
    const long long value = std::strtoll(part->c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

OSStatus UDRXV2TabView::getSeparateStringByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::string& outString)
{
    outString.clear();
    auto part = partOf(item, index);
    if (!part)
        return kDRXParamErr;
    outString = std::move(*part);
    return kDRXNoErr;
}

OSStatus UDRXV2TabView::getSeparateSInt64ByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue)
{
    outValue = 0;
    auto number = numberPartOf(item, index);
    if (!number)
        return kDRXParamErr;
    outValue = *number;
    return kDRXNoErr;
}

OSStatus UDRXV2TabView::getSeparateUInt64ByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::uint64_t& outValue)
{
    std::int64_t value = 0;
    const OSStatus status = getSeparateSInt64ByTabViewItem(item, index, value);
    // A negative part wraps round in the conversion: -1 becomes 18446744073709551615. On failure
    // the value is 0.
    outValue = static_cast<std::uint64_t>(value);
    return status;
}

// Takes x from the part at index and y from the next: "p.10.-20" with index 1 gives (10, -20).
// Both must be present, or the point stays at zero.
OSStatus UDRXV2TabView::getSeparatePointByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, platform::ui::Point& outPoint)
{
    outPoint = {};
    auto x = numberPartOf(item, index);
    auto y = numberPartOf(item, index + 1);
    if (!x || !y)
        return kDRXParamErr;
    outPoint = { static_cast<double>(*x), static_cast<double>(*y) };
    return kDRXNoErr;
}

bool UDRXV2TabView::findSeparateStringTabViewItem(
    const platform::ui::TabView* tabView, std::size_t index, std::string_view text, platform::ui::TabViewItem*& outItem)
{
    outItem = nullptr;
    if (!tabView)
        return false;
    // The loop does not stop at a match, so with several matching items the last one is returned,
    // unlike findTabViewItemWithIdentifier, which returns the first.
    for (const auto& item : tabView->items())
        if (auto part = partOf(item.get(), index); part && *part == text)
            outItem = item.get();
    return outItem != nullptr;
}

bool UDRXV2TabView::findTabViewItemWithIdentifier(
    const platform::ui::TabView* tabView, std::string_view identifier, platform::ui::TabViewItem*& outItem)
{
    outItem = nullptr;
    if (!tabView)
        return false;
    for (const auto& item : tabView->items()) {
        if (item && item->identifier() == identifier) {
            outItem = item.get();
            return true;
        }
    }
    return false;
}

bool UDRXV2TabView::hasTabViewItemWithIdentifier(const platform::ui::TabView* tabView, std::string_view identifier)
{
    platform::ui::TabViewItem* item = nullptr;
    return findTabViewItemWithIdentifier(tabView, identifier, item);
}

bool UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(
    const platform::ui::TabView* tabView, std::string_view identifier, std::size_t index)
{
    // Compares the item at one position only; a missing tab view or item counts as not equal.
    auto* item = tabView ? tabView->itemAt(index) : nullptr;
    return item && item->identifier() == identifier;
}
