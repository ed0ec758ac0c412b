// Tests of windows on a screen: each test program gets its own Xvfb and the windowed back end, and
// keeps a screenshot of each window it checks as a PNG under the build's test-artefacts folder.
#pragma once

#include "ScreenPlacement.h"
#include "XvfbServer.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Backend.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::gtk::test {

// Whether this run's display has a window manager: SUITE_WINDOW_MANAGER=1 (the windowed tests that
// place windows run once without one and once with one, as a person's desktop has).
inline bool underAWindowManager()
{
    const char* wanted = std::getenv("SUITE_WINDOW_MANAGER");
    return wanted && std::string_view(wanted) == "1";
}

class WindowedEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto server = XvfbServer::start();
        ASSERT_TRUE(server) << server.error().describe();
        m_server = std::move(*server);
        // Before the program opens the display, as on a desktop, so GTK sees the manager from the start.
        if (underAWindowManager()) {
            auto managed = m_server->startWindowManager();
            ASSERT_TRUE(managed) << managed.error().describe();
        }
        m_server->prepareEnvironment();
        ASSERT_TRUE(startWindowed()) << "the windowed back end did not start on " << m_server->display();
    }

private:
    std::unique_ptr<XvfbServer> m_server;
};

// How long a window may take to reach the screen of a busy machine; the wait ends as soon as it is there.
inline constexpr auto screenWait = std::chrono::seconds(60);

inline bool waitUntilShown(Window& window)
{
    return RunLoop::main().runUntil([&] { return Backend::current() && Backend::current()->shownOutline(window).hasValue(); }, screenWait);
}

// A run under a window manager keeps its pictures apart from the run without one, which may run beside it.
inline std::filesystem::path artefactFolder()
{
    return std::filesystem::path(SUITE_BINARY_DIR) / "test-artefacts" / (underAWindowManager() ? "screenshots-under-a-window-manager" : "screenshots");
}

// Whether a screenshot shows anything: more than one colour.
inline bool showsSomething(const std::vector<std::uint8_t>& png)
{
    auto image = BitmapImageRep::withPNGData(png);
    if (!image)
        return false;
    std::set<std::uint32_t> colours;
    auto& rep = **image;
    for (std::uint32_t y = 0; y < rep.pixelsHigh() && colours.size() < 2; y += 3)
        for (std::uint32_t x = 0; x < rep.pixelsWide() && colours.size() < 2; x += 3) {
            const std::uint8_t* pixel = rep.bitmapData() + std::size_t(y) * rep.bytesPerRow() + std::size_t(x) * 4;
            colours.insert(std::uint32_t(pixel[0]) | std::uint32_t(pixel[1]) << 8 | std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[3]) << 24);
        }
    return colours.size() >= 2;
}

// Keeps the window's screenshot as `name`.png and says whether it shows anything. What another process
// draws into the window (a web page) may come after the window's own paint: the wait ends once the
// screenshot shows something.
inline ::testing::AssertionResult keepScreenshot(Window& window, const std::string& name)
{
    auto png = Backend::current()->snapshotPNG(window);
    RunLoop::main().runUntil(
        [&] {
            png = Backend::current()->snapshotPNG(window);
            return png ? showsSomething(*png) : png.error().code() != Backend::NotShown;
        },
        screenWait);
    if (!png)
        return ::testing::AssertionFailure() << png.error().describe();
    std::error_code ignored;
    std::filesystem::create_directories(artefactFolder(), ignored);
    auto path = artefactFolder() / (name + ".png");
    auto written = File::writeAtomically(path, std::string(png->begin(), png->end()));
    if (!written)
        return ::testing::AssertionFailure() << "the screenshot cannot be kept: " << written.error().describe();
    if (!BitmapImageRep::withPNGData(*png))
        return ::testing::AssertionFailure() << "the screenshot is no PNG";
    if (!showsSomething(*png))
        return ::testing::AssertionFailure() << "the screenshot " << path << " is blank";
    return ::testing::AssertionSuccess();
}

// Opened over `parent` as a person expects: above it in the stacking order, transient for it, and its
// centre on the parent's centre, both without their frames (within a few pixels of rounding, and of a
// window manager centring the frames, whose title bars and edges differ a little).
inline ::testing::AssertionResult opensCentredAbove(const ScreenPlacement& child, const ScreenPlacement& parent)
{
    if (child.transientFor != parent.window)
        return ::testing::AssertionFailure() << "transient for X window " << child.transientFor << ", not for its parent " << parent.window;
    if (parent.stackedAt < 0 || child.stackedAt <= parent.stackedAt)
        return ::testing::AssertionFailure() << "stacked at " << child.stackedAt << ", not above its parent at " << parent.stackedAt;
    const int dx = (child.x + child.width / 2) - (parent.x + parent.width / 2);
    const int dy = (child.y + child.height / 2) - (parent.y + parent.height / 2);
    if (std::abs(dx) > 4 || std::abs(dy) > 4)
        return ::testing::AssertionFailure() << "its centre lies " << dx << ", " << dy << " pixels off its parent's ("
                                             << child.x << ", " << child.y << " " << child.width << "x" << child.height << " over "
                                             << parent.x << ", " << parent.y << " " << parent.width << "x" << parent.height << ")";
    return ::testing::AssertionSuccess();
}

// An alert or a sheet as a window manager should frame it: a modal dialog of one size, which the manager
// framed as one when it was mapped, with no resize handle: a frame holding it is no wider below it than
// beside it.
inline ::testing::AssertionResult framedAsADialog(const ScreenPlacement& window)
{
    if (!window.dialog || !window.modal)
        return ::testing::AssertionFailure() << (window.dialog ? "" : "no dialog ") << (window.modal ? "" : "not modal");
    if (window.minWidth != window.width || window.maxWidth != window.width || window.minHeight != window.height
        || window.maxHeight != window.height)
        return ::testing::AssertionFailure() << "sizes " << window.minWidth << "x" << window.minHeight << " to " << window.maxWidth << "x"
                                             << window.maxHeight << " for a window of " << window.width << "x" << window.height;
    const int side = window.x - window.frameX;
    const int below = window.frameY + window.frameHeight - (window.y + window.height);
    if (below != side)
        return ::testing::AssertionFailure() << "its frame is " << below << " pixels high below it and " << side << " wide beside it (a resize handle)";
    return ::testing::AssertionSuccess();
}

// Keeps the picture of the screen where the windows lie as `name`.png, for a person to see which lies
// over which.
inline ::testing::AssertionResult keepScreenScreenshot(const std::vector<ScreenPlacement>& windows, const std::string& name)
{
    auto png = screenPNG(windows);
    if (!png)
        return ::testing::AssertionFailure() << png.error().describe();
    std::error_code ignored;
    std::filesystem::create_directories(artefactFolder(), ignored);
    auto path = artefactFolder() / (name + ".png");
    if (auto written = File::writeAtomically(path, std::string(png->begin(), png->end())); !written)
        return ::testing::AssertionFailure() << "the screenshot cannot be kept: " << written.error().describe();
    return ::testing::AssertionSuccess();
}

} // namespace platform::ui::gtk::test
