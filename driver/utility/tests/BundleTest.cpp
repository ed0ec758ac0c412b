// Bundles: binding by folder, entry points, localized strings, and loading only from the driver's folder.
#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>

#include <testing/driver/TestSupport.h>

#include <driver/utility/CFileLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/DynamicLibrary.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using test_support::Sandbox;

namespace {

// Lays out a bundle with the test code at the system path `folder` of the sandbox.
void makeBundle(const Sandbox& sandbox, const std::string& folder, const std::string& identifier)
{
    sandbox.writeFile(folder + "/Contents/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier
            + "</string><key>CFBundleExecutable</key><string>Code.so</string></dict></plist>");
    sandbox.makeFolder(folder + "/Contents/MacOS");
    fs::copy_file(DRIVER_UTILITY_TEST_BUNDLE_CODE, sandbox.host(folder + "/Contents/MacOS/Code.so"));
    sandbox.writeFile(folder + "/Contents/Resources/en.lproj/Localizable.strings", "\"Hello\" = \"Hallo\";\n");
}

// A folder URL of the system path, for one call.
struct FolderURL {
    explicit FolderURL(const std::string& path) { url.CreateFromFileSystem(path.c_str(), nullptr, 1, kPathStylePOSIX); }
    operator const CCFURL&() const { return url; }
    CCFURL url;
};
FolderURL urlOf(const std::string& path) { return FolderURL(path); }

} // namespace

TEST(CCFBundleTest, LoadsCodeFromTheDriversFolder)
{
    Sandbox sandbox;
    makeBundle(sandbox, "/Library/Printers/NORVO/Dropline2/Libraries/Helper.framework", "com.norvo.test.helper");
    CCFBundle bundle;
    ASSERT_EQ(bundle.Create(urlOf("/Library/Printers/NORVO/Dropline2/Libraries/Helper.framework")), kDriverNoErr);
    ASSERT_EQ(bundle.Load(), kDriverNoErr);
    EXPECT_TRUE(bundle.IsLoaded());
    void* entry = nullptr;
    ASSERT_EQ(bundle.GetFunction("DriverUtilityTestEntry", &entry), kDriverNoErr);
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(entry)(21), 42);
    void* data = nullptr;
    ASSERT_EQ(bundle.GetData("DriverUtilityTestData", &data), kDriverNoErr);
    EXPECT_STREQ(static_cast<const char*>(data), "bundle data");
    EXPECT_EQ(bundle.GetFunction("NoSuchEntry", &entry), kDriverParamErr);
    EXPECT_EQ(entry, nullptr);

    CCFString text;
    text.Create("unchanged");
    EXPECT_EQ(bundle.CopyLocalizedString("Missing", &text, "Localizable"), kDriverParamErr);
    EXPECT_EQ(text.GetUTF8(), "unchanged");
    platform::Bundle::setPreferredLanguages(std::vector<std::string>{"en"});
    ASSERT_EQ(bundle.CopyLocalizedString("Hello", &text, "Localizable"), kDriverNoErr);
    EXPECT_EQ(text.GetUTF8(), "Hallo");
    platform::Bundle::setPreferredLanguages(std::nullopt);
    CCFURL resources;
    EXPECT_EQ(bundle.CopyResourcesDirectoryURL(&resources), kDriverNoErr);
    EXPECT_EQ(bundle.OpenBundleResourceMap(), kDriverParamErr) << "no classic resource maps here";
}

TEST(CCFBundleTest, CodeOutsideTheDriversFolderIsNotLoaded)
{
    Sandbox sandbox;
    sandbox.makeFolder("/Library/Printers/NORVO");
    makeBundle(sandbox, "/Users/Shared/Planted.framework", "com.norvo.test.planted");
    // A link inside the driver's folder to the planted bundle is no way in either.
    fs::create_directory_symlink(sandbox.host("/Users/Shared/Planted.framework"),
        sandbox.host("/Library/Printers/NORVO/Linked.framework"));
    for (const char* path : {"/Users/Shared/Planted.framework", "/Library/Printers/NORVO/Linked.framework",
             "/Library/Printers/NORVO/../../../Users/Shared/Planted.framework"}) {
        SCOPED_TRACE(path);
        CCFBundle bundle;
        if (bundle.Create(urlOf(path)) != kDriverNoErr)
            continue; // refused even earlier
        EXPECT_EQ(bundle.Load(), kDriverParamErr);
        void* entry = reinterpret_cast<void*>(1);
        EXPECT_EQ(bundle.GetFunction("DriverUtilityTestEntry", &entry), kDriverParamErr);
        EXPECT_EQ(entry, nullptr);
        EXPECT_FALSE(bundle.IsLoaded());
    }
    CCFBundle none;
    EXPECT_EQ(none.Create(urlOf("/Library/Printers/NORVO/Missing.framework")), kDriverParamErr);
    EXPECT_EQ(none.CreateByID("com.norvo.no.such.bundle"), kDriverParamErr);
    EXPECT_FALSE(none.IsValid());
}

TEST(CCFBundleTest, BoundByIdentifier)
{
    Sandbox sandbox;
    makeBundle(sandbox, "/Library/Printers/NORVO/Dropline2/Libraries/Found.framework", "com.norvo.test.found");
    CCFBundle byPath;
    ASSERT_EQ(byPath.Create(urlOf("/Library/Printers/NORVO/Dropline2/Libraries/Found.framework")), kDriverNoErr);
    CCFBundle byID;
    ASSERT_EQ(byID.CreateByID("com.norvo.test.found"), kDriverNoErr) << "a bundle opened before is known by identifier";
    EXPECT_EQ(byID.GetTypeRef(), byPath.GetTypeRef()) << "one bundle object per folder";
    EXPECT_EQ(byID.Load(), kDriverNoErr);
}

TEST(PrivateCopyTest, KeepsItsGlobalsToItself)
{
    auto library = platform::DynamicLibrary::open(DRIVER_UTILITY_PRIVATE_COPY);
    ASSERT_TRUE(library) << library.error();
    auto logOf = library.function<void* (*)()>("DriverUtilityPrivateCopyLog");
    ASSERT_TRUE(logOf);
    EXPECT_NE(logOf(), static_cast<void*>(&CFileLog::sDefaultFileLog));
    EXPECT_FALSE(library.symbol("_ZN8CFileLog15sDefaultFileLogE")) << "the copy exports none of the library's names";
    library.release(); // stays loaded, as a bundle's code does
}
