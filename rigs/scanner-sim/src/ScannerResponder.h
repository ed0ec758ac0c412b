// The simulated scanner's side of one connection: the "IS" packets of TCP port 1865 and, inside their
// data, the scanner command protocol. Bytes from the client go in through feed(); what the scanner
// answers comes out of it. Behaviour comes from the fixture (see README.md).
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class ScannerResponder {
public:
    explicit ScannerResponder(const platform::Value& fixture);

    // The greeting sent when a client connects.
    Bytes greeting() const;
    // Takes client bytes; answers what is to be sent back.
    Bytes feed(const std::uint8_t* bytes, std::size_t length);

private:
    Bytes handlePacket(std::uint8_t type, std::uint8_t subtype, const Bytes& data);
    void handleCommandBytes();
    Bytes replyFor(const std::string& code);

    platform::Value m_fixture;
    Bytes m_input;    // IS packets not yet complete
    Bytes m_command;  // command-protocol bytes not yet complete
    Bytes m_output;   // command-protocol bytes waiting for a read
    long m_busyLeft = 0;
    bool m_eventSent = false;
};
