// Test helpers of the printer-status tests: a print queue whose state the test scripts, and the state
// reasons the queue's software would post for a binary reply.
#pragma once

#include "CalderinTestSupport.h"

#include <calderin/CDRXV2PrinterStatusReply.h>

#include <cstdio>
#include <string>
#include <vector>

namespace status_test {

// The dialog's printer, with its queue state and state reasons set by the test.
class ScriptedQueue final : public CDRXV2PMPrinter {
public:
    OSStatus copyLiveState(platform::print::Printer::State& outState, platform::Value& out) const override
    {
        ++stateReads;
        if (failState)
            return kDRXParamErr;
        outState = state;
        auto list = platform::Value::array();
        for (const auto& reason : reasons)
            list.append(platform::Value::string(reason));
        out = platform::Value::dictionary({ { "printer-state-reasons", list } });
        return kDRXNoErr;
    }
    OSStatus sendCommand(std::string_view command, const std::string& title) const override
    {
        if (refuseCommands)
            return kDRXParamErr;
        commands.push_back(std::string(command) + "|" + title);
        return kDRXNoErr;
    }

    platform::print::Printer::State state = platform::print::Printer::State::Idle;
    std::vector<std::string> reasons;
    bool failState = false;
    bool refuseCommands = false;
    // Questions asked of the server.
    mutable int stateReads = 0;
    mutable std::vector<std::string> commands;
};

// One field of a reply: its id, length and data (hex).
inline std::string field(unsigned identifier, const std::string& dataHex)
{
    char head[16];
    std::snprintf(head, sizeof head, "%02x%02x", identifier, unsigned(dataHex.size() / 2));
    return head + dataHex;
}

// The hex of a whole reply around the fields: the "40" header, the field area's length, the fields.
inline std::string replyHex(const std::string& fieldsHex)
{
    const unsigned length = unsigned(fieldsHex.size() / 2);
    char size[16];
    std::snprintf(size, sizeof size, "%02x%02x", length & 0xFF, length >> 8);
    return "40" + std::string(18, '0') + size + fieldsHex;
}

inline std::string replyEntry(const std::string& stamp, unsigned part, const std::string& hex)
{
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, ".%x.%x.", part, unsigned(hex.size()));
    return "com.norvo.status-reply." + stamp + numbers + hex;
}

// The entries of one reply, cut into parts of at most 200 characters as the queue posts them.
inline std::vector<std::string> replyEntries(const std::string& stamp, const std::string& hex)
{
    std::vector<std::string> entries;
    for (std::size_t at = 0, part = 0; at < hex.size(); at += 200, ++part)
        entries.push_back(replyEntry(stamp, unsigned(part), hex.substr(at, 200)));
    return entries;
}

} // namespace status_test
