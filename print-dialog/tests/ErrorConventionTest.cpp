// The status convention every operation of the print dialog follows.
#include <calderin/CDRXV2Exception.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Stands for a called operation that fails. The code is raised inside drxStatus, so a caller sees
// only -50, whichever failure code was given.
OSStatus raising(OSStatus code)
{
    return drxStatus([&] { DRX_THROW(code); });
}

TEST(ErrorConvention, StatusOperationsAnswerZeroOrMinusFifty)
{
    EXPECT_EQ(drxStatus([] {}), 0);
    EXPECT_EQ(raising(-108), -50);
    EXPECT_EQ(raising(-50), -50);
    EXPECT_EQ(raising(7), -50);
}

TEST(ErrorConvention, ACalledOperationsFailureIsRaisedAgainAndAnsweredAsMinusFifty)
{
    int reached = 0;
    const OSStatus status = drxStatus([&] {
        // The failed status is raised here as an exception, which is what keeps the counter below
        // at 0.
        DRX_CHECK(raising(-108));
        ++reached;
    });
    EXPECT_EQ(status, -50);
    EXPECT_EQ(reached, 0) << "the rest of the body is skipped";
}

TEST(ErrorConvention, OnlyTheRaisingOperationSeesTheSpecificCode)
{
    // drxCaught shows the code as it was raised. In the second check raising() has already turned
    // -108 into -50 before DRX_CHECK sees it.
    EXPECT_EQ(drxCaught([] { DRX_REQUIRE(false, kDRXMemFullErr); }), -108);
    EXPECT_EQ(drxCaught([] { DRX_CHECK(raising(-108)); }), -50);
}

TEST(ErrorConvention, APlatformErrorCountsAsItsCodeAndCodeZeroAsSuccess)
{
    EXPECT_EQ(drxStatus([] { throw platform::Error("platform", 0, "no error"); }), 0);
    EXPECT_EQ(drxCaught([] { throw platform::Error("platform", -43, "missing"); }), -43);
    // An exception that carries no status code counts as -50.
    EXPECT_EQ(drxCaught([] { throw std::out_of_range("index"); }), -50);
}

TEST(ErrorConvention, ObjectAndYesNoOperationsAnswerNoneAndNoOnFailure)
{
    EXPECT_EQ(drxObject<std::shared_ptr<int>>([]() -> std::shared_ptr<int> { DRX_THROW(-108); }), nullptr);
    EXPECT_FALSE(drxBool([]() -> bool { DRX_THROW(-50); }));
    EXPECT_TRUE(drxBool([] { return true; }));
}

} // namespace
