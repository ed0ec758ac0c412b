// One line of an INI file and its line parser.
#include <keyleaf/QBINIEntry.h>

#include "QBINIText.h"

namespace {

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

QBINIEntry::QBINIEntry() = default;

QBINIEntry::QBINIEntry(std::string_view line)
{
    setLine(line);
}

std::shared_ptr<QBINIEntry> QBINIEntry::iniEntryWithLine(std::string_view line)
{
    return std::make_shared<QBINIEntry>(line);
}

void QBINIEntry::setLine(std::string_view line)
{
    std::string_view text = QBINIText::trimmed(line);
    if (text.empty())
        return;
    m_line = std::string(text);
    parseINILine();
}

void QBINIEntry::reset()
{
    m_type = QBINIEntryTypeOther;
    m_key = m_value = m_section = {};
}

// The meaningful characters are all ASCII and never occur inside a multi-byte UTF-8 sequence, so the
// machine steps over bytes.
void QBINIEntry::parseINILine()
{
    reset();
    if (!m_line)
        return;
    const std::string& line = *m_line;
    const std::size_t n = line.size();

    // Value from `start` to the end of the line; at the end it is the empty range (n, 0).
    auto finishPair = [&](std::size_t keyStart, std::size_t keyEnd, std::size_t start) {
        m_type = QBINIEntryTypeKeyValue;
        m_key = {keyStart, keyEnd - keyStart};
        m_value = {start, n - start};
    };

    std::size_t at = 0;
    while (at < n && isSpaceOrTab(line[at]))
        ++at;
    if (at == n)
        return;
    if (line[at] == '#' || line[at] == ';') {
        m_type = QBINIEntryTypeComment;
        return;
    }
    if (line[at] == '[') {
        std::size_t close = line.find(']', at + 1);
        if (close == std::string::npos)
            return;
        m_type = QBINIEntryTypeSection;
        m_section = {at + 1, close - at - 1};
        return;
    }

    // Key state. The first character is always key text, even "=" or "]".
    const std::size_t keyStart = at++;
    while (at < n) {
        char c = line[at];
        if (c == '=') {
            std::size_t start = at;
            while (start < n && (line[start] == '=' || isSpaceOrTab(line[start])))
                ++start;
            finishPair(keyStart, at, start);
            return;
        }
        if (isSpaceOrTab(c)) {
            std::size_t next = at;
            while (next < n && isSpaceOrTab(line[next]))
                ++next;
            if (next == n)
                break;
            if (line[next] == '=') {
                // Only this one "=" separates; a second one belongs to the value.
                std::size_t start = next + 1;
                while (start < n && isSpaceOrTab(line[start]))
                    ++start;
                finishPair(keyStart, at, start);
                return;
            }
            at = next;
            continue;
        }
        ++at;
    }
    // A key that no "=" follows.
    reset();
}

std::optional<std::string_view> QBINIEntry::view(Span span) const
{
    if (!m_line)
        return std::nullopt;
    return std::string_view(*m_line).substr(span.start, span.length);
}

std::optional<std::string> QBINIEntry::key() const
{
    auto text = view(m_key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> QBINIEntry::value() const
{
    auto text = view(m_value);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> QBINIEntry::section() const
{
    auto text = view(m_section);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

QBINIRange QBINIEntry::characterRange(Span span) const
{
    if (!m_line || (span.start == 0 && span.length == 0))
        return {};
    std::string_view line = *m_line;
    return {QBINIText::characterCount(line.substr(0, span.start)),
        QBINIText::characterCount(line.substr(span.start, span.length))};
}

QBINIEntryInfo QBINIEntry::info() const
{
    return {characterRange(m_key), characterRange(m_value), characterRange(m_section)};
}
