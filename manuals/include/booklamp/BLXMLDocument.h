// The small XML files of the launcher ("MANUINFO.XML", "LOCALIZE.XML"), read whole and kept as the list of
// the root's direct children: each child's name, its text, and its own direct children likewise.
//
// A document that is larger than maxDocumentSize, not UTF-8 or not well-formed is refused (nullopt). An
// element's text is its string value: all text inside it, nested elements included, in document order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BLXMLElement {
    std::string name;
    std::string text;
    std::vector<BLXMLElement> children;
};

class BLXMLDocument {
public:
    static constexpr std::size_t maxDocumentSize = 4u << 20;

    static std::optional<BLXMLDocument> parse(std::string_view document);
    static std::optional<BLXMLDocument> readFile(const std::filesystem::path& path);

    // The root's direct children, in document order.
    const std::vector<BLXMLElement>& elements() const { return m_elements; }
    // The text of the first or the last direct child of the root named `name`.
    std::optional<std::string> firstText(std::string_view name) const;
    std::optional<std::string> lastText(std::string_view name) const;

private:
    std::vector<BLXMLElement> m_elements;
};
