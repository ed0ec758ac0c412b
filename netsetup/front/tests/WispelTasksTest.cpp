// The tasks' own rules: the polling interval of the network information and the merged SSID list.
#include <netsetup/front/CWispel_NWInfo.h>
#include <netsetup/front/WispelMessage.h>
#include <netsetup/front/WispelSSIDList.h>

#include <gtest/gtest.h>

using platform::Value;

TEST(CWispelNWInfo, PollingIntervalTable)
{
    // Values from 1 to 999 are taken as they are, those from 1000 to 9999 are cut to 999, and
    // whatever is larger, not positive or not a number gives the default of 5. The 5000 nines
    // check that a number too long for an integer also ends at 5.
    const struct {
        Value given;
        int seconds;
    } cases[] = {
        { Value("30"), 30 }, { Value("1"), 1 }, { Value("999"), 999 }, { Value("1000"), 999 }, { Value("5000"), 999 },
        { Value("9999"), 999 }, { Value("10000"), 5 }, { Value("20000"), 5 }, { Value("0"), 5 }, { Value("-3"), 5 },
        { Value("soon"), 5 }, { Value(""), 5 }, { Value(), 5 }, { Value(std::string(5000, '9')), 5 }, { Value::array(), 5 },
        { Value(12), 12 },
    };
    for (const auto& c : cases) {
        // The description is cut because one row holds 5000 digits.
        SCOPED_TRACE(c.given.describe().substr(0, 40));
        EXPECT_EQ(CWispel_NWInfo::PollingInterval(c.given), c.seconds);
    }
}

TEST(WispelSSIDList, MergeKeepsBandsApartRefreshesAndAgesOut)
{
    auto net = [](const char* name, bool band, int rssi) {
        return Value::dictionary({ { "SSID", name }, { "Is5GHz", band }, { "RSSI", rssi } });
    };
    Value merged = Value::array();
    // Of the five entries three are kept: one has no SSID and one is not a dictionary. The last
    // argument is the time of the scan in seconds, and true means that networks were added or
    // removed.
    EXPECT_TRUE(WispelMergeSSIDList(merged,
        Value::array({ net("home", false, -40), net("home", true, -50), Value::dictionary({ { "Is5GHz", true } }),
            Value("not a network"), net("cafe", false, -70) }),
        0));
    ASSERT_EQ(merged.size(), 3u);
    // Seen again: replaced in place, nothing to report.
    EXPECT_FALSE(WispelMergeSSIDList(merged, Value::array({ net("home", false, -30), net("home", true, -50) }), 3));
    // The entry keeps its place while its signal goes from -40 to -30, which alone does not count
    // as a change.
    EXPECT_EQ(merged.at(0).get("RSSI").toInteger(), -30);
    // "cafe", last seen at 0, stays through 30 s and goes after.
    EXPECT_FALSE(WispelMergeSSIDList(merged, Value::array({ net("home", false, -30), net("home", true, -50) }), 30));
    // The age must exceed 30 s: "cafe" is exactly 30 s old in the call before and stays, and 30.5
    // s old here and goes.
    EXPECT_TRUE(WispelMergeSSIDList(merged, Value::array({ net("home", false, -30), net("home", true, -50) }), 30.5));
    Value reply = WispelSSIDListForReply(merged);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(reply.at(1).get("SSID").toString(), "home");
    EXPECT_TRUE(reply.at(1).get("Is5GHz").toBoolean());
    EXPECT_EQ(reply.at(0).keys(), std::vector<std::string>({ "Is5GHz", "RSSI", "SSID" }));
    // A scan that is no list only ages the list.
    EXPECT_TRUE(WispelMergeSSIDList(merged, Value("garbage"), 100));
    // Both "home" entries were last seen at 30.5, so at 100 they are 69.5 s old.
    EXPECT_EQ(merged.size(), 0u);
}

TEST(WispelMessage, HexMaskTable)
{
    // The mask is text of one to eight hexadecimal digits with an optional "0x", so "2000000"
    // means 0x2000000. Nine digits, a sign or a trailing space give no mask, and neither does a
    // numeric value, unlike the polling interval, which takes one.
    const struct {
        Value given;
        std::optional<std::uint32_t> mask;
    } cases[] = {
        { Value("1"), 1u }, { Value("2000000"), 0x2000000u }, { Value("0xff"), 0xffu }, { Value("FFFFFFFF"), 0xffffffffu },
        { Value("123456789"), std::nullopt }, { Value(""), std::nullopt }, { Value("0x"), std::nullopt },
        { Value("-1"), std::nullopt }, { Value("1 "), std::nullopt }, { Value(16), std::nullopt }, { Value(), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.describe());
        EXPECT_EQ(WispelHexMask(c.given), c.mask);
    }
}
