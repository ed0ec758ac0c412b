// The faults a fixture folder chooses per request ("faults.txt").
//
// One rule a line, tokens "key=value" separated by blanks; "#" starts a comment line. Conditions: "nth"
// (the N-th request the server received, from 1), "path" (exact request path), "cti" (the CTI query
// value), "body" (text the request body contains). Actions: "fail" (answer with that status),
// "message" (an update answer "Message=<text>"; "_" stands for a blank), "wrongsize" (announce more body
// bytes than are sent), "nonjson" (a body that is no JSON), "stall" (hold the answer until the server
// stops), "answer" (the fixture file to answer with). The first rule whose conditions all hold applies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FaultRule {
    std::optional<unsigned long> nth;
    std::optional<std::string> path;
    std::optional<std::string> cti;
    std::optional<std::string> body;
    std::string action;
    std::string argument;
};

struct RequestFacts {
    unsigned long number = 0;
    std::string path;
    std::string cti;
    std::string body;
};

class FaultRules {
public:
    // Unknown keys and malformed lines are refused with a message naming the line.
    static std::optional<FaultRules> parse(std::string_view text, std::string& problem);

    const FaultRule* match(const RequestFacts& request) const;
    const std::vector<FaultRule>& rules() const { return m_rules; }

private:
    std::vector<FaultRule> m_rules;
};
