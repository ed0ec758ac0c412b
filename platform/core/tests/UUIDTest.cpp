// UUIDs: generated, printed upper-case, parsed back.
#include <platform/core/UUID.h>

#include <gtest/gtest.h>

#include <cctype>

using platform::UUID;

TEST(UUID, GeneratedUUIDsRoundTripThroughTheCanonicalText)
{
    UUID first = UUID::generate();
    UUID second = UUID::generate();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.isNil());
    EXPECT_EQ(first.bytes()[6] >> 4, 4); // random version

    std::string text = first.toString();
    ASSERT_EQ(text.size(), 36u);
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(text[i], '-');
        else
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] >= 'A' && text[i] <= 'F')) << text;
    }
    EXPECT_EQ(UUID::parse(text), first);
}

TEST(UUID, ParsesEitherCaseAndRefusesOtherForms)
{
    auto pde = UUID::parse("bdb091f4-e57f-11d3-b5cc-0050e4603277");
    ASSERT_TRUE(pde);
    EXPECT_EQ(pde->toString(), "BDB091F4-E57F-11D3-B5CC-0050E4603277");
    EXPECT_EQ(pde->bytes()[0], 0xBD);
    EXPECT_EQ(pde->bytes()[15], 0x77);

    for (const char* text : { "", "not a uuid", "BDB091F4-E57F-11D3-B5CC-0050E460327", "{BDB091F4-E57F-11D3-B5CC-0050E4603277}",
             "BDB091F4E57F11D3B5CC0050E4603277", "BDB091F4-E57F-11D3-B5CC-0050E460327G", "BDB091F4-E57F-11D3-B5CC-0050E46032771" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(UUID::parse(text));
    }
    EXPECT_TRUE(UUID().isNil());
    EXPECT_EQ(UUID().toString(), "00000000-0000-0000-0000-000000000000");
}
