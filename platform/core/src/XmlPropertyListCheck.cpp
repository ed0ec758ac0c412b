// The grammar of an XML property list, checked with pugixml before libplist reads the document.
#include "PropertyListChecks.h"
#include "Text.h"

#include <platform/core/PropertyList.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

namespace platform::detail {

namespace {

// The offset stays empty where there is no place to point at, as when the document has no root
// element.
Error malformed(const std::string& message, std::optional<std::uint64_t> offset = {})
{
    return Error(std::string(PropertyList::errorDomain), PropertyList::Malformed, "XML property list: " + message, offset);
}

bool isBlank(std::string_view text)
{
    return trimmed(text).empty();
}

// Walks the parsed tree from the root down and returns the first fault it meets. It changes
// nothing in the tree and builds no values; success only means that the grammar holds.
class Checker {
public:
    explicit Checker(const PropertyListLimits& limits) : m_limits(limits) { }

    Expected<void> checkRoot(const pugi::xml_document& document)
    {
        pugi::xml_node root;
        for (pugi::xml_node node : document.children()) {
            if (node.type() == pugi::node_element) {
                // A default-constructed xml_node is a null handle and tests false, so a set root
                // here means that an earlier element was already taken.
                if (root)
                    return fault(node, "more than one root element");
                root = node;
            } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
                // Line breaks beside the root arrive as text nodes because of parse_ws_pcdata, so
                // blank text has to pass. A doctype node matches neither branch and is ignored.
                if (!isBlank(node.value()))
                    return fault(node, "text outside the root element");
            }
        }
        // With parse_fragment pugixml accepts a document that has no element at all, so an empty
        // or text-free one is caught here.
        if (!root)
            return malformed("no root element");
        if (std::strcmp(root.name(), "plist") != 0)
            return fault(root, "root element is <" + std::string(root.name()) + ">, not <plist>");
        pugi::xml_node value;
        for (pugi::xml_node node : root.children()) {
            if (node.type() == pugi::node_element) {
                if (value)
                    return fault(node, "more than one value in <plist>");
                value = node;
            } else if (auto text = textFault(node); !text) {
                return text;
            }
        }
        if (!value)
            return fault(root, "<plist> holds no value");
        // The value directly inside <plist> counts as level 1. With maxDepth 1 an empty <array/>
        // passes, while an <array> holding a <string> fails at level 2.
        return checkValue(value, 1);
    }

private:
    Error fault(const pugi::xml_node& node, const std::string& message) const
    {
        // pugixml keeps names and values inside its copy of the buffer; offset_debug() maps them back.
        const std::ptrdiff_t offset = node.offset_debug();
        // offset_debug() gives -1 when it cannot tell the position; that must become "no offset"
        // and not wrap to a huge unsigned number.
        return malformed(message, offset >= 0 ? std::optional<std::uint64_t>(offset) : std::nullopt);
    }

    // Used for the gaps between elements. Blank text and nodes that are not text succeed, so
    // callers can hand over whatever is not an element.
    Expected<void> textFault(const pugi::xml_node& node) const
    {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !isBlank(node.value()))
            return fault(node, "text between elements");
        return {};
    }

    // The text of a scalar element: only character data inside.
    Expected<std::string> textOf(const pugi::xml_node& element) const
    {
        // Character data can be split over several nodes: ab<![CDATA[c]]>d arrives as three and is
        // joined to "abcd". Checking a single node would miss part of the value.
        std::string text;
        for (pugi::xml_node node : element.children()) {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                text += node.value();
            else if (node.type() == pugi::node_element)
                return fault(node, "element inside <" + std::string(element.name()) + ">");
        }
        return text;
    }

    // Mutually recursive with checkArray and checkDictionary, which pass depth + 1 for each child.
    Expected<void> checkValue(const pugi::xml_node& element, std::size_t depth)
    {
        // Tested before going down, so the limit also bounds the recursion and with it the stack.
        // Scalars count as a level too.
        if (depth > m_limits.maxDepth)
            return Error(std::string(PropertyList::errorDomain), PropertyList::TooDeep,
                "XML property list nested deeper than " + std::to_string(m_limits.maxDepth) + " levels",
                element.offset_debug());
        const std::string_view name = element.name();
        if (name == "array")
            return checkArray(element, depth);
        if (name == "dict")
            return checkDictionary(element, depth);

        // Containers have returned by now, so child elements are refused for every remaining name,
        // unknown ones included, before the name itself is judged.
        auto text = textOf(element);
        if (!text)
            return text.error();
        const std::string_view value = trimmed(*text);
        // Any text is a valid string, even an empty one; the check for child elements above is all
        // it needs.
        if (name == "string")
            return {};
        if (name == "true" || name == "false")
            return value.empty() ? Expected<void>() : fault(element, "text inside <" + std::string(name) + ">");
        if (name == "integer")
            return isInteger(value) ? Expected<void>() : fault(element, "bad integer \"" + std::string(value) + "\"");
        if (name == "real")
            return isReal(value) ? Expected<void>() : fault(element, "bad real \"" + std::string(value) + "\"");
        if (name == "date")
            return isDate(value) ? Expected<void>() : fault(element, "bad date \"" + std::string(value) + "\"");
        // Takes the untrimmed text, since isBase64 skips white space anywhere, including the line
        // breaks inside long data.
        if (name == "data")
            return isBase64(*text) ? Expected<void>() : fault(element, "bad base64 in <data>");
        return fault(element, "unknown element <" + std::string(name) + ">");
    }

    Expected<void> checkArray(const pugi::xml_node& element, std::size_t depth)
    {
        for (pugi::xml_node node : element.children()) {
            if (node.type() == pugi::node_element) {
                if (auto checked = checkValue(node, depth + 1); !checked)
                    return checked;
            } else if (auto text = textFault(node); !text) {
                return text;
            }
        }
        return {};
    }

    Expected<void> checkDictionary(const pugi::xml_node& element, std::size_t depth)
    {
        // Flips after each element, so keys and values must alternate: after <key> it is false and
        // a value is due, after the value it is true again. Text nodes skip the flip.
        bool expectKey = true;
        pugi::xml_node lastKey;
        for (pugi::xml_node node : element.children()) {
            if (node.type() != pugi::node_element) {
                if (auto text = textFault(node); !text)
                    return text;
                continue;
            }
            const bool isKey = std::strcmp(node.name(), "key") == 0;
            if (expectKey) {
                if (!isKey)
                    return fault(node, "<" + std::string(node.name()) + "> where a <key> belongs");
                // A key may hold only text. Its content is not looked at further, so empty and
                // repeated keys pass this check.
                if (auto text = textOf(node); !text)
                    return text.error();
                lastKey = node;
            } else {
                if (isKey)
                    return fault(node, "<key> without a value");
                if (auto checked = checkValue(node, depth + 1); !checked)
                    return checked;
            }
            expectKey = !expectKey;
        }
        // An odd number of elements leaves a key waiting; lastKey is kept so that the error can
        // point at it.
        if (!expectKey)
            return fault(lastKey, "<key> without a value");
        return {};
    }

    static bool isDigits(std::string_view text)
    {
        if (text.empty())
            return false;
        for (char c : text)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    // Decimal, in the range of int64 when negative and of uint64 otherwise.
    static bool isInteger(std::string_view text)
    {
        // The sign is noted before it is stripped. Only one is removed, so "+-5" leaves "-5",
        // which isDigits refuses, as it does a lone "-".
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        if (!isDigits(text))
            return false;
        if (negative) {
            std::int64_t value = 0;
            // The minus goes back on before parsing because the lowest int64 has no positive
            // counterpart: "-9223372036854775808" passes, and one less is out of range.
            const std::string signedText = "-" + std::string(text);
            const auto result = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
            return result.ec == std::errc() && result.ptr == signedText.data() + signedText.size();
        }
        std::uint64_t value = 0;
        // Digits alone are already certain here, so what can still fail is the range:
        // 18446744073709551615 passes, 18446744073709551616 does not.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }

    static bool isReal(std::string_view text)
    {
        // from_chars takes a leading minus but not a plus, so the plus is removed first.
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double value = 0;
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // compared as well: "1.5x" parses as 1.5 but leaves the x.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // Values too large for a double are out of range but still a real (infinity).
        return !text.empty() && result.ptr == text.data() + text.size()
            && (result.ec == std::errc() || result.ec == std::errc::result_out_of_range);
    }

    // YYYY-MM-DDTHH:MM:SSZ, the form property lists use.
    static bool isDate(std::string_view text)
    {
        static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
        if (text.size() != shape.size())
            return false;
        // In the shape a 'd' stands for any digit and every other character for itself. The equal
        // lengths checked above keep text[i] in range.
        for (std::size_t i = 0; i < shape.size(); ++i) {
            if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i])
                return false;
        }
        // The loop has proved that these positions hold digits, so from_chars cannot fail and its
        // result is not checked. In "2024-05-17T08:30:00Z", number(5, 2) is 5 and number(11, 2) is
        // 8.
        const auto number = [&](std::size_t at, std::size_t length) {
            int value = 0;
            std::from_chars(text.data() + at, text.data() + at + length, value);
            return value;
        };
        const int month = number(5, 2), day = number(8, 2), hour = number(11, 2), minute = number(14, 2),
                  second = number(17, 2);
        // Digits cannot give a negative number, so hour, minute and second need only an upper
        // bound. The day is held to 1 to 31 whatever the month, and second 60 leaves room for a
        // leap second.
        return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 60;
    }

    static bool isBase64(std::string_view text)
    {
        // Padding counts as a symbol too: "YQ==" has four symbols, two of them padding, and
        // passes; "YQ" has two and fails. Empty data has zero and passes.
        std::size_t symbols = 0;
        std::size_t padding = 0;
        for (char c : text) {
            if (isAsciiSpace(c))
                continue;
            const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                || c == '/';
            if (c == '=') {
                // Once a '=' was seen, only more '=' or white space may follow, so "YQ==YWJj" is
                // refused at its second Y.
                ++padding;
            } else if (!alphabet || padding > 0) {
                return false;
            }
            ++symbols;
        }
        return padding <= 2 && symbols % 4 == 0;
    }

    // A reference, so the limits must outlive the Checker; checkXmlPropertyList uses a temporary
    // one within a single call.
    const PropertyListLimits& m_limits;
};

} // namespace

// XML allows neither NUL bytes nor references to character 0; libplist 2.2 would cut strings at them and
// abort on a key that holds one.
Expected<void> checkNoNul(std::string_view document)
{
    if (const auto at = document.find('\0'); at != std::string_view::npos)
        return malformed("NUL byte in the document", at);
    // Searches the raw text, so a match counts wherever it stands in the document. Each round
    // resumes behind the last "&#".
    for (std::size_t at = document.find("&#"); at != std::string_view::npos; at = document.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < document.size() && (document[i] == 'x' || document[i] == 'X');
        if (hex)
            ++i;
        // Marks where the digits start, so that at least one zero is required. "&#0;" and "&#x00;"
        // reach the semicolon and are refused; "&#10;" stops at the 1 and "&#05;" at the 5, and
        // both pass.
        const std::size_t digits = i;
        while (i < document.size() && document[i] == '0')
            ++i;
        if (i > digits && i < document.size() && document[i] == ';')
            return malformed("reference to character 0", at);
    }
    return {};
}

Expected<void> checkXmlPropertyList(std::string_view document, const PropertyListLimits& limits)
{
    // Has to run on the raw bytes before parsing: pugixml hands out names and values as C strings,
    // which end at the first NUL, so Checker could not see one.
    if (auto clean = checkNoNul(document); !clean)
        return clean;
    pugi::xml_document parsed;
    // parse_ws_pcdata keeps text between elements and parse_fragment text beside the root, so that stray
    // text is seen; checkRoot still asks for exactly one root element.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_fragment;
    // load_buffer parses a copy, so the caller's document stays unchanged. The encoding is fixed
    // to UTF-8 instead of being detected.
    const pugi::xml_parse_result result = parsed.load_buffer(document.data(), document.size(), options, pugi::encoding_utf8);
    if (!result)
        return malformed(result.description(), static_cast<std::uint64_t>(result.offset));
    return Checker(limits).checkRoot(parsed);
}

} // namespace platform::detail
