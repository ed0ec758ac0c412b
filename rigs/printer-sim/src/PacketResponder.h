// The printer behind every protocol module of the simulator: answers packet commands, status requests
// and the device ID from its fixture, whatever transport carried them. Not thread-safe; the simulator
// runs on one thread.
#pragma once

#include "PrinterFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace printersim {

class PacketResponder {
public:
    explicit PacketResponder(PrinterFixture fixture) : m_fixture(std::move(fixture)) { }

    const PrinterFixture& fixture() const { return m_fixture; }
    // Reads the fixture file again before each status reply once it has changed, so that a test can change
    // the printer between requests; the status sequence goes on where it was. A file that no longer reads
    // keeps the fixture as it was.
    void followFixtureFile(std::filesystem::path path);

    // "cd:00", "ii:0101": the command's letters and its parameter bytes in hex; nullopt when the bytes
    // are no whole packet command.
    static std::optional<std::string> commandKey(std::string_view command);

    // The reply to a packet command; nullopt when the fixture stalls it.
    std::optional<Bytes> reply(std::string_view command);
    // The status reply ("@BDC ST2\r\n", length, fields), taking the next status code of the sequence.
    std::optional<Bytes> statusReply();
    // While it answers, the status and error codes of status replies come from it instead of the status
    // sequence (the printer is printing).
    void setStatusOverride(std::function<std::optional<std::pair<std::uint8_t, std::uint8_t>>()> source)
    {
        m_statusOverride = std::move(source);
    }
    // The device ID with its 2-byte big-endian length prefix.
    std::optional<Bytes> deviceIDReply();

private:
    Bytes extensionReply(std::string_view parameters) const;
    Bytes lengthened(const std::string& key, Bytes reply) const;

    void reloadIfChanged();

    PrinterFixture m_fixture;
    std::filesystem::path m_fixturePath;
    std::filesystem::file_time_type m_fixtureTime {};
    std::uintmax_t m_fixtureSize = 0;
    std::size_t m_statusIndex = 0;
    std::function<std::optional<std::pair<std::uint8_t, std::uint8_t>>()> m_statusOverride;
};

} // namespace printersim
