// Font text forms and the fixed text measurement rule.
#include <platform/ui/Font.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <vector>

namespace platform::ui {

namespace {

// Guards installedMeasurer, which setMeasurer may replace while another thread is measuring.
std::mutex measurerMutex;
TextMeasure::Measurer installedMeasurer;

// Advance of one code point in units of the font size.
double advanceOf(char32_t c)
{
    // The listed ranges, mostly East Asian wide characters, take a full em and the rest half of
    // one. At size 10, a Latin letter advances 5 and a Hangul syllable 10.
    if (c >= 0x1100 && (c <= 0x115f || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3)
            || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xff60)
            || (c >= 0xffe0 && c <= 0xffe6)))
        return 1.0;
    return 0.5;
}

// Code points of UTF-8 text; a broken byte counts as one character.
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. Stray continuation bytes and other
        // invalid leads fall to 1, so the loop moves on by at least one byte.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is taken as a single byte, which keeps the
        // inner loop within bounds.
        if (i + n > text.size())
            n = 1;
        // The mask drops the length bits. For E4 B8 AD, n is 3 and the mask 0x0f, leaving 4; the
        // two following bytes then give 0x138 and 0x4e2d.
        char32_t c = n == 1 ? b : (b & (0x7f >> n));
        for (std::size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(c);
        i += n;
    }
    return out;
}

} // namespace

// Reads "family styles size" from the end backwards: "Some Serif Bold 12" gives size 12, bold,
// family "Some Serif". At least two words are needed, so a bare "12" yields nullopt.
std::optional<Font> Font::parse(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    if (words.size() < 2)
        return std::nullopt;
    double size = 0;
    const auto& last = words.back();
    // The whole last word must be a positive number; "12pt" stops before its end and is refused.
    auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), size);
    if (ec != std::errc() || end != last.data() + last.size() || size <= 0)
        return std::nullopt;
    words.pop_back();
    Font font;
    font.size = size;
    // Only trailing style words count, in either order. "Bold Face 12" keeps "Bold" as part of the
    // family.
    while (!words.empty() && (words.back() == "Bold" || words.back() == "Italic")) {
        (words.back() == "Bold" ? font.bold : font.italic) = true;
        words.pop_back();
    }
    std::string family;
    for (const auto& w : words)
        family += (family.empty() ? "" : " ") + w;
    // With nothing but styles before the size, as in "Bold 12", the system family is used.
    font.family = family.empty() ? std::string(systemFamily) : family;
    return font;
}

std::string Font::describe() const
{
    // The system family is left out when bold, giving "Bold 12", which parse() reads back as the
    // same font.
    std::string out = family == systemFamily && bold ? std::string() : family;
    if (bold)
        out += out.empty() ? "Bold" : " Bold";
    if (italic)
        out += " Italic";
    return out + " " + formatNumber(size);
}

// Wraps greedily at spaces and newlines. At size 10 and maxWidth 20, "aa bb" puts 10 plus a space
// of 5 on the first line; the next 10 would reach 25, so it wraps and the result is 15 by 24.
Size TextMeasure::fixedRule(std::string_view text, const Font& font, double maxWidth)
{
    double scale = font.size * (font.bold ? 1.05 : 1.0);
    double lineHeight = font.size * 1.2;
    double widest = 0;
    std::size_t lines = 1;
    double lineWidth = 0;
    double wordWidth = 0;
    auto breakLine = [&] {
        widest = std::max(widest, lineWidth);
        lineWidth = 0;
        ++lines;
    };
    auto endWord = [&](double spaceAfter) {
        // A maxWidth of 0 or less turns wrapping off. A word wider than the limit stays whole,
        // since an empty line is never broken.
        if (maxWidth > 0 && lineWidth > 0 && lineWidth + wordWidth > maxWidth)
            breakLine();
        lineWidth += wordWidth + spaceAfter;
        wordWidth = 0;
    };
    for (char32_t c : codePoints(text)) {
        if (c == '\n') {
            endWord(0);
            breakLine();
        } else if (c == ' ')
            endWord(advanceOf(c) * scale);
        else
            wordWidth += advanceOf(c) * scale;
    }
    // The last word has no space or newline after it, so it is added here. Empty text still
    // measures one line high.
    endWord(0);
    widest = std::max(widest, lineWidth);
    return { widest, lines * lineHeight };
}

Size TextMeasure::size(std::string_view text, const Font& font, double maxWidth)
{
    // The measurer is copied under the lock but called outside it, so a slow one blocks nobody and
    // one that calls setMeasurer cannot deadlock.
    Measurer measurer;
    {
        std::lock_guard lock(measurerMutex);
        measurer = installedMeasurer;
    }
    return measurer ? measurer(text, font, maxWidth) : fixedRule(text, font, maxWidth);
}

void TextMeasure::setMeasurer(Measurer measurer)
{
    std::lock_guard lock(measurerMutex);
    installedMeasurer = std::move(measurer);
}

} // namespace platform::ui
