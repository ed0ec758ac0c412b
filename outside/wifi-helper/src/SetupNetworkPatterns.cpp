// Reader of the setup-network patterns: a property list whose every part is checked before use.
#include "SetupNetworkPatterns.h"

#include <platform/core/PropertyList.h>
#include <platform/core/Value.h>

#include <fstream>
#include <iterator>
#include <set>

using platform::Error;
using platform::Expected;
using platform::Value;

namespace {

// Carries the Malformed code and a shared lead-in for each refusal of the content; only a file
// that cannot be opened gets Unreadable instead.
Error malformed(const std::string& why)
{
    return Error(std::string(SetupNetworkPatterns::errorDomain), SetupNetworkPatterns::Malformed,
        "the setup-network patterns are unusable: " + why);
}

// Space (0x20) to tilde (0x7E) pass; a tab, DEL and each byte of a multi-byte UTF-8 character do
// not. Empty text passes, so callers test for that themselves.
bool printable(std::string_view text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

} // namespace

Expected<SetupNetworkPatterns> SetupNetworkPatterns::read(std::string_view document)
{
    // Checked before parsing, so an oversized text never reaches the parser. Exactly 262144 bytes
    // still pass.
    if (document.size() > maxDocumentBytes)
        return malformed("the file is larger than " + std::to_string(maxDocumentBytes) + " bytes");
    auto root = platform::PropertyList::read(document);
    if (!root)
        return malformed(root.error().message());
    if (!root->isDictionary())
        return malformed("the file holds no dictionary");
    Value table = root->get("SetupNetworks");
    if (!table.isDictionary())
        return malformed("\"SetupNetworks\" is missing or no dictionary");
    // There is no lower bound: an empty table is accepted and gives an object that knows no type.
    if (table.size() > maxTypes)
        return malformed("more than " + std::to_string(maxTypes) + " hardware types");
    SetupNetworkPatterns result;
    // All or nothing: the first bad entry returns an error and the partly filled result is dropped
    // with it.
    for (const auto& [type, list] : table.asDictionary()) {
        // The key is checked first because the messages further down quote it.
        if (type.empty() || type.size() > maxTypeBytes || !printable(type))
            return malformed("a hardware type must be 1 to " + std::to_string(maxTypeBytes) + " printable characters");
        if (!list.isArray() || list.empty() || list.size() > maxPatternsPerType)
            return malformed("the patterns of \"" + type + "\" must be an array of 1 to "
                + std::to_string(maxPatternsPerType) + " texts");
        std::vector<std::string> patterns;
        for (const Value& pattern : list.asArray()) {
            if (!pattern.isString())
                return malformed("a pattern of \"" + type + "\" is no text");
            const std::string& text = pattern.asString();
            // Wildcards count towards the length too: 32 characters pass, 33 do not. As patterns
            // are printable, an SSID byte outside that range can only be met by "?" or "*".
            if (text.empty() || text.size() > maxPatternBytes || !printable(text))
                return malformed("a pattern of \"" + type + "\" must be 1 to " + std::to_string(maxPatternBytes)
                    + " printable characters");
            patterns.push_back(text);
        }
        result.m_patterns.emplace(type, std::move(patterns));
    }
    return result;
}

Expected<SetupNetworkPatterns> SetupNetworkPatterns::readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error(std::string(errorDomain), Unreadable, "cannot read " + path.string());
    std::string document;
    char chunk[4096];
    // The last read usually comes up short and fails, yet gcount() still reports its bytes. A file
    // of 5000 bytes gives 4096, then 904 from the failing read, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        document.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so a huge file is given up at most 4096 bytes past the limit
        // instead of being loaded whole.
        if (document.size() > maxDocumentBytes)
            return malformed("the file is larger than " + std::to_string(maxDocumentBytes) + " bytes");
    }
    return read(document);
}

// Returns a copy, taken from the type's own list, else from "Default", else empty. The lists are
// not merged: a type with its own patterns gets nothing from "Default".
std::vector<std::string> SetupNetworkPatterns::patternsFor(std::string_view hardwareType) const
{
    // With no type given, the lists of all types, "Default" included, are joined in key order. The
    // set only filters repeats, so a pattern listed under two types appears once, at its first
    // place.
    if (hardwareType.empty()) {
        std::vector<std::string> all;
        std::set<std::string> seen;
        for (const auto& [type, patterns] : m_patterns) {
            for (const auto& pattern : patterns) {
                if (seen.insert(pattern).second)
                    all.push_back(pattern);
            }
        }
        return all;
    }
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    auto it = m_patterns.find(hardwareType);
    if (it == m_patterns.end())
        it = m_patterns.find("Default");
    return it == m_patterns.end() ? std::vector<std::string>() : it->second;
}

// One fitting pattern is enough. A type with neither its own list nor a "Default" matches no name.
bool SetupNetworkPatterns::matches(std::string_view hardwareType, const std::vector<std::uint8_t>& ssid) const
{
    for (const auto& pattern : patternsFor(hardwareType)) {
        if (matchesPattern(pattern, ssid))
            return true;
    }
    return false;
}

// The whole name must fit, not a part of it. With "*B*B" and "xBxBxB" the second star first stops
// at the middle B, finds a byte left over, and resumes until its B is the last one.
bool SetupNetworkPatterns::matchesPattern(std::string_view pattern, const std::vector<std::uint8_t>& ssid)
{
    // Greedy match with one back-track point: each "*" resumes from the last one, so the work stays
    // within pattern length times name length.
    std::size_t p = 0, s = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (s < ssid.size()) {
        // A "*" in the pattern is kept out of this branch even when the name holds a "*" byte
        // there; taken as a literal it would lose its meaning as a wildcard.
        if (p < pattern.size() && (pattern[p] == '?' || static_cast<std::uint8_t>(pattern[p]) == ssid[s]) && pattern[p] != '*') {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (star != std::string_view::npos) {
            // Mismatch after a star: let that star swallow one more byte and try the rest of the
            // pattern again from there.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over stand for empty runs, so "*" fits an empty name. Anything else left over is
    // a failure: "A*B*C" against "AB" still has its C to place.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
