// The in-process notification centre: matching by name and object, order, removal, run-loop delivery.
#include <platform/core/NotificationCenter.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace platform {
namespace {

// Has no content, so two senders differ in nothing but their identity.
class Sender final : public Object {
};

TEST(NotificationCenterTest, ObserversMatchByNameAndObject)
{
    NotificationCenter center;
    auto sender = Value::opaque(makeRef<Sender>());
    auto other = Value::opaque(makeRef<Sender>());
    std::vector<std::string> seen;
    // Builds a handler that logs "who:name". The label is captured by value because the parameter
    // is gone by the time the handler runs, while the log is shared by reference.
    auto observe = [&](const char* who) { return [&seen, who](const Notification& n) { seen.push_back(std::string(who) + ":" + n.name); }; };
    center.addObserver("Done", {}, observe("any-object"));
    center.addObserver("Done", sender, observe("from-sender"));
    center.addObserver("", {}, observe("every-name"));
    center.addObserver("", "text", observe("from-text"));

    struct Case {
        const char* name;
        Value object;
        std::vector<std::string> expected;
    };
    // The expected lists follow the order of registration, not how closely an observer matches:
    // for "Done" from sender, any-object comes before from-sender. The observer of "text" stays
    // silent there, as its object differs.
    const Case cases[] = {
        { "Done", {}, { "any-object:Done", "every-name:Done" } },
        { "Done", sender, { "any-object:Done", "from-sender:Done", "every-name:Done" } },
        { "Done", other, { "any-object:Done", "every-name:Done" } },
        { "Other", sender, { "every-name:Other" } },
        // Objects that are values match by equal contents; opaque objects only by identity.
        { "Other", Value("text"), { "every-name:Other", "from-text:Other" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.object.describe()));
        seen.clear();
        center.post(c.name, c.object);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(NotificationCenterTest, UserInfoArrivesFrozenAndTheObjectIntact)
{
    NotificationCenter center;
    Notification received;
    // Copies the notification out of the handler. This observer has no loop, so it is called
    // within post() and the copy can be examined as soon as that returns.
    center.addObserver("ZULCommandDidFinishNotification", {}, [&](const Notification& n) { received = n; });
    auto info = Value::dictionary({ { "stdOut", "out" }, { "stdError", "err" } });
    auto sender = Value::opaque(makeRef<Sender>());
    center.post("ZULCommandDidFinishNotification", sender, info);

    EXPECT_TRUE(received.object.isSameObject(sender));
    EXPECT_EQ(received.userInfo, info);
    EXPECT_FALSE(received.userInfo.isMutable());
    // The poster's own dictionary stays its own.
    EXPECT_TRUE(info.isMutable());
}

TEST(NotificationCenterTest, RemovedObserverIsNotCalledEvenDuringTheSamePost)
{
    NotificationCenter center;
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference. It is filled in by the
    // second registration, before post() runs the handler.
    ObserverToken second;
    auto first = center.addObserver("N", {}, [&](const Notification&) {
        seen.push_back("first");
        center.removeObserver(second);
    });
    second = center.addObserver("N", {}, [&](const Notification&) { seen.push_back("second"); });
    EXPECT_EQ(center.observerCount(), 2u);

    center.post("N");
    // The second observer was still registered when the post began, so the centre has to check
    // again just before each call and not rely on a list made at the start.
    EXPECT_EQ(seen, (std::vector<std::string> { "first" }));
    center.removeObserver(first);
    center.removeObserver(first); // Again: harmless.
    // A token that belongs to no observer is ignored as well.
    center.removeObserver({});
    center.post("N");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, HandlersMayPostAndAddObservers)
{
    NotificationCenter center;
    std::vector<std::string> seen;
    center.addObserver("A", {}, [&](const Notification&) {
        seen.push_back("A");
        // Both calls re-enter the centre while it is delivering "A". They would deadlock if it
        // held a non-recursive lock around its handlers, and adding an observer must not upset the
        // walk through the list.
        center.addObserver("B", {}, [&](const Notification&) { seen.push_back("B"); });
        center.post("B");
    });
    center.post("A");
    EXPECT_EQ(seen, (std::vector<std::string> { "A", "B" }));
}

TEST(NotificationCenterTest, DeliveryOnTheObserversLoopOrOnThePostingThread)
{
    NotificationCenter center;
    auto& loop = RunLoop::current();
    std::vector<std::string> onLoop;
    std::thread::id postingThread;
    std::thread::id directThread;
    // With a loop given, post() only queues the call there. The observer below has none and runs
    // directly on the posting thread.
    center.addObserver("Progress", {}, loop, [&](const Notification& n) {
        EXPECT_TRUE(loop.isCurrent());
        onLoop.push_back(n.userInfo.asDictionary().at("chunk").asString());
    });
    center.addObserver("Progress", {}, [&](const Notification&) { directThread = std::this_thread::get_id(); });

    std::thread poster([&] {
        postingThread = std::this_thread::get_id();
        for (const char* chunk : { "one", "two", "three" })
            center.post("Progress", {}, Value::dictionary({ { "chunk", chunk } }));
    });
    // The join ends all three posts and makes both thread ids readable without a lock. Nothing has
    // reached onLoop yet, because this thread has not run its loop.
    poster.join();
    EXPECT_EQ(directThread, postingThread);
    EXPECT_TRUE(onLoop.empty());
    loop.runUntilIdle();
    // Queued notifications keep the order in which they were posted.
    EXPECT_EQ(onLoop, (std::vector<std::string> { "one", "two", "three" }));
}

TEST(NotificationCenterTest, NotificationOnItsWayToALoopIsDroppedWhenTheObserverIsRemoved)
{
    NotificationCenter center;
    auto& loop = RunLoop::current();
    int calls = 0;
    auto token = center.addObserver("N", {}, loop, [&](const Notification&) { ++calls; });
    center.post("N");
    // The call is already queued on the loop at this point, so registration has to be checked at
    // delivery and not only in post().
    center.removeObserver(token);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, DefaultCenterIsOneForTheProcess)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    auto token = NotificationCenter::defaultCenter().addObserver("Ping", {}, [&](const Notification&) { ++calls; });
    std::thread([] { NotificationCenter::defaultCenter().post("Ping"); }).join();
    // The default centre outlives this test and the handler refers to a local variable, so leaving
    // the observer in place would let a later "Ping" write to a dead counter.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace platform
