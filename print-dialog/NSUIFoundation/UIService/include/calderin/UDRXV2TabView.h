// Tab items whose identifiers carry data: parts joined by "." ("FTMv.3.10.20"), part 0 first. Class
// operations only.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/Geometry.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
class TabView;
class TabViewItem;
} // namespace platform::ui

class UDRXV2TabView {
public:
    // TabViewItemMethod
    // The part at `index`; -50 and an empty text when the identifier has too few parts.
    static OSStatus getSeparateStringByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::string& outString);
    // The part read as a signed 32-bit number, widened; 0 on failure.
    static OSStatus getSeparateSInt64ByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue);
    // The same reading stored unsigned ("-1" gives all bits set).
    static OSStatus getSeparateUInt64ByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::uint64_t& outValue);
    // x from the part at `index`, y from the next; the zero point on failure.
    static OSStatus getSeparatePointByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, platform::ui::Point& outPoint);
    // The last item whose identifier has `text` at part `index`.
    static bool findSeparateStringTabViewItem(const platform::ui::TabView* tabView, std::size_t index,
        std::string_view text, platform::ui::TabViewItem*& outItem);
    // The first item whose identifier equals `identifier`.
    static bool findTabViewItemWithIdentifier(
        const platform::ui::TabView* tabView, std::string_view identifier, platform::ui::TabViewItem*& outItem);
    static bool hasTabViewItemWithIdentifier(const platform::ui::TabView* tabView, std::string_view identifier);
    static bool isEqualTabViewItemIdentifierWithIndex(
        const platform::ui::TabView* tabView, std::string_view identifier, std::size_t index);
};
