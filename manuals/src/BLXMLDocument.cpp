// Reading the launcher's XML files with pugixml.
#include <booklamp/BLXMLDocument.h>

#include <platform/core/File.h>

#include <pugixml.hpp>

namespace {

bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Walks without recursion, so that a deeply nested document cannot exhaust the stack.
void appendText(const pugi::xml_node& node, std::string& text)
{
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
            text += current.value();
        if (current.type() == pugi::node_element && current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current == node)
            return;
        current = current.next_sibling();
    }
}

// Two levels are all the launcher reads; deeper elements contribute only their text.
BLXMLElement elementOf(const pugi::xml_node& node, int levels)
{
    BLXMLElement element { node.name(), {}, {} };
    appendText(node, element.text);
    if (levels > 0)
        for (auto child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                element.children.push_back(elementOf(child, levels - 1));
    return element;
}

} // namespace

std::optional<BLXMLDocument> BLXMLDocument::parse(std::string_view document)
{
    if (document.size() > maxDocumentSize || !isUtf8(document))
        return std::nullopt;
    pugi::xml_document xml;
    // pugixml parses iteratively, so deep nesting cannot exhaust the stack here; only our walk recurses,
    // and it stops two levels down.
    auto result = xml.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return std::nullopt;
    auto root = xml.document_element();
    if (!root)
        return std::nullopt;
    BLXMLDocument parsed;
    for (auto child = root.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            parsed.m_elements.push_back(elementOf(child, 1));
    return parsed;
}

std::optional<BLXMLDocument> BLXMLDocument::readFile(const std::filesystem::path& path)
{
    auto contents = platform::File::read(path, maxDocumentSize);
    if (!contents)
        return std::nullopt;
    return parse(*contents);
}

std::optional<std::string> BLXMLDocument::firstText(std::string_view name) const
{
    for (const auto& element : m_elements)
        if (element.name == name)
            return element.text;
    return std::nullopt;
}

std::optional<std::string> BLXMLDocument::lastText(std::string_view name) const
{
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        if (it->name == name)
            return it->text;
    return std::nullopt;
}
