// The owner's cancel path and the two callbacks of the status monitor's interface.
#include <driver/filter/pipeline/CPDFToECL.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>
#include <driver/filter/pipeline/CTerminationWatcher.h>

#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <unistd.h>

TEST(OwnerTest, CancelCallbackCancelsOnlyForCodeOne)
{
    CPDFToECL owner;
    EXPECT_EQ(FPDFToECLCallBack(2, &owner), 0);
    EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 0);
    EXPECT_EQ(FPDFToECLCallBack(1, nullptr), 0);
    EXPECT_EQ(FPDFToECLCallBack(1, &owner), 0);
    EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 1);
}

TEST(OwnerTest, TerminationIsOnlyRecordedInTheHandlerAndCancelledByTheWatcher)
{
    auto owner = std::make_unique<CPDFToECL>();
    const auto* abort = owner->GetCancelManager()->IsAbort();
    std::signal(SIGTERM, FPDFToECLCancelJob);
    // Even with the global set, the handler does no cancel work of its own; without a watcher the
    // signal is dropped.
    gPDFToECL = owner.get();
    std::raise(SIGTERM);
    gPDFToECL = nullptr;
    EXPECT_EQ(abort->load(), 0);

    CTerminationWatcher watcher;
    ASSERT_EQ(watcher.Start(owner.get()), kDriverNoErr);
    EXPECT_EQ(CTerminationWatcher().Start(owner.get()), kDriverParamErr) << "one watcher per process";
    std::raise(SIGTERM);
    // Stop handles what was recorded before it.
    watcher.Stop();
    EXPECT_EQ(abort->load(), 1);

    // A signal once the watcher has stopped reaches no owner, not even a deleted one.
    owner.reset();
    std::raise(SIGTERM);
    std::signal(SIGTERM, SIG_DFL);
}

TEST(OwnerTest, ATerminationFromOutsideTheSchedulerStopsTheJobWithoutCancellingIt)
{
    // The scheduler is the filter's parent; anyone else only stops the filter.
    struct Case {
        const char* name;
        pid_t sender;
        bool interrupted;
    } cases[] = {
        {"from the scheduler", ::getppid(), false},
        {"from outside", ::getppid() + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPDFToECL owner;
        CTerminationWatcher watcher;
        ASSERT_EQ(watcher.Start(&owner), kDriverNoErr);
        siginfo_t info{};
        info.si_signo = SIGTERM;
        info.si_code = SI_USER;
        info.si_pid = c.sender;
        FPDFToECLTerminated(SIGTERM, &info, nullptr);
        watcher.Stop();
        EXPECT_EQ(owner.GetCancelManager()->IsAbort()->load(), 1);
        EXPECT_EQ(owner.IsInterrupted(), c.interrupted);
    }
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
