#include "BooklampTestSupport.h"

#include <booklamp/NSFileManagerExtension.h>
#include <booklamp/NSMutableArrayExtension.h>
#include <booklamp/NSStringExtension.h>
#include <booklamp/NSURLExtension.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace booklamp_test {
namespace {

TEST(NSStringExtension, VersionComparison)
{
    const struct {
        std::string a, b;
        bool lengthMax;
        int result;
    } cases[] = {
        {"1.2", "1.2.0", true, 0},
        {"1.10", "1.9", true, -1},
        {"2.0", "10.0", true, 1},
        {"1.2.1", "1.2", true, 1},
        {"1.2", "1.2.1", true, -1},
        {"1.2", "1.2.1", false, 0},
        {"1.0.0", "1", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        EXPECT_EQ(NSStringExtension::compareWithVersionString(c.a, c.b, c.lengthMax), c.result);
    }
}

TEST(NSStringExtension, TextHelpers)
{
    EXPECT_EQ(NSStringExtension::hexadecimalStringWithValue(171, 4), "00AB");
    EXPECT_EQ(NSStringExtension::hexadecimalStringWithValue(-1, 2), "FFFFFFFF");
    EXPECT_EQ(NSStringExtension::trimString("abcabc", "bc"), "aabc");
    EXPECT_EQ(NSStringExtension::trimString("abc", "x"), "abc");
    EXPECT_EQ(NSStringExtension::replaceOccurrencesOfString("Ink ink INK", "ink", "-"), "- - -");
    EXPECT_EQ(NSStringExtension::replaceOccurrencesOfString("", "a", "b"), "");
    EXPECT_EQ(NSStringExtension::unsignedIntValue("1f zz"), 31u);
    EXPECT_EQ(NSStringExtension::unsignedIntValue("zz"), 0u);
    EXPECT_EQ(NSStringExtension::unsignedIntValue("fffffffffff"), 4294967295u);
    EXPECT_EQ(NSStringExtension::componentsSeparatedByParagraph("a\r\nb\nc\rd"),
        (std::vector<std::string> {"a", "b", "c", "d"}));

    std::vector<int> list {1, 2, 3};
    NSMutableArrayExtension::insertObjects(list, {8, 9}, 1);
    EXPECT_EQ(list, (std::vector<int> {1, 8, 9, 2, 3}));
    NSMutableArrayExtension::insertObjects(list, {7}, 6);
    EXPECT_EQ(list.size(), 5u);

    EXPECT_EQ(NSURLExtension::replaceSpaceURLWithString("http://h/a b")->toString(), "http://h/a%20b");
    EXPECT_FALSE(NSURLExtension::replaceSpaceURLWithString(std::nullopt));
}

TEST(NSFileManagerExtension, CreatingFolders)
{
    BooklampSandbox sandbox;
    std::string base = (sandbox.root() / "made").string();
    auto permissions = platform::Value::dictionary({{"attributes",
        platform::Value::dictionary({{std::string(NSFileManagerExtension::posixPermissionsKey), 0750}})}});
    platform::Error error;
    EXPECT_TRUE(NSFileManagerExtension::createDirectoryAtPath(base, permissions, &error));
    struct stat info {};
    stat(base.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0750u);

    // An existing folder without intermediate levels is an error of the layer's domain.
    EXPECT_FALSE(NSFileManagerExtension::createDirectoryAtPath(base, {}, &error));
    EXPECT_EQ(error.domain(), NSFileManagerExtension::FME_ErrorDomainName);
    EXPECT_EQ(error.code(), 4);
    EXPECT_TRUE(NSFileManagerExtension::createDirectoryAtPath(base,
        platform::Value::dictionary({{"intermediate directories", true}}), nullptr));
    EXPECT_FALSE(NSFileManagerExtension::createDirectoryAtPath(base + "/a/b", {}, nullptr));
    EXPECT_TRUE(NSFileManagerExtension::createDirectoryAtPath(base + "/a/b",
        platform::Value::dictionary({{"intermediate directories", true}}), nullptr));

    // Before 10.5 every missing level is made, one by one; no missing level gives NO.
    sandbox.writeSystemVersion("10.4.11");
    EXPECT_FALSE(NSFileManagerExtension::isLeopardOrLater());
    EXPECT_TRUE(NSFileManagerExtension::createDirectoryAtPath(base + "/old/x/y", {}, nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/old/x/y"));
    EXPECT_FALSE(NSFileManagerExtension::createDirectoryAtPath(base + "/old", {}, nullptr));
    sandbox.writeSystemVersion("11.2");
    EXPECT_TRUE(NSFileManagerExtension::isSnowLeopardOrLater());
}

TEST(NSFileManagerExtension, CopyMoveRemoveAndList)
{
    BooklampSandbox sandbox;
    auto root = sandbox.root();
    std::ofstream(root / "a.txt") << "a";
    EXPECT_TRUE(NSFileManagerExtension::copyItemAtPath((root / "a.txt").string(), (root / "b.txt").string(), {}, nullptr));
    EXPECT_TRUE(NSFileManagerExtension::moveItemAtPath((root / "b.txt").string(), (root / "c.txt").string(), {}, nullptr));
    auto names = NSFileManagerExtension::contentsOfDirectoryAtPath(root.string(), {}, nullptr);
    ASSERT_TRUE(names);
    EXPECT_NE(std::find(names->begin(), names->end(), "c.txt"), names->end());
    EXPECT_EQ(std::find(names->begin(), names->end(), "b.txt"), names->end());
    EXPECT_TRUE(NSFileManagerExtension::removeItemAtPath((root / "c.txt").string(), {}, nullptr));

    platform::Error error;
    EXPECT_FALSE(NSFileManagerExtension::removeItemAtPath((root / "c.txt").string(), {}, &error));
    EXPECT_EQ(error.code(), 4);
    EXPECT_FALSE(NSFileManagerExtension::copyItemAtPath((root / "none").string(), (root / "d").string(), {}, &error));
    EXPECT_FALSE(NSFileManagerExtension::contentsOfDirectoryAtPath((root / "none").string(), {}, &error));
}

} // namespace
} // namespace booklamp_test
