// Errors and Expected<T>: what callers see on success, on failure and on misuse.
#include <platform/core/Error.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

TEST(ErrorTest, DescribeNamesDomainCodeMessageAndOffset)
{
    EXPECT_EQ(Error("platform.json", 1, "syntax error", 12).describe(), "platform.json 1: syntax error (at offset 12)");
    std::ostringstream text;
    text << Error::posix(ENOENT, "cannot open x");
    EXPECT_EQ(text.str(), "posix 2: cannot open x: No such file or directory");
}

TEST(ErrorTest, ExpectedGivesValueOrError)
{
    Expected<int> good = 5;
    Expected<int> bad = Error("d", 3, "broken");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 5);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error().code(), 3);
    EXPECT_EQ(bad.valueOr(7), 7);

    // Reaching for the wrong side is a programming fault that names what was there.
    try {
        (void)bad.value();
        FAIL() << "value() of an error returned";
    } catch (const std::logic_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("d 3: broken"), std::string::npos);
    }
    EXPECT_THROW((void)good.error(), std::logic_error);

    Expected<void> done;
    Expected<void> failed = Error("d", 1, "no");
    EXPECT_TRUE(done);
    EXPECT_FALSE(failed);
    EXPECT_THROW(failed.value(), std::logic_error);
}

} // namespace
} // namespace platform
