// Disk size and free space: unit arithmetic through the seam, and this machine's answer against df.
#include <hostprobe/QBFileSystemManager.h>

#include "CommandOutput.h"
#include "FakeHostSystem.h"

#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(QBFileSystemManager, DividesBytesIntoUnitsDroppingTheRemainder)
{
    FakeHostFixture fake;
    auto manager = QBFileSystemManager::sharedManager();

    // The total is 5 * 1024^3 bytes, which tells the units apart: 5,368 MB but 5,120 MiB. The free
    // size is one byte short of a megabyte, so rounding up would show as 1.
    fake.host->statistics = QBFileSystemStatistics {.totalBytes = 5'368'709'120, .freeBytes = 999'999};
    EXPECT_EQ(manager->freeFileSystemSizeInBytes(), 999'999u);
    EXPECT_EQ(manager->systemFreeSizeInMB(), 0u);
    EXPECT_EQ(manager->systemFreeSizeInMiB(), 0u);
    EXPECT_EQ(manager->systemFreeSize(), 0u);
    EXPECT_EQ(manager->systemSizeInMB(), 5'368u);
    EXPECT_EQ(manager->systemSizeInGB(), 5u);
    EXPECT_EQ(manager->systemSizeInMiB(), 5'120u);
    EXPECT_EQ(manager->systemSizeInGiB(), 5u);
    // The size without a unit in its name counts in MiB: 5,120, not 5,368.
    EXPECT_EQ(manager->systemSize(), 5'120u);

    // The same manager must give new answers, so it may not keep the earlier statistics.
    // 1,999,999,999 / 1,048,576 is 1,907.3, and the fraction is dropped.
    fake.host->statistics->freeBytes = 1'999'999'999;
    EXPECT_EQ(manager->systemFreeSizeInMB(), 1'999u);
    EXPECT_EQ(manager->systemFreeSizeInGB(), 1u);
    EXPECT_EQ(manager->systemFreeSizeInMiB(), 1'907u);
    EXPECT_EQ(manager->systemFreeSizeInGiB(), 1u);
}

// The fake's statistics are unset by default, so the attributes are absent while the plain size
// getters fall back to 0.
TEST(QBFileSystemManager, UnreadableFileSystemGivesNothingAndZero)
{
    FakeHostFixture fake;
    auto manager = QBFileSystemManager::sharedManager();
    EXPECT_FALSE(manager->fileSystemAttributes());
    EXPECT_EQ(manager->freeFileSystemSizeInBytes(), 0u);
    EXPECT_EQ(manager->systemSizeInGiB(), 0u);
}

TEST(QBFileSystemManager, AsksForTheSystemRoot)
{
    auto root = std::filesystem::temp_directory_path() / ("hostprobe-root-" + std::to_string(::getpid()));
    // The inner block makes the fake and the scoped root end before the folder is removed.
    std::filesystem::create_directories(root);
    {
        platform::ScopedSystemRoot scopedRoot(root);
        FakeHostFixture fake;
        fake.host->statistics = QBFileSystemStatistics {.totalBytes = 10, .freeBytes = 4, .totalNodes = 3};
        auto attributes = QBFileSystemManager::sharedManager()->fileSystemAttributes();
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->get(QBFileSystemManager::sizeKey).toUnsigned(), 10u);
        EXPECT_EQ(attributes->get(QBFileSystemManager::freeSizeKey).toUnsigned(), 4u);
        EXPECT_EQ(attributes->get(QBFileSystemManager::nodesKey).toUnsigned(), 3u);
        // One request for attributes may ask the host just once. This must be an ASSERT, since the
        // next line reads element 0.
        ASSERT_EQ(fake.host->statisticsAsked.size(), 1u);
        EXPECT_EQ(fake.host->statisticsAsked[0], platform::SystemRoot::root());
    }
    std::filesystem::remove_all(root);
}

// No fake is installed here, so the manager asks the real host. Both sides look at the resolved
// root, which need not be the machine's own "/".
TEST(QBFileSystemManager, AgreesWithDfOnThisMachine)
{
    auto root = platform::SystemRoot::resolve("/");
    auto manager = QBFileSystemManager::sharedManager();
    uint64_t total = manager->fileSystemSizeInBytes();
    uint64_t free = manager->freeFileSystemSizeInBytes();
    // -B1 makes df count in bytes, and tail drops the heading line. The quotes keep a root with
    // spaces in one argument.
    std::istringstream df(commandOutput("df -B1 --output=size,avail '" + root.string() + "' | tail -n 1"));
    uint64_t dfTotal = 0, dfFree = 0;
    // commandOutput returns an empty string if the command cannot be started, and the extraction
    // then fails here instead of comparing zeros.
    ASSERT_TRUE(df >> dfTotal >> dfFree) << "df printed nothing usable";
    EXPECT_EQ(total, dfTotal);
    // Other programs write while the test runs; allow them 1% of the volume.
    uint64_t slack = dfTotal / 100;
    // The slack is added on either side rather than subtracted, because an unsigned difference
    // would wrap on a nearly full volume.
    EXPECT_LE(free, dfFree + slack);
    EXPECT_GE(free + slack, dfFree);
    EXPECT_GT(total, 0u);
}

} // namespace
