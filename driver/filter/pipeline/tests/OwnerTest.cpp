// The owner's cancel path and the two callbacks of the status monitor's interface.
#include <driver/filter/pipeline/CPDFToECL.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <csignal>

TEST(OwnerTest, CancelCallbackCancelsOnlyForCodeOne)
{
    CPDFToECL owner;
    EXPECT_EQ(FPDFToECLCallBack(2, &owner), 0);
    EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 0);
    EXPECT_EQ(FPDFToECLCallBack(1, nullptr), 0);
    EXPECT_EQ(FPDFToECLCallBack(1, &owner), 0);
    EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 1);
}

TEST(OwnerTest, TerminationReachesOnlyAnExistingOwner)
{
    ASSERT_EQ(gPDFToECL, nullptr);
    FPDFToECLCancelJob(SIGTERM);
    CPDFToECL owner;
    gPDFToECL = &owner;
    FPDFToECLCancelJob(SIGTERM);
    gPDFToECL = nullptr;
    EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 1);
}

TEST(OwnerTest, CancelledBeforePrintingEndsAtOnceWithSuccess)
{
    CPDFToECL owner;
    owner.CancelJob();
    EXPECT_EQ(owner.PrintOut(), kDriverNoErr);
}

TEST(OwnerTest, NotificationIsWrittenAndNeverAnswered)
{
    CPTEProxyManager proxy;
    platform::Value message = platform::Value::dictionary({{"ErrorStringKind", 0},
        {"com.apple.printing.EventCode", 4001}, {"com.apple.printing.ErrorText", "Paper jam"}});
    void const* reply = &proxy;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FNotificationProc(&proxy, UPlatformRef::Borrow(message), &reply), kDriverNoErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR:Paper jam\n");
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(FNotificationProc(&proxy, UPlatformRef::Borrow(message), nullptr), kDriverMemFullErr);
}
