// What one object says about itself in a view-tree dump: a list of "key=value" pairs and flags.
#pragma once

#include <platform/ui/Geometry.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {

class ViewDescription {
public:
    void add(std::string key, std::string value) { m_items.emplace_back(std::move(key), std::move(value)); }
    // A quoted text, escaped so that a dump stays one line per object.
    void addText(std::string key, std::string_view text);
    void addNumber(std::string key, double value) { add(std::move(key), formatNumber(value)); }
    void flag(std::string name) { m_items.emplace_back(std::move(name), std::string()); }
    // Extra lines printed under the object (table rows, menu items), indented one level deeper.
    void line(std::string text) { m_lines.push_back(std::move(text)); }

    // "key=value flag key2=value2".
    std::string joined() const;
    const std::vector<std::string>& lines() const { return m_lines; }

    static std::string quoted(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> m_items;
    std::vector<std::string> m_lines;
};

} // namespace platform::ui
