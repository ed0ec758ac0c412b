// Which Wi-Fi networks are a printer's setup network, by hardware type: a settings file of SSID
// patterns installed in the helper bundle's resources ("SetupNetworks.plist").
//
//   <dict><key>SetupNetworks</key><dict>
//     <key>Default</key><array><string>NORVO-SETUP-*</string></array>
//     <key>26</key><array><string>NORVO-??-SETUP</string></array>
//   </dict></dict>
//
// A type without patterns of its own takes "Default". In a pattern "*" stands for any run of bytes and
// "?" for one byte; everything else is compared exactly.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SetupNetworkPatterns {
public:
    static constexpr std::string_view errorDomain = "KLSF.SetupNetworks";
    enum ErrorCode : std::int64_t { Unreadable = 1, Malformed = 2 };
    static constexpr std::size_t maxTypes = 256;
    static constexpr std::size_t maxPatternsPerType = 32;
    static constexpr std::size_t maxPatternBytes = 32; // no SSID is longer
    static constexpr std::size_t maxTypeBytes = 32;
    static constexpr std::size_t maxDocumentBytes = 256 * 1024;

    static platform::Expected<SetupNetworkPatterns> read(std::string_view document);
    static platform::Expected<SetupNetworkPatterns> readFile(const std::filesystem::path& path);

    // The patterns that hold for `hardwareType` (empty: every type's).
    std::vector<std::string> patternsFor(std::string_view hardwareType) const;
    bool knows(std::string_view hardwareType) const { return !patternsFor(hardwareType).empty(); }
    bool matches(std::string_view hardwareType, const std::vector<std::uint8_t>& ssid) const;

    static bool matchesPattern(std::string_view pattern, const std::vector<std::uint8_t>& ssid);

private:
    std::map<std::string, std::vector<std::string>, std::less<>> m_patterns;
};
