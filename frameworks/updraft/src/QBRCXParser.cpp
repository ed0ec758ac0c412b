/*
 * Reads the text of an RCX file into sections of key and value pairs. parseData() demands two
 * fixed title lines, then takes bracketed section titles and quoted values line by line. Size,
 * character set and titles can reject the whole input, while a line it cannot use is just skipped.
 * Section names and keys are stored in upper case, so lookups must use that form too.
 */
#include <updraft/QBRCXParser.h>

#include <cctype>

namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<QBRCXParser::Information> QBRCXParser::parseData(std::string_view bytes)
{
    // The limit is tested before any work is done on the bytes.
    if (bytes.size() > maxFileSize)
        return std::nullopt;
    // Only the text before the first form feed counts; what follows it is neither parsed nor
    // tested for ASCII.
    std::string_view text = bytes.substr(0, bytes.find('\f'));
    for (unsigned char c : text)
        if (c > 127)
            return std::nullopt;

    Information information;
    // Counts the title lines already seen, 0 to 2. Empty lines and "#" lines may stand before and
    // between them.
    unsigned titleLines = 0;
    std::optional<std::string> section;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The next start is set before the line is looked at, so each "continue" below moves on to
        // the next line.
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (titleLines == 0) {
            if (line != "RCX")
                return std::nullopt;
            ++titleLines;
            continue;
        }
        if (titleLines == 1) {
            if (line != "DRAMU NORVO Linkmere Form")
                return std::nullopt;
            ++titleLines;
            continue;
        }
        auto open = line.find('[');
        auto close = open == std::string_view::npos ? std::string_view::npos : line.find(']', open);
        if (close != std::string_view::npos) {
            section = upper(line.substr(open + 1, close - open - 1));
            // A repeated title starts its section afresh and drops the entries read before.
            information[*section] = Section();
            continue;
        }
        // Entries ahead of the first title, or below an empty one, belong to no section and are
        // skipped.
        if (!section || section->empty())
            continue;
        auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string key = upper(trimBlanks(line.substr(0, equals)));
        if (key.empty())
            continue;
        std::string_view piece = line.substr(equals + 1);
        // The value is looked for only up to a second "=" and must stand between two quotes there:
        // 3 = "01.02" x gives key 3 and value 01.02, and the rest is ignored. A line without both
        // quotes is skipped.
        piece = piece.substr(0, piece.find('='));
        auto firstQuote = piece.find('"');
        auto secondQuote = firstQuote == std::string_view::npos ? std::string_view::npos : piece.find('"', firstQuote + 1);
        if (secondQuote == std::string_view::npos)
            continue;
        // A key that comes twice in a section keeps its last value.
        information[*section][key] = std::string(piece.substr(firstQuote + 1, secondQuote - firstQuote - 1));
    }
    // Correct titles without any section count as no information.
    if (information.empty())
        return std::nullopt;
    return information;
}
