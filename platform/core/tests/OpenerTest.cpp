/*
 * Checks that openers accept or refuse addresses, and how a caller learns that no program showed
 * one. Swapping the shared opener is scoped, so a test can record requests without reaching the
 * desktop. A refusal is the false that open() returns; a missing program is reported afterwards
 * through the callback, which needs the main run loop to run.
 */
#include <platform/core/Opener.h>
#include <platform/core/RunLoop.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace platform {
namespace {

TEST(Opener, ScopedOpenerReplacesTheSharedOneAndRestoresIt)
{
    auto before = Opener::shared();
    auto recording = std::make_shared<RecordingOpener>();
    {
        ScopedOpener scope(recording);
        EXPECT_EQ(Opener::shared(), recording);
        EXPECT_TRUE(Opener::shared()->open(*URL::parse("https://example.org/a?b=c")));
    }
    EXPECT_EQ(Opener::shared(), before);
    EXPECT_EQ(recording->opened(), std::vector<std::string> {"https://example.org/a?b=c"});
}

TEST(Opener, RecordingOpenerAnswersAsTheDesktop)
{
    testing::TempFolder folder;
    auto present = folder.write("manual.pdf", "%PDF");
    RecordingOpener opener;
    EXPECT_TRUE(opener.open(URL::fileURL(present)));
    EXPECT_FALSE(opener.open(URL::fileURL(folder.path() / "missing.pdf")));
    EXPECT_FALSE(opener.open(*URL::parse("relative/path")));
    // The three calls above are counted whatever their answer, while opened() holds just the one
    // that was accepted.
    EXPECT_EQ(opener.requested().size(), 3u);
    EXPECT_EQ(opener.opened(), std::vector<std::string> {URL::fileURL(present).toString()});

    // The answer function overrules the check for the file: the same present file is now refused.
    opener.setAnswer([](const URL&) { return false; });
    EXPECT_FALSE(opener.open(URL::fileURL(present)));
}

TEST(Opener, DesktopOpenerRefusesWhatCannotBeShown)
{
    testing::TempFolder folder;
    DesktopOpener opener;
    EXPECT_FALSE(opener.open(URL::fileURL(folder.path() / "missing.pdf")));
    EXPECT_FALSE(opener.open(*URL::parse("no-scheme")));
}

// A desktop that finds no program for what it was handed ("xdg-open" ends with 3) tells the caller later,
// on the main run loop.
TEST(Opener, DesktopOpenerTellsWhenNoProgramShowsTheAddress)
{
    testing::TempFolder folder;
    auto manual = folder.write("manual.pdf", "%PDF");
    auto program = folder.write("xdg-open", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DesktopOpener opener(program);
    bool told = false;
    ASSERT_TRUE(opener.open(URL::fileURL(manual), [&told] { told = true; })) << "handed over";
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return told; }, std::chrono::seconds(60)));
}

TEST(Opener, RecordingOpenerMayFindNoProgram)
{
    RecordingOpener opener;
    opener.setFindsNoProgram(true);
    bool told = false;
    // True although no program is found: the request counts as handed over.
    EXPECT_TRUE(opener.open(*URL::parse("https://example.org/manual"), [&told] { told = true; }));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(told);
}

} // namespace
} // namespace platform
