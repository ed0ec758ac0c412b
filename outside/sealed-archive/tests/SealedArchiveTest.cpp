// Sealed archives: a folder sealed and read back, and every kind of bad archive refused with its reason.
#include <sealedarchive/SealedArchive.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// `more` goes before the seal line and must be whole lines, each with its line feed. The digest
// covers `body` alone.
std::string sealed(const std::string& body, const std::string& more = "")
{
    return "NVSEAL1\n" + more + "sha256 " + sealedarchive::sha256Hex(body) + "\n\n" + body;
}

TEST(SealedArchiveTest, AFolderSealedReadsBackAndExtractsWithItsModes)
{
    // The process ID keeps test processes that run at once out of each other's folder.
    auto folder = fs::temp_directory_path() / ("sealed-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "in/Driver.plugin/Contents");
    std::ofstream(folder / "in/Driver.plugin/Contents/Info.plist") << "plist";
    std::ofstream(folder / "in/run.sh") << "#!/bin/sh\n";
    // Mode 0740, which the 0755 mask in extract() leaves unchanged, so the comparison after
    // extraction can be exact.
    fs::permissions(folder / "in/run.sh", fs::perms::owner_all | fs::perms::group_read);
    auto bytes = sealedarchive::write(folder / "in", { { "volume", "Sample" } });
    ASSERT_TRUE(bytes) << bytes.error();
    auto archive = sealedarchive::read(*bytes);
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ(archive->header.at("volume"), "Sample");
    // 5 bytes of "plist" and 10 of "#!/bin/sh" with its line feed.
    EXPECT_EQ(archive->totalBytes, 15u);
    fs::create_directories(folder / "out");
    std::vector<std::uint64_t> progress;
    ASSERT_TRUE(sealedarchive::extract(*archive, folder / "out", [&](std::uint64_t written) { progress.push_back(written); }));
    // The last call comes after the last file, so its running total equals totalBytes.
    EXPECT_EQ(progress.back(), 15u);
    std::ifstream in(folder / "out/Driver.plugin/Contents/Info.plist");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "plist");
    EXPECT_EQ(fs::status(folder / "out/run.sh").permissions() & fs::perms::all, fs::perms::owner_all | fs::perms::group_read);

    // A link planted in the target is not written through.
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    fs::create_directories(folder / "elsewhere");
    // The link takes the name of the first sorted entry, the folder "Driver.plugin", so extract()
    // stops there before any file is written.
    fs::create_directory_symlink(folder / "elsewhere", folder / "out/Driver.plugin");
    EXPECT_FALSE(sealedarchive::extract(*archive, folder / "out"));
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    fs::remove_all(folder);
}

TEST(SealedArchiveTest, BadArchivesAreRefusedWithTheirReason)
{
    struct Case {
        std::string bytes;
        const char* reason;
    };
    std::string good = "F 644 2 a\nhi";
    std::string damaged = sealed(good);
    // "hi" becomes "ho": the length and the entry line still fit, so only the digest can tell.
    damaged.back() = 'o';
    // Bad entries are wrapped by sealed() so that they pass the digest check and reach the entry
    // reader; the first four cases stop before it. Mode 999 fails because 9 is not an octal digit.
    const Case cases[] = {
        { "PK\x03\x04", "not a sealed archive" },
        { "NVSEAL1\nvolume X\n", "header does not end" },
        { "NVSEAL1\nvolume X\n\nF 644 2 a\nhi", "no seal" },
        { damaged, "damaged" },
        { sealed("F 644 9 a\nhi"), "longer than the archive" },
        { sealed("F 644 2 ../a\nhi"), "plain relative path" },
        { sealed("F 644 2 /etc/a\nhi"), "plain relative path" },
        { sealed("D 755 a//b\n"), "plain relative path" },
        { sealed("L 777 a\n"), "neither a folder nor a file" },
        { sealed("F 999 2 a\nhi"), "bad mode" },
        { sealed("F 644 x a\nhi"), "no size" },
        { sealed("D 755 a"), "does not end" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto read = sealedarchive::read(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().message().find(c.reason), std::string::npos) << read.error();
    }
    // The unchanged entry is accepted, which shows that the refusals come from what each case
    // alters.
    EXPECT_TRUE(sealedarchive::read(sealed(good)));
}

} // namespace
