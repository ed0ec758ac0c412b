/*
 * Turns three kinds of text into data and back: command files, printer replies as state-reason
 * entries, and the record of what was posted last. Replies go through toHex and are cut into
 * entries. formatPostedState writes those entries out as lines, and parsePostedState takes back
 * only lines that pass isOurReason or fromHex. The functions share no state. Malformed input gives
 * nullopt, an empty string or a skipped line.
 */
#include "StatusCommand.h"

#include <cstdio>

namespace commandfilter {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only reasons this filter posts are ever removed again: a damaged record cannot clear another's.
bool isOurReason(std::string_view reason)
{
    // The prefix test alone would let through control characters or commas, so length and alphabet
    // are checked too before a reason can reach a STATE line.
    if (reason != kOfflineReason && !reason.starts_with("com.norvo.status-reply."))
        return false;
    // Entries made by replyEntries stay under this: 23 characters of prefix, 15 of stamp, 6 for
    // ".0.c8." and 200 of hex make 244.
    if (reason.size() > 255)
        return false;
    for (char c : reason)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

} // namespace

std::optional<std::vector<std::string>> parseCommandFile(std::string_view text)
{
    if (text.size() > kCommandFileLimit)
        return std::nullopt;
    std::vector<std::string> commands;
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // Drops the newline along with the line. A last line without one empties the text, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (first) {
            // The marker must be the very first line, so even a blank line before it makes the
            // text no command file.
            if (line != "#CUPS-COMMAND")
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        commands.emplace_back(line);
    }
    // Still true only for empty text; a marker alone gives an empty list instead.
    if (first)
        return std::nullopt;
    return commands;
}

std::string dateStamp(std::time_t time)
{
    std::tm fields {};
    if (!localtime_r(&time, &fields))
        return {};
    char text[32];
    // Eight date digits, a hyphen and six time digits make 15; a year of five digits would not fit
    // the form and gives an empty stamp.
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields) != 15)
        return {};
    return text;
}

std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type matters: 0xAB as a signed char would be negative and index outside the
    // digits.
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

std::optional<std::string> fromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::vector<std::string> replyEntries(std::string_view reply, std::string_view stamp)
{
    const std::string hex = toHex(reply.substr(0, kReplyLimit));
    std::vector<std::string> entries;
    // Part number and length are written in hex: 256 bytes give 512 characters, cut into 0.c8,
    // 1.c8 and 2.70 (200, 200 and 112).
    for (std::size_t at = 0, part = 0; at < hex.size(); at += kPartCharacters, ++part) {
        const std::string text = hex.substr(at, kPartCharacters);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, ".%zx.%zx.", part, text.size());
        entries.push_back("com.norvo.status-reply." + std::string(stamp) + numbers + text);
    }
    return entries;
}

std::string formatPostedState(const PostedState& state)
{
    std::string text = "reply " + state.replyHex + "\n";
    for (const auto& entry : state.entries)
        text += "entry " + entry + "\n";
    return text;
}

PostedState parsePostedState(std::string_view text)
{
    PostedState state;
    // A record is a few short lines; a larger file is no record of ours.
    if (text.size() > 16 * 1024)
        return state;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The whole value must be valid hex, but only the first 512 characters are kept, an even
        // number that still decodes. A later reply line replaces an earlier one.
        if (line.starts_with("reply ") && fromHex(line.substr(6)))
            state.replyHex = std::string(line.substr(6, 2 * kReplyLimit));
        else if (line.starts_with("entry ") && isOurReason(line.substr(6)))
            state.entries.emplace_back(line.substr(6));
    }
    return state;
}

} // namespace commandfilter
