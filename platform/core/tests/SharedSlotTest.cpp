/*
 * Checks that a slot makes its object once, on first use, and that a test can swap in a fresh
 * object and later get the earlier one back. Two tests reach the slot through current(), each with
 * a type of its own whose static counter tells how often an object was made or ended; the null
 * test uses a local slot.
 */
#include <platform/core/SharedSlot.h>
#include <platform/core/TestHook.h>

#include <testing/FreshShared.h>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct AskedAtOnce {
    static inline std::atomic<int> made = 0;
    AskedAtOnce() { ++made; }
};

// Its end asks which slot is in place, as a shared object that lets go of something shared may.
struct Renewed {
    static inline int ended = 0;
    ~Renewed()
    {
        // Runs inside renew() when the slot held the last reference, so current() must be callable
        // in the middle of a swap.
        platform::TestHook<platform::SharedSlot<Renewed>>::current();
        ++ended;
    }
};

} // namespace

TEST(SharedSlot, ThreadsThatAskAtOnceOnFirstUseGetOneObjectMadeOnce)
{
    constexpr int threads = 8;
    std::latch start(threads);
    // Sized before the threads start, so each writes its own element without a lock; the joins
    // make those writes visible here.
    std::vector<std::shared_ptr<AskedAtOnce>> got(threads);
    std::vector<std::thread> askers;
    for (int i = 0; i < threads; ++i)
        askers.emplace_back([&, i] {
            start.arrive_and_wait();
            got[i] = platform::SharedSlot<AskedAtOnce>::current()->get();
        });
    for (auto& asker : askers)
        asker.join();

    EXPECT_EQ(AskedAtOnce::made, 1);
    ASSERT_TRUE(got[0]);
    for (const auto& object : got)
        EXPECT_EQ(object, got[0]);
}

TEST(SharedSlot, ANullAnswerIsKeptAndMadeNeverMakes)
{
    platform::SharedSlot<int> slot;
    int asked = 0;
    auto nothing = [&] {
        ++asked;
        return std::shared_ptr<int>();
    };
    EXPECT_FALSE(slot.made());
    EXPECT_FALSE(slot.get(nothing));
    EXPECT_FALSE(slot.get(nothing));
    EXPECT_EQ(asked, 1);
}

TEST(FreshShared, RenewMakesTheObjectAgainOnItsNextUseAndEndGivesBackTheProcesss)
{
    using Fresh = platform::testing::FreshShared<Renewed>;
    auto shared = [] { return platform::SharedSlot<Renewed>::current()->get(); };
    auto process = shared();

    Fresh::renew();
    EXPECT_FALSE(platform::SharedSlot<Renewed>::current()->made());
    // Held weakly so that the slot is the only owner and the next renew() ends the object.
    std::weak_ptr<Renewed> first = shared();
    EXPECT_NE(first.lock(), process);
    EXPECT_EQ(first.lock(), shared());

    Fresh::renew();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Renewed::ended, 1);
    auto second = shared();
    EXPECT_NE(second, process);

    Fresh::end();
    EXPECT_EQ(shared(), process);
    // The slot let go of this object at end(), so this drops the last reference and the count goes
    // from 1 to 2.
    second.reset();
    EXPECT_EQ(Renewed::ended, 2);
}
