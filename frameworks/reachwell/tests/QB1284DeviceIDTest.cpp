/*
 * Checks how a device ID text is split into keys and values, how END4 support is found and how raw
 * bytes are decoded.
 */
#include <reachwell/QB1284DeviceID.h>

#include <gtest/gtest.h>

TEST(QB1284DeviceID, SplitsPairsAndFindsEND4)
{
    // "X:Y:Z" has one colon too many and is dropped, and the second MDL replaces the first, so six
    // entries leave four keys.
    QB1284DeviceID deviceID("MFG:NORVO;X:Y:Z;CMD:D4, END4 ;MDL:NV-Sim 500;MDL:NV-Later;CLS:PRINTER;");
    EXPECT_EQ(deviceID.mfg(), "NORVO");
    EXPECT_EQ(deviceID.objectForKey("X"), std::nullopt);
    EXPECT_EQ(deviceID.mdl(), "NV-Later");
    EXPECT_EQ(deviceID.cls(), "PRINTER");
    EXPECT_EQ(deviceID.des(), std::nullopt);
    EXPECT_TRUE(deviceID.isSupportEND4Command());
    EXPECT_EQ(deviceID.dictionary().size(), 4u);
}

TEST(QB1284DeviceID, END4Support)
{
    struct {
        const char* text;
        bool supported;
    } cases[] = {
        { "CMD:D4;", false }, { "CMD:END4;", true }, { "CMD: END4\t,D4;", true }, { "CMD:END4X,D4;", false },
        { "MDL:END4;", false }, { "cmd:END4;", false }, { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QB1284DeviceID(c.text).isSupportEND4Command(), c.supported) << c.text;
}

TEST(QB1284DeviceID, ReadsShiftJISBytes)
{
    // 0x83 0x65 is one Shift-JIS character and becomes three UTF-8 bytes; 0x81 alone is half a
    // character, so nothing is built.
    auto deviceID = QB1284DeviceID::initWithData(QBData { 'M', 'D', 'L', ':', 0x83, 0x65, ';' });
    ASSERT_TRUE(deviceID);
    EXPECT_EQ(deviceID->mdl(), "\xE3\x83\x86"); // KATAKANA LETTER TE
    EXPECT_EQ(QB1284DeviceID::initWithData(QBData { 'M', 'D', 'L', ':', 0x81 }), nullptr);
    EXPECT_EQ(QB1284DeviceID::initWithData(std::nullopt), nullptr);
    EXPECT_EQ(QB1284DeviceID::initWithString(std::nullopt), nullptr);
}
