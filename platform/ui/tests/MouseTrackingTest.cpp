// The mouse tracking loop: a press, drag and release reach a tracking view as one loop inside its
// mouse-down, each point in the view's own coordinates; what the loop leaves is dropped.
#include "TestSupport.h"

#include <platform/ui/UserEvents.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace platform::ui::test {
namespace {

// Takes dragged events until the release, as a colour wheel or a slider knob does, and notes each.
class TrackingView : public View {
public:
    using View::View;
    void mouseDownWithEvent(const MouseEvent& event) override
    {
        note(event);
        while (auto next = window()->nextEventMatchingMask(
                   mouseEventMask(MouseEvent::LeftMouseUp) | mouseEventMask(MouseEvent::LeftMouseDragged))) {
            note(*next);
            if (next->type == MouseEvent::LeftMouseUp || (stopAfter && log.size() >= stopAfter))
                break;
        }
    }
    void note(const MouseEvent& event)
    {
        const auto p = convertFromWindowToBounds(event.locationInWindow);
        log.push_back(std::to_string(event.type) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        if (noted)
            noted();
    }
    std::vector<std::string> log;
    std::function<void()> noted;
    std::size_t stopAfter = 0;
};

class MouseTracking : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        window = std::make_shared<Window>(Rect { 0, 0, 300, 200 });
        auto box = std::make_shared<View>(Rect { 20, 30, 200, 150 });
        tracker = std::make_shared<TrackingView>(Rect { 10, 5, 100, 100 });
        tracker->setIdentifier("wheel");
        box->addSubview(tracker);
        window->contentView()->addSubview(box);
        window->makeKeyAndOrderFront();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<TrackingView> tracker;
};

TEST_F(MouseTracking, PressDragAndReleaseReachTheViewAsOneLoop)
{
    ASSERT_TRUE(UserEvents::drag(*window, "wheel", { { 10, 10 }, { 20, 15 }, { 90, 99 } }));
    EXPECT_EQ(tracker->log, (std::vector<std::string> { "1@10,10", "6@20,15", "6@90,99", "2@90,99" }));
    EXPECT_FALSE(window->nextEventMatchingMask(~std::uint64_t { 0 })) << "nothing waits after the loop";
}

TEST_F(MouseTracking, EventsTheLoopLeavesAreDroppedWithTheMouseDown)
{
    tracker->stopAfter = 2;
    ASSERT_TRUE(UserEvents::drag(*window, "wheel", { { 1, 1 }, { 2, 2 }, { 3, 3 } }));
    EXPECT_EQ(tracker->log, (std::vector<std::string> { "1@1,1", "6@2,2" }));
    EXPECT_FALSE(window->nextEventMatchingMask(~std::uint64_t { 0 }));
    // A plain click is a mouse-down alone: the loop finds nothing waiting and ends.
    tracker->log.clear();
    ASSERT_TRUE(UserEvents::click(*window, "wheel"));
    EXPECT_EQ(tracker->log, (std::vector<std::string> { "1@50,50" }));
}

// A person's pointer comes one event at a time: the press reaches the view from the run loop, and its
// tracking loop waits there for the drags and the release, which come from elsewhere while the button
// is held.
TEST_F(MouseTracking, APersonsPressWaitsForTheDragsAndTheRelease)
{
    const Point inWheel { 20 + 10 + 5, 30 + 5 + 5 };
    std::promise<void> pressed;
    tracker->noted = [&] {
        tracker->noted = nullptr;
        pressed.set_value();
    };
    // The person's hand: it moves on once the view has the press.
    std::thread person([&, waited = pressed.get_future()]() mutable {
        waited.wait();
        RunLoop::main().post([&] { window->dragPointer({ inWheel.x + 20, inWheel.y + 5 }); });
        RunLoop::main().post([&] { window->releasePointer({ inWheel.x + 30, inWheel.y + 5 }); });
    });
    window->pressPointer(inWheel);
    EXPECT_TRUE(tracker->log.empty()) << "delivered from the run loop, not at once";
    window->dragPointer({ inWheel.x + 10, inWheel.y });
    RunLoop::main().runUntil([&] { return !window->isPointerHeld() && tracker->log.size() == 4; }, std::chrono::minutes(1));
    person.join();
    EXPECT_EQ(tracker->log, (std::vector<std::string> { "1@5,5", "6@15,5", "6@25,10", "2@35,10" }));
    EXPECT_FALSE(window->isPointerHeld());

    // Outside a tracking loop what follows the press goes nowhere, and a release ends the hold.
    tracker->log.clear();
    window->pressPointer({ 290, 190 });
    window->dragPointer({ 295, 195 });
    window->releasePointer({ 295, 195 });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(tracker->log.empty());
    EXPECT_FALSE(window->nextEventMatchingMask(~std::uint64_t { 0 }));
}

TEST_F(MouseTracking, AMaskPassesOverEventsOfOtherTypes)
{
    // Only releases wanted: the drags before the release are dropped on the way.
    struct UpOnly : View {
        using View::View;
        void mouseDownWithEvent(const MouseEvent&) override
        {
            taken = window()->nextEventMatchingMask(mouseEventMask(MouseEvent::LeftMouseUp));
        }
        std::optional<MouseEvent> taken;
    };
    auto upOnly = std::make_shared<UpOnly>(Rect { 250, 0, 50, 50 });
    window->contentView()->addSubview(upOnly);
    ASSERT_TRUE(window->sendMouseEvents({ { MouseEvent::LeftMouseDown, { 260, 10 } },
        { MouseEvent::LeftMouseDragged, { 261, 11 } }, { MouseEvent::LeftMouseUp, { 262, 12 } } }));
    ASSERT_TRUE(upOnly->taken);
    EXPECT_EQ(upOnly->taken->type, MouseEvent::LeftMouseUp);
    EXPECT_EQ(upOnly->taken->locationInWindow.x, 262);
    EXPECT_FALSE(window->sendMouseEvents({ { MouseEvent::LeftMouseDragged, { 260, 10 } } }))
        << "a sequence must begin with a press";
}

} // namespace
} // namespace platform::ui::test
