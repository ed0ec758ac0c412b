// Text with runs of attributes: font, colour, underline and link. Controls keep their styled text in
// one, and tests read the runs back.
#pragma once

#include <platform/core/Value.h>
#include <platform/ui/Color.h>
#include <platform/ui/Font.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool underline = false;
    // The link target; a link without URL (a text that only looks like a link) has an empty string.
    std::optional<std::string> link;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

class AttributedString {
public:
    // A run covers [start, start + length) in bytes of the UTF-8 text.
    struct Run {
        std::size_t start = 0;
        std::size_t length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return m_text; }
    std::size_t length() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    // Neighbouring runs with equal attributes are joined.
    const std::vector<Run>& runs() const { return m_runs; }
    TextAttributes attributesAt(std::size_t index) const;

    // Each applies to [start, start + length), clipped to the text.
    void setFont(const Font& font, std::size_t start = 0, std::size_t length = npos);
    void setColor(const Color& color, std::size_t start = 0, std::size_t length = npos);
    void setUnderline(bool underline, std::size_t start = 0, std::size_t length = npos);
    void setLink(std::optional<std::string> link, std::size_t start = 0, std::size_t length = npos);
    // Replaces [start, start + length) with `text` in the attributes of the character at `start`.
    void replace(std::size_t start, std::size_t length, std::string_view text);
    void append(const AttributedString& other);

    // The link runs in order.
    std::vector<Run> links() const;

    // The text with each run that differs from the first marked: "plain [bold]{Bold 13}".
    std::string describe() const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    template <class F>
    void apply(std::size_t start, std::size_t length, F&& change);
    void normalize();

    std::string m_text;
    std::vector<Run> m_runs;
};

// Styled text as a value, as a table or outline cell gives it: an opaque value that describes itself as
// "text{Bold 11}" (the font of its first run).
Value attributedStringValue(AttributedString text);
// The styled text of such a value; none for any other value.
std::optional<AttributedString> attributedStringOf(const Value& value);

} // namespace platform::ui
