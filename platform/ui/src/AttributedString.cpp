// Runs of text attributes.
#include <platform/ui/AttributedString.h>

#include <algorithm>

namespace platform::ui {

// Keeps a text together with runs of attributes, measured in bytes of the string. The runs are
// sorted, touch without overlapping and cover the whole text; an empty text has none. Setters go
// through apply(), which splits runs at the edges of the range, while replace() and append()
// rebuild or extend the list. These paths end in normalize(), which merges what no longer needs to
// be apart. The last functions wrap such a string as an opaque Value and take it out again.
AttributedString::AttributedString(std::string text, TextAttributes attributes) : m_text(std::move(text))
{
    if (!m_text.empty())
        m_runs.push_back({ 0, m_text.size(), std::move(attributes) });
}

TextAttributes AttributedString::attributesAt(std::size_t index) const
{
    for (const auto& run : m_runs)
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    return {};
}

template <class F>
void AttributedString::apply(std::size_t start, std::size_t length, F&& change)
{
    if (start >= m_text.size())
        return;
    // Compares with what is left of the text rather than adding first, so a huge length cannot
    // overflow. For 10 bytes, start 4 and length 20, the end is 10.
    std::size_t end = length == npos || length > m_text.size() - start ? m_text.size() : start + length;
    std::vector<Run> out;
    for (const auto& run : m_runs) {
        std::size_t runEnd = run.start + run.length;
        // The part of the run inside the range. With a run of 0 to 10, start 3 and length 4, the
        // run is split into 0 to 3, 3 to 7 (changed) and 7 to 10.
        std::size_t a = std::max(run.start, start), b = std::min(runEnd, end);
        if (a >= b) {
            out.push_back(run);
            continue;
        }
        if (run.start < a)
            out.push_back({ run.start, a - run.start, run.attributes });
        Run middle { a, b - a, run.attributes };
        change(middle.attributes);
        out.push_back(std::move(middle));
        if (b < runEnd)
            out.push_back({ b, runEnd - b, run.attributes });
    }
    m_runs = std::move(out);
    normalize();
}

void AttributedString::normalize()
{
    std::vector<Run> out;
    for (auto& run : m_runs) {
        if (run.length == 0)
            continue;
        // Merges only runs that touch and have equal attributes, so setting a value and then
        // setting it back leaves a single run again.
        if (!out.empty() && out.back().attributes == run.attributes && out.back().start + out.back().length == run.start)
            out.back().length += run.length;
        else
            out.push_back(std::move(run));
    }
    m_runs = std::move(out);
}

void AttributedString::setFont(const Font& font, std::size_t start, std::size_t length)
{
    apply(start, length, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::setColor(const Color& color, std::size_t start, std::size_t length)
{
    apply(start, length, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::setUnderline(bool underline, std::size_t start, std::size_t length)
{
    apply(start, length, [&](TextAttributes& a) { a.underline = underline; });
}

void AttributedString::setLink(std::optional<std::string> link, std::size_t start, std::size_t length)
{
    // An empty optional removes the link from the range.
    apply(start, length, [&](TextAttributes& a) { a.link = link; });
}

void AttributedString::replace(std::size_t start, std::size_t length, std::string_view text)
{
    start = std::min(start, m_text.size());
    length = std::min(length, m_text.size() - start);
    // New text takes the attributes of the first byte replaced, or of the byte at the insertion
    // point. At the end of the text it takes those of the last byte. This must be read before the
    // runs are rebuilt.
    TextAttributes attributes = attributesAt(start < m_text.size() ? start : (start ? start - 1 : 0));
    std::vector<Run> out;
    for (const auto& run : m_runs) {
        std::size_t runEnd = run.start + run.length;
        if (runEnd <= start)
            out.push_back(run);
        else if (run.start < start)
            out.push_back({ run.start, start - run.start, run.attributes });
    }
    out.push_back({ start, text.size(), attributes });
    // How far the text after the replaced part moves. Replacing 3 bytes at 2 with 5 gives a shift
    // of 2, so a tail starting at 5 moves to 7.
    std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(length);
    for (const auto& run : m_runs) {
        std::size_t runEnd = run.start + run.length;
        // A run reaching across the replaced part was cut at start by the first loop; here its
        // remainder is added.
        std::size_t a = std::max(run.start, start + length);
        if (runEnd > a)
            out.push_back({ a + shift, runEnd - a, run.attributes });
    }
    m_text.replace(start, length, text);
    m_runs = std::move(out);
    normalize();
}

void AttributedString::append(const AttributedString& other)
{
    // Taken before the text grows, as the appended runs are offset by the old length.
    std::size_t base = m_text.size();
    m_text += other.m_text;
    for (const auto& run : other.m_runs)
        m_runs.push_back({ base + run.start, run.length, run.attributes });
    normalize();
}

std::vector<AttributedString::Run> AttributedString::links() const
{
    std::vector<Run> out;
    // A link whose text changes font or color midway yields one entry for each run.
    for (const auto& run : m_runs)
        if (run.attributes.link)
            out.push_back(run);
    return out;
}

std::string AttributedString::describe() const
{
    if (m_runs.size() <= 1)
        return m_text;
    std::string out;
    // The first run is the baseline: runs equal to it are written plainly, others as [text]{marks}
    // with their differences. A font or color that is merely absent adds no mark, whereas
    // underline and link are marked both when gained and when lost.
    const auto& first = m_runs.front().attributes;
    for (const auto& run : m_runs) {
        std::string piece = m_text.substr(run.start, run.length);
        if (run.attributes == first) {
            out += piece;
            continue;
        }
        std::string marks;
        const auto& a = run.attributes;
        if (a.font && a.font != first.font)
            marks += a.font->describe();
        if (a.color && a.color != first.color)
            marks += (marks.empty() ? "" : ", ") + a.color->describe();
        if (a.underline != first.underline)
            marks += std::string(marks.empty() ? "" : ", ") + (a.underline ? "underline" : "no underline");
        if (a.link != first.link)
            marks += (marks.empty() ? "" : ", ") + (a.link ? "link " + *a.link : std::string("no link"));
        out += "[" + piece + "]{" + marks + "}";
    }
    return out;
}

} // namespace platform::ui

namespace platform::ui {
namespace {

// Lets a Value carry an attributed string as an opaque object.
class AttributedStringObject final : public Object {
public:
    explicit AttributedStringObject(AttributedString text) : m_text(std::move(text)) { }
    const AttributedString& text() const { return m_text; }
    std::string description() const override
    {
        // An empty text has no runs, so front() must not be reached for it.
        const auto font = m_text.runs().empty() ? std::nullopt : m_text.runs().front().attributes.font;
        return m_text.string() + (font ? "{" + font->describe() + "}" : "");
    }

private:
    AttributedString m_text;
};

} // namespace

Value attributedStringValue(AttributedString text)
{
    return Value::opaque(makeRef<AttributedStringObject>(std::move(text)));
}

std::optional<AttributedString> attributedStringOf(const Value& value)
{
    // Null when the value does not hold this kind of object, which gives the caller an empty
    // optional.
    auto object = value.opaqueAs<AttributedStringObject>();
    if (!object)
        return std::nullopt;
    return object->text();
}

} // namespace platform::ui
