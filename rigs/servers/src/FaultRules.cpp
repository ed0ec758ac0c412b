/*
 * Reads fault rules from text, one per line as key=value words, and picks the one that applies to
 * a request. parse() gives the whole list or nothing: the first problem ends it with a message
 * naming the line. match() goes through the rules in the order of the text and stops at the first
 * that fits, so a narrow rule has to stand above a general one.
 */
#include "FaultRules.h"

#include <charconv>
#include <sstream>

namespace {

bool isAction(std::string_view key)
{
    return key == "fail" || key == "message" || key == "wrongsize" || key == "nonjson" || key == "stall"
        || key == "answer";
}

} // namespace

std::optional<FaultRules> FaultRules::parse(std::string_view text, std::string& problem)
{
    FaultRules result;
    std::istringstream lines { std::string(text) };
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(lines, line)) {
        // Blank lines and comments are counted too, so that the number in a message is the one an
        // editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream tokens(line);
        std::string token;
        FaultRule rule;
        while (tokens >> token) {
            // Only the first "=" splits, so "body=a=b" looks for "a=b". A word without one, such
            // as "stall", is all key with an empty value.
            auto equals = token.find('=');
            std::string key = token.substr(0, equals);
            std::string value = equals == std::string::npos ? std::string() : token.substr(equals + 1);
            if (key == "nth") {
                unsigned long number = 0;
                auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
                // The check on `end` refuses "3x", where from_chars() would stop after the 3 and
                // report success.
                if (error != std::errc() || end != value.data() + value.size() || number == 0) {
                    problem = "line " + std::to_string(lineNumber) + ": nth wants a number from 1";
                    return std::nullopt;
                }
                rule.nth = number;
            } else if (key == "path") {
                rule.path = value;
            } else if (key == "cti") {
                rule.cti = value;
            } else if (key == "body") {
                rule.body = value;
            } else if (isAction(key)) {
                if (!rule.action.empty()) {
                    problem = "line " + std::to_string(lineNumber) + ": more than one action";
                    return std::nullopt;
                }
                rule.action = key;
                rule.argument = value;
                // Words are split at white space, so a message writes its spaces as underscores:
                // "message=out_of_paper" becomes "out of paper". Other actions keep theirs.
                for (char& c : rule.argument)
                    if (c == '_' && key == "message")
                        c = ' ';
            } else {
                problem = "line " + std::to_string(lineNumber) + ": unknown key \"" + key + "\"";
                return std::nullopt;
            }
        }
        if (rule.action.empty()) {
            problem = "line " + std::to_string(lineNumber) + ": no action";
            return std::nullopt;
        }
        result.m_rules.push_back(std::move(rule));
    }
    return result;
}

// A condition the rule doesn't set holds for every request, and those it sets must all hold.
// `body` need only occur somewhere in the request's body, while the others must be equal. The
// pointer leads into m_rules, so it must not outlive this object; null means no rule fits.
const FaultRule* FaultRules::match(const RequestFacts& request) const
{
    for (const auto& rule : m_rules) {
        if (rule.nth && *rule.nth != request.number)
            continue;
        if (rule.path && *rule.path != request.path)
            continue;
        if (rule.cti && *rule.cti != request.cti)
            continue;
        if (rule.body && request.body.find(*rule.body) == std::string::npos)
            continue;
        return &rule;
    }
    return nullptr;
}
