// Memory, resources and the output path.
#include "HostServices.h"

#include "EclCommand.h"

#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

using linewright::FbInstanceFixture;
using linewright::ResourceSetBuilder;
using linewright::TestHost;

// Returns 1 in each row, sent or suppressed, so the return value cannot tell the two apart and the
// number of captured commands decides. Each suppress flag is paired with the command it silences
// and with the one it must leave alone. The last row sets every bit but the lowest two, and the
// dot size still goes out.
TEST(LinewrightHostServices, HostFlagsSuppressDotSizeAndModeData)
{
    struct Case {
        uint32_t flags;
        uint32_t code;
        bool reachesHost;
    };
    const Case cases[] = {
        {FB_HOST_SUPPRESS_DOT_SIZE, ECL_DOT_SIZE, false},
        {FB_HOST_SUPPRESS_DOT_SIZE, ECL_MODE_DATA, true},
        {FB_HOST_SUPPRESS_MODE_DATA, ECL_MODE_DATA, false},
        {FB_HOST_SUPPRESS_MODE_DATA, ECL_DOT_SIZE, true},
        {0xFFFFFFFCu, ECL_DOT_SIZE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + " code " + std::to_string(c.code));
        FbInstanceFixture f(c.flags);
        TAG_ECL_REC record{};
        EXPECT_EQ(UniversalECL(f.fb, c.code, 0, &record), 1);
        EXPECT_EQ(f.host.commands().size(), c.reachesHost ? 1u : 0u);
    }
}

// The fifth argument decides what a non-zero reply of the host means: with 1 the refusal 5 still
// counts as sent, with 0 the call reports failure. A reply of 0 is acceptance and needs no
// tolerance.
TEST(LinewrightHostServices, RefusalCountsAsSentOnlyWhenTolerated)
{
    FbInstanceFixture f;
    f.host.setReply([](const FB_OUTPUT_REC&) { return 5; });
    const uint8_t bytes[] = {1};
    EXPECT_EQ(FB_UniECL(f.fb->local, ECL_DATA, bytes, 1, 1, nullptr), 1);
    EXPECT_EQ(FB_UniECL(f.fb->local, ECL_DATA, bytes, 1, 0, nullptr), 0);
    f.host.setReply([](const FB_OUTPUT_REC&) { return 0; });
    EXPECT_EQ(FB_UniECL(f.fb->local, ECL_DATA, bytes, 1, 0, nullptr), 1);
}

TEST(LinewrightHostServices, NoCallbackMeansNotSent)
{
    FB_HOST_REC host{};
    FB_LOCAL_AREA* local = FB_AllocateLocalArea(&host);
    const uint8_t bytes[] = {0x0C};
    // The zeroed host record has no output function. Tolerance is on here and the result is still
    // 0, so it covers a refusal by the host but not a missing callback.
    EXPECT_EQ(FB_UniECL(local, ECL_FORM_FEED, bytes, 1, 1, nullptr), 0);
    // A suppressed command needs no callback at all.
    local->hostFlags = FB_HOST_SUPPRESS_DOT_SIZE;
    EXPECT_EQ(FB_UniECL(local, ECL_DOT_SIZE, bytes, 1, 0, nullptr), 1);
    FB_DeleteLocalArea(local);
}

TEST(LinewrightHostServices, LocalAreaIsACopyOfTheHostRecord)
{
    TestHost host(ResourceSetBuilder::bandPrinting(), 3);
    FB_LOCAL_AREA* local = FB_AllocateLocalArea(host.hostRecord());
    host.hostRecord()->output = nullptr;  // later changes of the host's record are not seen
    EXPECT_NE(local->output, nullptr);
    EXPECT_EQ(local->hostFlags, 3u);
    // The copy is shallow: the area points at the host's own resource dictionary, so that
    // dictionary has to stay alive as long as the area is used.
    EXPECT_EQ(local->resources, host.hostRecord()->resources);
    FB_DeleteLocalArea(local);
}

TEST(LinewrightHostServices, Allocation)
{
    EXPECT_EQ(FB_MemAlloc(0), nullptr);
    EXPECT_EQ(FB_MemAlloc(-4), nullptr);
    // The refused modes 0 and 4 have both low bits clear, while each mode in the loop below has at
    // least one of them set.
    EXPECT_EQ(MyMemAlloc(16, 0), nullptr);
    EXPECT_EQ(MyMemAlloc(16, 4), nullptr);
    for (uint32_t mode : {1u, 2u, 3u, 7u}) {
        auto* block = static_cast<uint8_t*>(MyMemAlloc(16, mode));
        ASSERT_NE(block, nullptr);
        // Looks at the last of the 16 bytes, which shows that the block is zeroed up to its end.
        EXPECT_EQ(block[15], 0);
        FB_MemFree(block);
    }
    EXPECT_EQ(FB_MemFree(nullptr), 1);
    EXPECT_EQ(FB_GetMaxMemory(), 0x40000000u);
    EXPECT_EQ(FB_GetMaxMemorySys(), 0u);
}

TEST(LinewrightHostServices, ResourcesAreReadBigEndianIntoNativeValues)
{
    ResourceSetBuilder set;
    set.setBytes(1010, {0x12, 0x34, 0xFF, 0xFE, 0x7F});  // the odd last byte is no value
    set.setBytes(1011, {0x01});
    TestHost host(set);
    FB_LOCAL_AREA* local = FB_AllocateLocalArea(host.hostRecord());
    // Starts at a value that no successful read gives, so the check for 2 proves that the call
    // wrote the count.
    int32_t count = -1;
    int16_t* copy = FB_GetResource(1010, local, &count);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(copy[0], 0x1234);
    // The bytes FF FE form 0xFFFE, which is -2 as a signed 16-bit value.
    EXPECT_EQ(copy[1], -2);
    FB_ReleaseResource(copy, local);
    // One byte holds no complete value, so this entry gives null just like the absent 1012 below.
    EXPECT_EQ(FB_GetResource(1011, local, &count), nullptr);
    EXPECT_EQ(FB_GetResource(1012, local, &count), nullptr);
    EXPECT_EQ(count, 0);
    FB_DeleteLocalArea(local);
}

TEST(LinewrightHostServices, ResourceEntriesThatAreNotDataAreAbsent)
{
    platform::Value resources = platform::Value::dictionary();
    resources.set("1000", "not data");
    FB_HOST_REC record{};
    record.resources = resources.object();
    FB_LOCAL_AREA* local = FB_AllocateLocalArea(&record);
    int32_t count = 0;
    EXPECT_EQ(FB_GetResource(1000, local, &count), nullptr);
    // A resource dictionary that is no dictionary holds nothing.
    platform::Value notDictionary = platform::Value::array();
    // Set on the area itself, because a change to the host's record would not reach the copy.
    local->resources = notDictionary.object();
    EXPECT_EQ(FB_GetResource(1000, local, &count), nullptr);
    FB_DeleteLocalArea(local);
}

TEST(LinewrightHostServices, ThereIsNoSpillFile)
{
    EXPECT_EQ(FB_FileOpen(), 0);
    EXPECT_EQ(FB_FileWrite(nullptr, "x", 1), 0);
    EXPECT_EQ(FB_FileRead(nullptr), 0);
    EXPECT_EQ(FB_FileClose(nullptr), 0);
}
