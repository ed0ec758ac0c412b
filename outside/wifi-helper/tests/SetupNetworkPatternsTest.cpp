// The setup-network patterns file and what the helper reads off an access point.
#include "SetupNetworkPatterns.h"
#include "WiFiFacts.h"

#include <gtest/gtest.h>

namespace {

// The length comes from the view, so NUL bytes survive if the caller passes a std::string built
// with a length; a plain literal would end at the first NUL.
std::vector<std::uint8_t> bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Wraps type entries in the surrounding property list, so a case spells out only the part it is
// about.
std::string table(std::string_view entries)
{
    return "<plist version=\"1.0\"><dict><key>SetupNetworks</key><dict>" + std::string(entries) + "</dict></dict></plist>";
}

// Reads the real settings file, at a path the build must define as SETUP_NETWORKS_FILE, so an edit
// that breaks its format or drops one of these names fails here.
TEST(SetupNetworkPatterns, TheShippedFileNamesTheSetupNetworksOfEveryType)
{
    auto patterns = SetupNetworkPatterns::readFile(SETUP_NETWORKS_FILE);
    ASSERT_TRUE(patterns) << patterns.error();
    EXPECT_TRUE(patterns->matches("26", bytes("NORVO-SETUP-26AB")));
    EXPECT_TRUE(patterns->matches("", bytes("Norvo_Setup_0A1B")));
    // Three characters after the last underscore instead of four: a looser pattern such as
    // "Norvo_Setup_*" in the list for "26" would wrongly accept this name.
    EXPECT_FALSE(patterns->matches("26", bytes("Norvo_Setup_0A1")));
    EXPECT_FALSE(patterns->matches("26", bytes("HomeNet")));
}

TEST(SetupNetworkPatterns, ATypeOfItsOwnReplacesTheDefault)
{
    auto patterns = SetupNetworkPatterns::read(table("<key>Default</key><array><string>ANY-*</string></array>"
                                                     "<key>26</key><array><string>P26-?" "?</string></array>"));
    ASSERT_TRUE(patterns) << patterns.error();
    EXPECT_TRUE(patterns->matches("26", bytes("P26-AB")));
    // "26" has its own list, so the "Default" pattern no longer holds for it, while "27" below
    // still falls back to it.
    EXPECT_FALSE(patterns->matches("26", bytes("ANY-1")));
    EXPECT_TRUE(patterns->matches("27", bytes("ANY-1")));
    // The empty type searches the patterns of all types, so the one listed only under "26" is
    // found.
    EXPECT_TRUE(patterns->matches("", bytes("P26-AB")));
    // Without a "Default" there is nothing to fall back to, and an unlisted type is unknown.
    auto noDefault = SetupNetworkPatterns::read(table("<key>26</key><array><string>P26-*</string></array>"));
    ASSERT_TRUE(noDefault);
    EXPECT_FALSE(noDefault->knows("27"));
}

TEST(SetupNetworkPatterns, BadFilesAreRefusedWithTheirReason)
{
    // All cases share one error code, so `reason` is a piece of the message that shows which check
    // refused the document. The first case can only look for the common lead-in, as the rest of
    // that message is the parser's own. The 33 letters are one over the pattern limit, and "&#9;"
    // is a tab written as a character reference.
    struct Case {
        const char* name;
        std::string document;
        const char* reason;
    } cases[] = {
        { "not a property list", "SetupNetworks=1", "unusable" },
        { "no table", "<plist version=\"1.0\"><dict/></plist>", "\"SetupNetworks\"" },
        { "table of another kind", "<plist version=\"1.0\"><dict><key>SetupNetworks</key><array/></dict></plist>", "\"SetupNetworks\"" },
        { "patterns not an array", table("<key>26</key><string>P-*</string>"), "\"26\"" },
        { "no pattern", table("<key>26</key><array/>"), "\"26\"" },
        { "pattern not text", table("<key>26</key><array><integer>1</integer></array>"), "no text" },
        { "empty pattern", table("<key>26</key><array><string></string></array>"), "printable" },
        { "pattern longer than an SSID", table("<key>26</key><array><string>" + std::string(33, 'A') + "</string></array>"), "printable" },
        { "control byte", table("<key>26</key><array><string>A&#9;B</string></array>"), "printable" },
        { "document too large", std::string(SetupNetworkPatterns::maxDocumentBytes + 1, ' '), "larger" },
    };
    for (const auto& each : cases) {
        auto read = SetupNetworkPatterns::read(each.document);
        // An assertion that stops the test, since the next lines read the error, which exists only
        // after a refusal.
        ASSERT_FALSE(read) << each.name;
        EXPECT_EQ(read.error().code(), SetupNetworkPatterns::Malformed) << each.name;
        EXPECT_NE(read.error().message().find(each.reason), std::string::npos) << each.name << ": " << read.error();
    }
    // A file that cannot be opened has a code of its own, so callers can tell it from one with bad
    // content.
    EXPECT_EQ(SetupNetworkPatterns::readFile("/nonexistent/SetupNetworks.plist").error().code(), SetupNetworkPatterns::Unreadable);
}

TEST(SetupNetworkPatterns, PatternMatching)
{
    // `ssid` is a std::string, not a C string, so that names with a NUL inside can be listed. The
    // cases cover a leftover name ("ABC" against "ABCD"), a leftover pattern ("A?C" against "AC")
    // and a star that must move on ("*B*B").
    struct Case {
        const char* pattern;
        std::string ssid;
        bool matches;
    } cases[] = {
        { "ABC", "ABC", true }, { "ABC", "ABCD", false }, { "A?C", "AxC", true }, { "A?C", "AC", false },
        { "A*", "A", true }, { "*", "", true }, { "A*C", "AxxxC", true }, { "A*C", "AxxxCx", false },
        { "*B*B", "xBxBxB", true }, { "A*B*C", "AB", false },
        // Names are bytes: NUL and 0xFF compare as any other byte, and only with "?" or "*".
        { "A?B", std::string("A\0B", 3), true }, { "A*", "A\xFF", true }, { "AB", std::string("A\0B", 3), false },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(SetupNetworkPatterns::matchesPattern(each.pattern, bytes(each.ssid)), each.matches)
            << each.pattern << " / " << each.ssid;
    }
}

TEST(WiFiFacts, SecurityOfAnAccessPointInTheContractsNumbering)
{
    // The three flag words are raw bits. In 0x108 the extra bit 0x8 must not disturb the PSK
    // result, and PSK in both sets must give WPA2. WEP key lengths of 5 and 10 mean the same key
    // size, as do 13 and 26; 8 fits neither, so it falls to the any-size number.
    struct Case {
        std::uint32_t flags, wpa, rsn;
        std::size_t wepKeyLength;
        std::int64_t expected;
    } cases[] = {
        { 0, 0, 0, 0, KLSFSecurityNone },
        { 1, 0, 0, 0, KLSFSecurityWEPUnknownSize },
        { 1, 0, 0, 5, KLSFSecurityWEP40 },
        { 1, 0, 0, 10, KLSFSecurityWEP40 },
        { 1, 0, 0, 13, KLSFSecurityWEP104 },
        { 1, 0, 0, 26, KLSFSecurityWEP104 },
        { 1, 0, 0, 8, KLSFSecurityWEPAnySize },
        { 1, 0x100, 0, 0, KLSFSecurityWPAPersonal },
        { 1, 0x100, 0x100, 0, KLSFSecurityWPA2Personal },
        { 1, 0, 0x108, 0, KLSFSecurityWPA2Personal },
        { 1, 0x200, 0, 0, KLSFSecurityWPAEnterprise },
        { 1, 0, 0x200, 0, KLSFSecurityWPA2Enterprise },
        { 1, 0, 0x400, 0, klsf::securityOther },
        { 0, 0, 0x800, 0, klsf::securityOther },
    };
    for (const auto& each : cases) {
        // A fresh point for each case, so no flag carries over from the one before.
        platform::NetworkManagerClient::AccessPoint point;
        point.flags = each.flags;
        point.wpaFlags = each.wpa;
        point.rsnFlags = each.rsn;
        EXPECT_EQ(klsf::securityMode(point, each.wepKeyLength), each.expected)
            << each.flags << " " << each.wpa << " " << each.rsn << " " << each.wepKeyLength;
    }
}

TEST(WiFiFacts, BandChannelAndSignal)
{
    // Includes the odd ones: 2484 is off the grid, 4920 counts from 4000, 2413 lies between two
    // channels, and 5960 is above the 5 GHz band and so has neither band nor channel.
    struct Case {
        std::uint32_t frequency;
        int channel;
        bool fiveGHz;
    } cases[] = { { 2412, 1, false }, { 2437, 6, false }, { 2484, 14, false }, { 5180, 36, true },
        { 5825, 165, true }, { 4920, 184, true }, { 5960, 0, false }, { 0, 0, false }, { 2413, 0, false } };
    for (const auto& each : cases) {
        EXPECT_EQ(klsf::channelOf(each.frequency), each.channel) << each.frequency;
        EXPECT_EQ(klsf::is5GHz(each.frequency), each.fiveGHz) << each.frequency;
    }
    EXPECT_EQ(klsf::rssiOf(100), -50);
    EXPECT_EQ(klsf::rssiOf(0), -100);
    // A percentage above 100 is capped, giving the same signal as 100.
    EXPECT_EQ(klsf::rssiOf(255), -50);
}

TEST(WiFiFacts, NamesThatAreTextAndSecretsWiped)
{
    EXPECT_TRUE(klsf::isAscii(bytes("Home-1")));
    EXPECT_FALSE(klsf::isAscii(bytes("Caf\xC3\xA9")));
    // The explicit length keeps the NUL in the name; that byte alone makes it fail.
    EXPECT_FALSE(klsf::isAscii(bytes(std::string("A\0", 2))));
    EXPECT_TRUE(klsf::isUtf8(bytes("Caf\xC3\xA9")));
    // One sample per way to fail: a byte that cannot lead, a sequence cut short, an overlong form,
    // a surrogate, a value past 0x10FFFF, and a NUL.
    for (std::string bad : { std::string("\xFF"), std::string("\xC3"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
             std::string("\xF4\x90\x80\x80"), std::string("A\0", 2) })
        EXPECT_FALSE(klsf::isUtf8(bytes(bad))) << bad;
    std::string secret = "home-secret";
    // Address and length are noted before the wipe, because afterwards the string is empty and no
    // longer tells how many bytes to check.
    const char* storage = secret.data();
    std::size_t length = secret.size();
    klsf::wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(std::string(storage, length), std::string(length, '\0'));
}

} // namespace
