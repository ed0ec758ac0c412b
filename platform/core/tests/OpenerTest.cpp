#include <platform/core/Opener.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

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
    EXPECT_EQ(opener.requested().size(), 3u);
    EXPECT_EQ(opener.opened(), std::vector<std::string> {URL::fileURL(present).toString()});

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

} // namespace
} // namespace platform
