// MAC addresses, path and localization utilities and the dynamic library.
#include <netsetup/core/CKLDynamicLibrary.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/CKLMACAddress.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(KLMACAddress, ParseTable)
{
    // Colons and dashes are dropped and the digits read as one run, so "11:2:33:44:55:66" has
    // eleven digits and its first one gets a byte of its own: 01 12 33. Reading stops at a bad
    // digit and leaves the remaining bytes zero, digits beyond six bytes are ignored, and a dot
    // does not count as a separator.
    struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"00:11:22:AA:BB:CC", "00:11:22:aa:bb:cc"}, {"00-11-22-aa-bb-cc", "00:11:22:aa:bb:cc"},
        {"001122AABBCC", "00:11:22:aa:bb:cc"},      {"11:2:33:44:55:66", "01:12:33:44:55:66"},
        {"00:11:zz:33:44:55", "00:11:00:00:00:00"}, {"0011223344556677", "00:11:22:33:44:55"},
        {"0011", "00:11:00:00:00:00"},              {"00.11.22.33.44.55", "00:00:00:00:00:00"},
        {"0x001122334455", "00:11:22:33:44:55"},     {"", "00:00:00:00:00:00"},
    };
    for (auto& c : cases) {
        CKLMACAddress mac(c.text);
        EXPECT_EQ(klText(mac.GetAddressString(":", false)), c.printed) << c.text;
    }
}

TEST(KLMACAddress, PrintAndEmpty)
{
    const unsigned char bytes[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    CKLMACAddress mac(bytes);
    EXPECT_EQ(klText(mac.GetAddressString(":", false)), "00:1b:2c:3d:4e:5f");
    EXPECT_EQ(klText(mac.GetAddressString("-", true)), "00-1B-2C-3D-4E-5F");
    // A null separator prints the same as an empty one.
    EXPECT_EQ(klText(mac.GetAddressString(nullptr, true)), "001B2C3D4E5F");
    EXPECT_EQ(klText(mac.GetAddressString("", true)), "001B2C3D4E5F");
    CKLMACAddress empty;
    EXPECT_TRUE(empty.IsEmpty());
    // One non-zero byte, even the last, is enough to make the address non-empty.
    empty.SetAddress("00:00:00:00:00:01");
    EXPECT_FALSE(empty.IsEmpty());
    empty.Clear();
    EXPECT_TRUE(empty.IsEmpty());
    CKLMACAddress copy(mac);
    EXPECT_EQ(copy.GetAddressBytes()[5], 0x5F);
}

TEST(KLFileUtility, PathsAndExistence)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    std::string folder = testing::TempDir() + "klcore_fu_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // The flag asks for the kind as well as the presence: a folder does not exist as a file.
    EXPECT_TRUE(CKLFileUtility::IsExist(folder.c_str(), KLFU_EXIST_FOLDER));
    EXPECT_FALSE(CKLFileUtility::IsExist(folder.c_str(), KLFU_EXIST_FILE));
    EXPECT_TRUE(CKLFileUtility::IsExist(folder.c_str(), KLFU_EXIST_ANY));
    EXPECT_FALSE(CKLFileUtility::IsExist((folder + "/missing").c_str(), KLFU_EXIST_ANY));

    // The last slash divides the path and belongs to neither part. A slash at index 0 does not
    // divide, so "/root" comes back whole as the file name.
    struct {
        const char* path;
        const char* folder;
        const char* file;
    } splits[] = {{"/usr/lib/file", "/usr/lib", "file"}, {"bare", "", "bare"}, {"dir/", "dir", ""}, {"/root", "", "/root"}};
    for (auto& s : splits) {
        CKLString f, n;
        CKLFileUtility::SplitFilePath(s.path, f, n);
        EXPECT_EQ(klText(f), s.folder) << s.path;
        EXPECT_EQ(klText(n), s.file) << s.path;
    }
    // Exactly one slash joins the parts, whether or not the folder already ends in one. An empty
    // folder adds none, so "b" does not turn into an absolute path.
    EXPECT_EQ(klText(CKLFileUtility::MakeFilePath("a", "b")), "a/b");
    EXPECT_EQ(klText(CKLFileUtility::MakeFilePath("a/", "b")), "a/b");
    EXPECT_EQ(klText(CKLFileUtility::MakeFilePath("", "b")), "b");
    EXPECT_EQ(klText(CKLFileUtility::MakeFilePath("a", "")), "a/");
    int error = 0;
    EXPECT_FALSE(CKLFileUtility::DeleteFile((folder + "/missing").c_str(), &error));
    // 2 is ENOENT, no such file.
    EXPECT_EQ(error, 2);
    EXPECT_FALSE(CKLFileUtility::GetAppPath().GetLength() == 0);
    std::filesystem::remove_all(folder);
}

TEST(KLLocalizeUtility, LanguagesAndFallback)
{
    std::string root = testing::TempDir() + "klcore_loc_" + std::to_string(getpid());
    // Folders are made for "ja" and "fr" but not for "de" or "en", which the lookups below rely
    // on.
    std::filesystem::create_directories(root + "/ja");
    std::filesystem::create_directories(root + "/fr");
    // The temporary stream closes at the end of the statement, so the file exists before the
    // lookups.
    std::ofstream(root + "/ja/strings.xml") << "x";
    std::ofstream(root + "/fr/strings.xml") << "x";
    CKLLocalizeUtility utility;
    utility.SetRootPath(root.c_str());
    utility.SetDefaultFolder("en");
    // False replaces the list and true adds to it; empty entries between commas are dropped both
    // times.
    utility.SetAcceptLang("ja,,fr,", false);
    EXPECT_EQ(klText(utility.GetAcceptLang()), "ja,fr");
    utility.SetAcceptLang(",de", true);
    EXPECT_EQ(klText(utility.GetAcceptLang()), "ja,fr,de");
    // Both languages have the file, so the order in the list decides.
    EXPECT_EQ(klText(utility.GetLocalizePath("strings.xml")), root + "/ja/strings.xml");
    // There is no "ja-JP" folder, so the lookup goes on to the plain language "ja".
    utility.SetAcceptLang("ja-JP", false);
    EXPECT_EQ(klText(utility.GetLocalizePath("strings.xml")), root + "/ja/strings.xml");
    // "de" has no folder, so the next language in the list is tried.
    utility.SetAcceptLang("de,fr", false);
    EXPECT_EQ(klText(utility.GetLocalizePath("strings.xml")), root + "/fr/strings.xml");
    utility.SetAcceptLang("", false);
    // The default folder is the last resort, and its path is returned although neither the folder
    // nor the file exists.
    EXPECT_EQ(klText(utility.GetLocalizePath("none.xml")), root + "/en/none.xml");
    CKLLocalizeUtility copy;
    copy = utility;
    EXPECT_EQ(klText(copy.GetRootPath()), root);
    std::filesystem::remove_all(root);
}

TEST(KLDynamicLibrary, LoadsByShortNameAndLooksUpSymbols)
{
    // The probe is not on the loader's search path; loaded once by its path, its name is known.
    void* preloaded = dlopen(WISPEL_CORE_PROBE_LIBRARY, RTLD_NOW);
    // The steps below need the probe, so the test ends here if it could not be loaded.
    ASSERT_NE(preloaded, nullptr);
    CKLDynamicLibrary library;
    // The short name is completed with "lib" and ".so", as the path in the failure below shows.
    library.Load("klcoreprobe");
    EXPECT_TRUE(library.IsLoaded());
    // The address carries no type, so the cast must match the real signature of the function; the
    // compiler cannot check it.
    auto probe = reinterpret_cast<int (*)()>(library.GetFunctionAddress("klcore_probe"));
    EXPECT_EQ(probe(), 42);
    auto prefixed = reinterpret_cast<int (*)()>(library.GetFunctionAddress("klcore_prefixed"));
    EXPECT_EQ(prefixed(), 7);
    expectRaise<EKLUnsupportedException>([&] { library.GetFunctionAddress("no_such_function_here"); },
                                         [](EKLUnsupportedException& e) {
                                             EXPECT_EQ(klText(e.GetMethodName()), "no_such_function_here");
                                         });
    // A library is still loaded at this point. The failed Load leaves the object with none, so
    // function addresses taken earlier should not be used after it.
    expectRaise<EKLOpenException>([&] { library.Load("klcore_no_such_library"); },
                                  [](EKLOpenException& e) {
                                      EXPECT_EQ(klText(e.GetFilePath()), "libklcore_no_such_library.so");
                                  });
    EXPECT_FALSE(library.IsLoaded());
    // Released last, because the loads by short name depend on the probe being in the process.
    dlclose(preloaded);
}
