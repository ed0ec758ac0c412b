// The simulated printer's SNMP agent over arbitrary bytes, as whole messages and as "mb" framed PDUs;
// whatever the stand-ins' codec decodes must decode the same once encoded again.
#include "SNMPAgent.h"

#include <platform/core/Json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

printersim::SNMPAgent& agent()
{
    // Built on the first call and kept for the whole process, so any state the agent holds carries
    // over from one input to the next.
    static auto made = printersim::SNMPAgent::fromFixture(*platform::Json::parse(R"({ "snmp": {
        "values": { "1.3.6.1.2.1.1.5.0": "office", "1.3.6.1.2.1.1.7.0": { "integer": 72 },
                    "1.3.6.1.2.1.1.9.0": { "counter64": 5 } },
        "faults": { "1.3.6.1.2.1.1.9.0": "long-length" } } })"));
    return *made.value();
}

// Input that does not decode is no failure. For the rest, the decoded fields are compared, not the
// bytes, so an input may be re-encoded differently as long as its meaning survives.
void roundTrip(const std::optional<vekwire::SNMPMessage>& message, bool wholeMessage)
{
    if (!message)
        return;
    auto encoded = wholeMessage ? vekwire::encodeMessage(*message) : vekwire::encodePDU(*message);
    auto again = wholeMessage ? vekwire::decodeMessage(encoded) : vekwire::decodePDU(encoded);
    // The binding counts must match before the loop below, which indexes both lists with one
    // counter.
    if (!again || again->requestID != message->requestID || again->bindings.size() != message->bindings.size())
        std::abort();
    for (std::size_t i = 0; i < message->bindings.size(); ++i)
        if (again->bindings[i].oid != message->bindings[i].oid || again->bindings[i].content != message->bindings[i].content)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)agent().answer(bytes);
    (void)agent().answerUSB(bytes);
    roundTrip(vekwire::decodeMessage(bytes), true);
    // The four bytes of framing are dropped before decoding. substr throws when its start lies
    // past the end, so this test has to come first.
    if (printersim::SNMPAgent::isUSBCommand(bytes))
        roundTrip(vekwire::decodePDU(bytes.substr(4)), false);
    return 0;
}
