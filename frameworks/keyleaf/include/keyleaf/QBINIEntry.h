// One line of an INI file of the installation medium, with what the line parser made of it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBINIFile;

// The kind of a line. A fresh entry, an empty line and a line the parser cannot finish are "other".
enum QBINIEntryType : int64_t {
    QBINIEntryTypeSection = 0,
    QBINIEntryTypeKeyValue = 1,
    QBINIEntryTypeComment = 2,
    QBINIEntryTypeOther = 3,
};

// A range of the line, counted in characters (Unicode code points).
struct QBINIRange {
    uint64_t location = 0;
    uint64_t length = 0;
    bool operator==(const QBINIRange&) const = default;
};

// The three ranges the parser sets: key, value and section name. All zero unless set.
struct QBINIEntryInfo {
    QBINIRange key;
    QBINIRange value;
    QBINIRange section;
    bool operator==(const QBINIEntryInfo&) const = default;
};

// Line syntax: '[name]' is a section header (text after ']' is ignored), a line starting with '#' or ';'
// is a comment, 'key = value' is a pair (no escapes, no quoting, no comments after a value). Anything
// else is "other". The line is held trimmed of spaces, tabs and the other Unicode space separators;
// an all-blank line holds no text at all.
class QBINIEntry {
public:
    // Type other, ranges 0, no text.
    QBINIEntry();
    // Trims `line` and parses it.
    explicit QBINIEntry(std::string_view line);
    virtual ~QBINIEntry() = default;

    static std::shared_ptr<QBINIEntry> iniEntryWithLine(std::string_view line);

    // Trims `line` (UTF-8); when nothing is left the entry is not changed, otherwise it takes the text
    // and parses it.
    void setLine(std::string_view line);
    // Sets type and ranges from the stored text.
    void parseINILine();

    int64_t type() const { return m_type; }
    const std::optional<std::string>& line() const { return m_line; }
    QBINIEntryInfo info() const;

    // The text of the key, value or section range: empty for an empty range, nothing without text.
    std::optional<std::string> key() const;
    std::optional<std::string> value() const;
    std::optional<std::string> section() const;

private:
    friend class QBINIFile;

    // Byte offsets into m_line; the public ranges are derived from them.
    struct Span {
        std::size_t start = 0;
        std::size_t length = 0;
    };

    void reset();
    std::optional<std::string_view> view(Span span) const;
    QBINIRange characterRange(Span span) const;

    std::optional<std::string> m_line;
    int64_t m_type = QBINIEntryTypeOther;
    Span m_key;
    Span m_value;
    Span m_section;
};
