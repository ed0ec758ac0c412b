// URLs, streams, property-list files, the file manager, OS versions, files, logs, driver paths and the
// cache folders, in sandbox roots.
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFMutableDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCFWriteStream.h>
#include <driver/utility/CFILE.h>
#include <driver/utility/CFileLog.h>
#include <driver/utility/UEnv.h>
#include <driver/utility/UFSRef.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UNorvoCache.h>
#include <driver/utility/UPath.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using test_support::Sandbox;
using test_support::Str;
using test_support::TempDir;

namespace {

std::string pathOf(CCFURL& url)
{
    CCFString path;
    EXPECT_EQ(url.CopyFileSystemPath(&path, 0, kPathStylePOSIX), kDriverNoErr);
    return path.GetUTF8();
}

mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(CCFURLTest, BasesAndAbsolutePaths)
{
    CCFURL base, url;
    ASSERT_EQ(base.CreateFromFileSystem("/tmp/a", nullptr, 1, kPathStylePOSIX), kDriverNoErr);
    ASSERT_EQ(url.CreateFromFileSystem("b", &base, 0, kPathStylePOSIX), kDriverNoErr);
    EXPECT_EQ(pathOf(url), "/tmp/a/b");
    CCFURL relativeBase, relative;
    relativeBase.CreateFromFileSystem("rel", nullptr, 1, kPathStylePOSIX);
    relative.CreateFromFileSystem("b", &relativeBase, 0, kPathStylePOSIX);
    EXPECT_EQ(pathOf(relative), (fs::current_path() / "rel" / "b").string());

    CCFURL plain;
    plain.CreateFromFileSystem("x/y", nullptr, 0, kPathStylePOSIX);
    CCFString path;
    plain.CopyPath(&path);
    EXPECT_EQ(path.GetUTF8(), "x/y");
    EXPECT_EQ(plain.CopyFileSystemPath(&path, 1, kPathStylePOSIX), kDriverNoErr);
    CCFString afterwards;
    plain.CopyPath(&afterwards);
    EXPECT_EQ(afterwards.GetUTF8(), (fs::current_path() / "x" / "y").string()) << "now holding the absolute URL";

    char small[4];
    EXPECT_EQ(url.GetFileSystemRepresentation(small, sizeof small, 1), kDriverParamErr);
    std::string tooLong = "/" + std::string(1100, 'a');
    CCFURL longURL;
    longURL.CreateFromFileSystem(tooLong.c_str(), nullptr, 0, kPathStylePOSIX);
    char big[2048];
    EXPECT_EQ(longURL.GetFileSystemRepresentation(big, sizeof big, 1), kDriverParamErr) << "over 1024 bytes";
}

TEST(CFILETest, PathsOverTheLimitAreRefusedInEveryForm)
{
    Sandbox sandbox;
    // 1,025 bytes that name an existing file once the repeated "./" steps are folded.
    std::string longPath = "/data";
    while (longPath.size() < 1025 - std::string("/f.txt").size())
        longPath += "/.";
    longPath.resize(1025 - std::string("/f.txt").size(), '/');
    longPath += "/f.txt";
    ASSERT_EQ(longPath.size(), 1025u);
    sandbox.writeFile("/data/f.txt", "x");
    CFILE file;
    EXPECT_EQ(file.Open(longPath.c_str(), kFileModeRead), kDriverParamErr);
    struct stat state {};
    EXPECT_EQ(UFileManager::GetState(longPath.c_str(), &state), kDriverParamErr);
    std::string shorter = longPath.substr(0, 5) + longPath.substr(7);
    EXPECT_EQ(UFileManager::GetState(shorter.c_str(), &state), kDriverNoErr) << "1,023 bytes still open";
    EXPECT_EQ(file.Open(shorter.c_str(), kFileModeRead), kDriverNoErr);
}

TEST(UFileManagerTest, ModesWhateverTheMask)
{
    Sandbox sandbox;
    sandbox.makeFolder("/work");
    // A mask stricter than the modes asked for: they come out exact, and the mask is never touched, since
    // other threads of the process create files under it meanwhile.
    mode_t saved = ::umask(077);
    CCFURL folder, made, file;
    UFileManager::PathToURL("/work", &folder, 1);
    ASSERT_EQ(UFileManager::CreateFolder(folder, "sub", &made), kDriverNoErr);
    EXPECT_EQ(modeOf(sandbox.host("/work/sub")), 0755u);
    ASSERT_EQ(UFileManager::CreateFile(folder, "f.txt", &file), kDriverNoErr);
    EXPECT_EQ(modeOf(sandbox.host("/work/f.txt")), 0644u);
    EXPECT_EQ(UFileManager::CreateFile(folder, "f.txt", &file), kDriverParamErr) << "exclusive";
    EXPECT_EQ(UFileManager::CreateFolder(folder, "sub", nullptr), kDriverParamErr);
    EXPECT_EQ(UFileManager::CreateFolder(folder, "../escape", nullptr), kDriverParamErr);
    EXPECT_EQ(::umask(saved), 077u) << "the mask is left alone";
    EXPECT_TRUE(UFileManager::IsExist(folder, "sub"));
    EXPECT_EQ(UFileManager::SetPermission(made, 0700), kDriverNoErr);
    EXPECT_EQ(modeOf(sandbox.host("/work/sub")), 0700u);
    EXPECT_EQ(UFileManager::DeleteFile(made), kDriverNoErr);
    EXPECT_FALSE(UFileManager::IsExist(folder, "sub"));
    CCFURL missing;
    EXPECT_EQ(UFileManager::PathToURL("/nothing", &missing, 1), kDriverParamErr);
    EXPECT_EQ(UFileManager::GetSubFile(folder, "none", &missing, 0), kDriverParamErr);
}

TEST(CCFWriteStreamTest, MissingFolderFailsAtTheFirstWrite)
{
    Sandbox sandbox;
    CCFURL url;
    url.CreateFromFileSystem("/missing/out.bin", nullptr, 0, kPathStylePOSIX);
    CCFWriteStream stream;
    EXPECT_EQ(stream.CreateWithFile(url, 0, 0), kDriverNoErr);
    EXPECT_EQ(stream.Write("x", 1), kDriverParamErr);
}

TEST(CCFPropertyListTest, RoundTripsInXmlAndBinary)
{
    Sandbox sandbox;
    sandbox.makeFolder("/prefs");
    platform::Value value = platform::Value::dictionary({{"Name", "Model 7"}, {"Count", 3}, {"List", platform::Value::array({1.5, true})}});
    CCFDictionary dictionary(UPlatformRef::Borrow(value), 1);
    for (EPropertyListFormat format : {kPropertyListXML, kPropertyListBinary}) {
        SCOPED_TRACE(format);
        CCFString path;
        path.Create("/prefs/settings.plist");
        ASSERT_EQ(dictionary.WriteToFile(path, format, nullptr), kDriverNoErr);
        CCFDictionary read;
        EPropertyListFormat detected = kPropertyListOpenStep;
        ASSERT_EQ(read.CreatePropertyList(path, kPropertyListImmutable, &detected, nullptr), kDriverNoErr);
        EXPECT_EQ(detected, format);
        EXPECT_EQ(UPlatformRef::ValueOf(read.GetTypeRef()), value);
        EXPECT_FALSE(UPlatformRef::ValueOf(read.GetTypeRef()).isMutable());
        CCFDictionary mutableRead;
        mutableRead.CreatePropertyList(path, kPropertyListMutableContainers, nullptr, nullptr);
        EXPECT_TRUE(UPlatformRef::ValueOf(mutableRead.GetTypeRef()).isMutable());
    }
    sandbox.writeFile("/prefs/broken.plist", "<plist><dict><key>x</key></plist>");
    CCFString broken, error;
    broken.Create("/prefs/broken.plist");
    CCFDictionary read;
    EXPECT_EQ(read.CreatePropertyList(broken, kPropertyListImmutable, nullptr, &error), kDriverParamErr);
    EXPECT_FALSE(read.IsValid());
    EXPECT_FALSE(error.GetUTF8().empty());
    CCFString missing;
    missing.Create("/prefs/none.plist");
    EXPECT_EQ(read.CreatePropertyList(missing, kPropertyListImmutable, nullptr, nullptr), kDriverParamErr);
}

TEST(UEnvTest, BundleVersions)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {{"10.6.8", 100608}, {"10.13", 101300}, {" 10.9", 100900}, {"10.123", 0}, {"10..1", 0},
        {"10.6.", 0}, {"1.2.3.4", 0}, {"10", 0}, {"1000.1", 10000100}, {"10.x", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(UEnv::GetIntValueBundleVersion(c.text), c.value);
    }
}

TEST(UEnvTest, VersionFromTheSystemFileElseTheSetting)
{
    {
        Sandbox sandbox;
        sandbox.writeFile("/System/Library/CoreServices/SystemVersion.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ProductVersion</key><string>10.6.8</string></dict></plist>");
        UEnv::ResetOSVersionCache();
        EXPECT_EQ(UEnv::GetOSVersion(), 100608);
        EXPECT_TRUE(UEnv::IsAboveOSVersion(kOSVersion10_6));
        EXPECT_FALSE(UEnv::IsAboveOSVersion(kOSVersion10_7));
    }
    {
        Sandbox sandbox;
        sandbox.writeFile("/System/Library/CoreServices/SystemVersion.plist", "not a property list");
        UEnv::ResetOSVersionCache();
        EXPECT_EQ(UEnv::GetOSVersion(), 0);
        EXPECT_FALSE(UEnv::IsAboveOSVersion(1)) << "unreadable: no positive version is reached";
    }
    Sandbox sandbox;
    UEnv::ResetOSVersionCache();
    EXPECT_EQ(UEnv::GetOSVersion(), UEnv::GetIntValueBundleVersion(getenv(UEnv::compatibilityVersionVariable)
            ? getenv(UEnv::compatibilityVersionVariable) : UEnv::defaultCompatibilityVersion));
    UEnv::ResetOSVersionCache();
}

TEST(CFILETest, OpenReadAndSizes)
{
    Sandbox sandbox;
    sandbox.writeFile("/data/hundred.bin", std::string(100, 'z'));
    CFILE file;
    EXPECT_EQ(file.Open("/data/hundred.bin", 6), kDriverParamErr);
    ASSERT_EQ(file.Open("/data/hundred.bin", kFileModeRead), kDriverNoErr);
    EXPECT_EQ(file.Open("/data/missing.bin", kFileModeRead), kDriverParamErr) << "already open: the first file stays";
    std::int64_t size = 0;
    ASSERT_EQ(file.GetSize(&size), kDriverNoErr);
    EXPECT_EQ(size, 100);
    ASSERT_EQ(file.SetPosition(70, kFileOriginStart), kDriverNoErr);
    char buffer[100];
    std::uint32_t count = 0;
    EXPECT_EQ(file.ReadData(buffer, 100, &count), kDriverNoErr);
    EXPECT_EQ(count, 30u);
    file.SetPosition(0, kFileOriginStart);
    CCFData data;
    EXPECT_EQ(file.ReadData(&data, 0, &count), kDriverNoErr);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(data.GetLength(), 100);
    file.SetPosition(70, kFileOriginStart);
    EXPECT_EQ(file.ReadData(buffer, 100, nullptr), kDriverParamErr) << "a short read is not hidden";
    file.SetPosition(0, kFileOriginStart);
    EXPECT_EQ(file.ReadData(buffer, 100, nullptr), kDriverNoErr);
    file.Close();
    EXPECT_EQ(file.ReadData(buffer, 1, &count), kDriverParamErr);

    CFILE out;
    ASSERT_EQ(out.Open("/data/out.txt", kFileModeWrite), kDriverNoErr);
    EXPECT_EQ(out.WriteData("hello", 5, &count), kDriverNoErr);
    out.Close();
    EXPECT_EQ(test_support::readFile(sandbox.host("/data/out.txt")), "hello");
}

namespace {

class RecordingLog : public CFileLog {
public:
    using CFileLog::Write;
    void Write(const void* bytes, std::uint32_t length) override
    {
        recorded.append(static_cast<const char*>(bytes), length);
    }
    std::string recorded;
};

} // namespace

TEST(CLogTest, WriteLogPassesTheTextAndTwoZeros)
{
    RecordingLog log;
    log.WriteLog(static_cast<void const*>(Str("abc")));
    EXPECT_EQ(log.recorded, std::string("abc\0\0", 5));
    log.recorded.clear();
    log.Write("text");
    EXPECT_EQ(log.recorded, "text");
    CFileLog::sDefaultFileLog.Write("discarded");
}

TEST(UPathTest, PathIdentifiersInASandbox)
{
    Sandbox sandbox;
    CCFURL url;
    EXPECT_EQ(UPath::GetPath(5, nullptr, &url), kDriverParamErr) << "nothing installed yet";
    sandbox.makeFolder("/Library/Printers/NORVO/Dropline2/Libraries");
    sandbox.makeFolder("/Library/Printers/PPDs");
    sandbox.makeFolder("/Library/Caches");
    struct Case {
        UPath::EPathID id;
        const char* path;
    };
    const Case cases[] = {{0, "/Library/Printers"}, {1, "/Library/Printers/NORVO"}, {2, "/Library/Printers/NORVO/Dropline2"},
        {5, "/Library/Printers/NORVO/Dropline2/Libraries"}, {15, "/Library/Printers/PPDs"}, {1009, "/Library/Caches"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(UPath::GetPath(c.id, nullptr, &url), kDriverNoErr);
        EXPECT_EQ(pathOf(url), c.path);
    }
    EXPECT_EQ(UPath::GetPath(1003, nullptr, &url), kDriverParamErr);
    EXPECT_EQ(UPath::GetPath(12, nullptr, &url), kDriverParamErr) << "ICCProfiles is not there";
    EXPECT_EQ(UPath::GetVendorFolderName(nullptr), kDriverMemFullErr);
}

TEST(UNorvoCacheTest, FoldersAreTheFiltersOwn)
{
    Sandbox sandbox;
    sandbox.makeFolder("/Library/Caches");
    CCFURL cache;
    EXPECT_EQ(UNorvoCache::GetPrintCache(&cache, 0), kDriverParamErr);
    ASSERT_EQ(UNorvoCache::GetPrintCache(&cache, 1), kDriverNoErr);
    for (const char* folder : {"/Library/Caches/Norvo", "/Library/Caches/Norvo/IJPrinter", "/Library/Caches/Norvo/IJPrinter/PrintCache"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(modeOf(sandbox.host(folder)), 0700u) << "not world-writable";
    }
    CCFURL tamsk;
    EXPECT_EQ(UNorvoCache::GetTamskLog(&tamsk), kDriverParamErr);
    EXPECT_FALSE(fs::exists(sandbox.host("/Library/Caches/Norvo/IJPrinter/TamskLog"))) << "never created";
    sandbox.makeFolder("/Library/Caches/Norvo/IJPrinter/TamskLog");
    CCFString path;
    ASSERT_EQ(UNorvoCache::GetTamskLogPath(&path), kDriverNoErr);
    EXPECT_EQ(path.GetUTF8(), "/Library/Caches/Norvo/IJPrinter/TamskLog");
}

TEST(UNorvoCacheTest, PlantedLinkIsRefused)
{
    Sandbox sandbox;
    sandbox.makeFolder("/Library/Caches");
    sandbox.makeFolder("/elsewhere");
    fs::create_directory_symlink(sandbox.host("/elsewhere"), sandbox.host("/Library/Caches/Norvo"));
    CCFURL cache;
    EXPECT_EQ(UNorvoCache::GetPrintCache(&cache, 1), kDriverParamErr);
    EXPECT_TRUE(fs::is_empty(sandbox.host("/elsewhere"))) << "nothing made through the link";
    sandbox.writeFile("/Library/Caches/Other", "a file");
    CCFURL caches, sub;
    UPath::GetPath(1009, nullptr, &caches);
    EXPECT_EQ(UNorvoCache::GetSubFolder(caches, "Other", &sub, 1), kDriverParamErr) << "a file is not a folder";
}

// Another user's folder where ours should be is refused, so our files never land in it.
TEST(UNorvoCacheTest, ForeignOwnedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    Sandbox sandbox;
    sandbox.makeFolder("/Library/Caches/Norvo");
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(sandbox.host("/Library/Caches/Norvo").c_str(), nobody, nobody), 0);
    CCFURL cache;
    EXPECT_EQ(UNorvoCache::GetPrintCache(&cache, 1), kDriverParamErr);
    EXPECT_FALSE(fs::exists(sandbox.host("/Library/Caches/Norvo/IJPrinter"))) << "nothing made inside it";
    ASSERT_EQ(::chown(sandbox.host("/Library/Caches/Norvo").c_str(), 0, 0), 0);
    EXPECT_EQ(UNorvoCache::GetPrintCache(&cache, 1), kDriverNoErr) << "the administrator's own folder";
}

TEST(CCFURLTest, FileSystemReferencesOnlyForExistingItems)
{
    Sandbox sandbox;
    sandbox.writeFile("/docs/a.txt", "x");
    CCFURL url;
    url.CreateFromFileSystem("/docs/a.txt", nullptr, 0, kPathStylePOSIX);
    FileReference ref;
    ASSERT_EQ(url.GetFSRef(&ref), kDriverNoErr);
    EXPECT_STREQ(ref.path, "/docs/a.txt");
    CCFString path;
    ASSERT_EQ(UFSRef::GetFullPath(ref, &path), kDriverNoErr);
    EXPECT_EQ(path.GetUTF8(), "/docs/a.txt");
    CCFURL back;
    ASSERT_EQ(back.Create(ref), kDriverNoErr);
    EXPECT_EQ(pathOf(back), "/docs/a.txt");
    CCFURL missing;
    missing.CreateFromFileSystem("/docs/none.txt", nullptr, 0, kPathStylePOSIX);
    EXPECT_EQ(missing.GetFSRef(&ref), kDriverParamErr);
    char full[1025];
    CCFString relative;
    relative.Create("/docs/a.txt");
    ASSERT_EQ(relative.GetFullPath(full), kDriverNoErr);
    EXPECT_STREQ(full, "/docs/a.txt");
}
