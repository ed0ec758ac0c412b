// Bundles: found by path and identifier, resources and strings by language, code and principal class.
#include <platform/core/Bundle.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <thread>

using platform::Bundle;
using platform::Ref;
using platform::Value;

namespace {

const std::filesystem::path testKitPath = std::filesystem::path(SUITE_BUNDLE_DIR) / "CoreTestKit.bundle";
constexpr const char* testKitIdentifier = "org.inkjetsuite.core.TestKit";

// Googletest's ASSERT macros need a function returning void, so a failure is recorded with
// ADD_FAILURE and null is returned. Callers must assert the result before using it.
Ref<Bundle> testKit()
{
    auto bundle = Bundle::open(testKitPath);
    if (!bundle)
        ADD_FAILURE() << bundle.error();
    return bundle ? *bundle : nullptr;
}

// Sets the process's preferred languages for one test.
class ScopedLanguages {
public:
    // The destructor clears the setting and does not bring back an earlier one, so an inner guard
    // would also end the effect of an outer one.
    explicit ScopedLanguages(std::vector<std::string> languages) { Bundle::setPreferredLanguages(std::move(languages)); }
    ~ScopedLanguages() { Bundle::setPreferredLanguages(std::nullopt); }
};

// The identifier and the extra text go in unescaped; extra must be complete <key> and value pairs,
// or the plist becomes malformed.
std::string infoPlist(const std::string& identifier, const std::string& extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>"
        + identifier + "</string>" + extra + "</dict></plist>\n";
}

} // namespace

TEST(Bundle, OpensByPathWithItsInformation)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->identifier(), testKitIdentifier);
    EXPECT_EQ(kit->version(), "2.5.1");
    EXPECT_EQ(kit->shortVersion(), "2.5.1");
    EXPECT_EQ(kit->name(), "CoreTestKit");
    EXPECT_EQ(kit->principalClassName(), "TestPrincipal");
    EXPECT_EQ(kit->infoValue("CFBundleExecutable").toString(), "CoreTestKit.so");
    // A missing key gives a null Value and no error.
    EXPECT_TRUE(kit->infoValue("NoSuchKey").isNull());
    EXPECT_EQ(kit->executablePath(), testKitPath / "Contents/MacOS/CoreTestKit.so");
    EXPECT_EQ(kit->localizations(), (std::vector<std::string> { "Base", "de", "en", "fr" }));

    // One object per folder, however the path is written.
    EXPECT_EQ(Bundle::withPath(testKitPath / "Contents" / ".."), kit);
}

TEST(Bundle, ThreadsOpeningOneFolderShareOneObject)
{
    platform::testing::TempFolder folder;
    folder.write("Shared.bundle/Contents/Info.plist", infoPlist("org.inkjetsuite.test.Shared"));
    // Sized before the threads start and not resized afterwards, because each thread holds a
    // reference to its own slot. The slots are read only after the joins.
    std::vector<Ref<Bundle>> opened(8);
    std::vector<std::thread> threads;
    for (auto& slot : opened)
        threads.emplace_back([&slot, &folder] { slot = Bundle::withPath(folder.path() / "Shared.bundle"); });
    for (auto& thread : threads)
        thread.join();
    // Without this, eight null results would compare equal and the loop below would pass.
    ASSERT_TRUE(opened[0]);
    for (const auto& bundle : opened)
        EXPECT_EQ(bundle, opened[0]);
}

TEST(Bundle, FindsTheBuildsBundleByIdentifier)
{
    auto kit = Bundle::withIdentifier(testKitIdentifier);
    ASSERT_TRUE(kit);
    // The bundle reports its canonical path, so the expected one is normalised too, in case the
    // build folder is reached through a symbolic link or "..".
    EXPECT_EQ(kit->path(), std::filesystem::weakly_canonical(testKitPath));
    // Identifiers match without regard to case, and the lookup must return the very same object.
    EXPECT_EQ(Bundle::withIdentifier("ORG.InkjetSuite.core.testkit"), kit);
    EXPECT_FALSE(Bundle::withIdentifier("org.inkjetsuite.no.such.bundle"));
    EXPECT_FALSE(Bundle::withIdentifier(""));
}

TEST(Bundle, FindsBundlesByIdentifierInSearchFoldersAndUnderTheSystemRoot)
{
    platform::testing::TempFolder root;
    root.write("Library/Printers/NORVO/Dropline2/Libraries/DataKit.framework/Contents/Info.plist",
        infoPlist("org.inkjetsuite.test.DataKit"));
    root.write("vendor/Host.app/Contents/PlugIns/Inner.plugin/Contents/Info.plist", infoPlist("org.inkjetsuite.test.Inner"));

    // Lookups resolve against the temporary root while this guard lives, so the framework is found
    // there without being registered.
    platform::ScopedSystemRoot systemRoot(root.path());
    auto data = Bundle::withIdentifier("org.inkjetsuite.test.DataKit");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->path(), root.path() / "Library/Printers/NORVO/Dropline2/Libraries/DataKit.framework");

    // Looked up once before the folder is added: this shows that the plug-in is not found by
    // itself, and that a failed lookup does not stick once the folder is known.
    EXPECT_FALSE(Bundle::withIdentifier("org.inkjetsuite.test.Inner"));
    // The plug-in sits inside Host.app/Contents/PlugIns, so finding it from "vendor" means that
    // the search goes down into the application.
    Bundle::addSearchFolder(root.path() / "vendor");
    auto inner = Bundle::withIdentifier("org.inkjetsuite.test.Inner");
    // Removed before the assertion, because a failed ASSERT leaves the test at once and the folder
    // would stay registered for later tests.
    Bundle::removeSearchFolder(root.path() / "vendor");
    ASSERT_TRUE(inner);
    // The plist holds only an identifier, so the name has to come from the folder, without its
    // extension.
    EXPECT_EQ(inner->name(), "Inner");
}

TEST(Bundle, RefusesWhatIsNoBundle)
{
    platform::testing::TempFolder folder;
    // Two ways to be malformed: this text breaks off in the middle of the XML, while the next
    // parses well but holds an array where a dictionary is needed.
    folder.write("Broken.bundle/Contents/Info.plist", "<plist><dict><key>CFBundleIdentifier</key>");
    folder.write("List.bundle/Contents/Info.plist", "<plist version=\"1.0\"><array/></plist>");
    folder.write("plain-file", "x");

    struct Case {
        std::filesystem::path path;
        Bundle::ErrorCode code;
    };
    const Case cases[] = {
        { folder.path() / "missing.bundle", Bundle::NotFound },
        { folder.path() / "plain-file", Bundle::NotFound },
        { folder.path() / "Broken.bundle", Bundle::MalformedInfo },
        { folder.path() / "List.bundle", Bundle::MalformedInfo },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        auto bundle = Bundle::open(c.path);
        // Stops the test before error() is called on a result that holds a bundle.
        ASSERT_FALSE(bundle);
        EXPECT_EQ(bundle.error().domain(), Bundle::errorDomain);
        EXPECT_EQ(bundle.error().code(), c.code);
    }
}

TEST(Bundle, FindsLocalizedStringsByLanguageWithFallBack)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    // An expected nullopt means that no language had the key; a string shows which table won,
    // since the tables give different texts for one key.
    struct Case {
        std::vector<std::string> languages;
        const char* table;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        { { "de" }, "", "greeting", "Hallo" },                    // UTF-16 table
        { { "de-AT", "en" }, "", "greeting", "Hallo" },           // region dropped
        { { "en-GB" }, "", "greeting", "Hello" },
        { { "de" }, "", "only.english", "Only in English" },      // key missing in German: development region
        { { "fr" }, "", "greeting", "Base hello" },               // no French table: Base comes first
        { { "ja" }, "", "only.base", "From Base" },
        { { "de" }, "", "quoted", "Sag \"Gr\xC3\xBC\xC3\x9F Gott\"\n\xC3\xA4" },
        { { "de" }, "Errors", "E1", "Papierstau" },               // XML property list table
        { { "de" }, "Errors", "E2", "Out of ink" },               // binary property list table, English
        { { "de" }, "", "no.such.key", std::nullopt },
        { { "de" }, "NoSuchTable", "greeting", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages[0] + std::string(" ") + c.table + " " + c.key);
        // Made anew in each round, so the languages of one case are cleared before the next sets
        // its own.
        ScopedLanguages languages(c.languages);
        EXPECT_EQ(kit->findLocalizedString(c.key, c.table), c.expected);
    }

    ScopedLanguages english({ "en" });
    EXPECT_EQ(kit->findLocalizedString("greeting", {}, "de"), "Hallo"); // a language asked for goes first
    // Unlike findLocalizedString, localizedString gives a text in any case: the fallback if one is
    // passed, otherwise the key itself.
    EXPECT_EQ(kit->localizedString("no.such.key"), "no.such.key");
    EXPECT_EQ(kit->localizedString("no.such.key", "Fallback"), "Fallback");
    // "de-AT" is reduced to "de", the languages asked for keep their order, and "Base" and "en"
    // follow though nobody asked for them. This is the order behind the cases above.
    EXPECT_EQ(kit->searchOrder({ "de-AT", "fr" }), (std::vector<std::string> { "de", "fr", "Base", "en", "" }));
}

TEST(Bundle, FindsResourcesByNameTypeFolderAndLanguage)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    const auto resources = kit->resourcesPath();
    struct Case {
        const char* language;
        const char* name;
        const char* type;
        const char* subFolder;
        std::optional<std::filesystem::path> expected;
    };
    // The type may be given with or without its dot, or as part of the name. The last four cases
    // hold the rule that a lookup stays inside the resources folder: "..", a name with "../" and
    // an absolute subfolder all find nothing.
    const Case cases[] = {
        { "fr", "logo", "txt", "", resources / "fr.lproj/logo.txt" },
        { "de", "logo", ".txt", "", resources / "en.lproj/logo.txt" },   // German has none: English
        { "de", "base-only", "txt", "", resources / "Base.lproj/base-only.txt" },
        { "de", "start", "html", "Pages", resources / "Pages/start.html" }, // outside any .lproj
        { "de", "start.html", "", "Pages", resources / "Pages/start.html" },
        { "de", "missing", "txt", "", std::nullopt },
        { "de", "..", "", "", std::nullopt },
        { "de", "Info", "plist", "..", std::nullopt },
        { "de", "../Info", "plist", "", std::nullopt },
        { "de", "logo", "txt", "/etc", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.name + "." + c.type + " in " + c.subFolder);
        ScopedLanguages languages({ c.language });
        EXPECT_EQ(kit->pathForResource(c.name, c.type, c.subFolder), c.expected);
    }
    // Lists only what lies directly in the folder: the logo.txt files in the .lproj folders, found
    // one by one above, are not included.
    EXPECT_EQ(kit->pathsForResources("txt"), std::vector<std::filesystem::path> { resources / "logo.txt" });
    EXPECT_EQ(kit->pathsForResources("html", "Pages"), std::vector<std::filesystem::path> { resources / "Pages/start.html" });
}

TEST(Bundle, MalformedTableIsReportedAndSkipped)
{
    platform::testing::TempFolder folder;
    folder.write("Tables.bundle/Contents/Info.plist", infoPlist("org.inkjetsuite.test.Tables"));
    // The semicolon after the value is missing, which makes this table malformed; the English one
    // below is well formed.
    folder.write("Tables.bundle/Contents/Resources/de.lproj/Localizable.strings", "\"greeting\" = \"Hallo\"\n");
    folder.write("Tables.bundle/Contents/Resources/en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";\n");
    auto bundle = Bundle::open(folder.path() / "Tables.bundle");
    ASSERT_TRUE(bundle) << bundle.error();

    // Asking for the table directly reports the parse error, whereas the lookup at the end passes
    // over the German table and takes the English text.
    auto german = (*bundle)->stringsTable("Localizable", "de");
    ASSERT_FALSE(german);
    EXPECT_EQ(german.error().domain(), "platform.strings");
    ScopedLanguages languages({ "de" });
    EXPECT_EQ((*bundle)->findLocalizedString("greeting"), "Hello");
}

TEST(Bundle, CreatesThePrincipalClassThroughTheFactory)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    auto principal = kit->createPrincipalObject();
    ASSERT_TRUE(principal) << principal.error();
    EXPECT_TRUE(kit->isLoaded());
    EXPECT_EQ((*principal)->description(), "TestPrincipal of CoreTestKit");
    // The caller holds the only reference, so dropping it must destroy the object.
    EXPECT_EQ((*principal)->retainCount(), 1u);

    // The count is kept by the loaded library itself and read through an exported function, so it
    // shows real construction and destruction on the other side.
    auto liveObjects = kit->function<int (*)()>("CoreTestKitLiveObjects");
    ASSERT_NE(liveObjects, nullptr);
    EXPECT_EQ(liveObjects(), 1);

    // Other exported classes by full or short name.
    for (const char* name : { "TestHelper", "kit::TestHelper" }) {
        // The helper dies at the end of each round, so only the principal object is still alive
        // after the loop.
        auto helper = kit->createPrincipalObject(name);
        ASSERT_TRUE(helper) << helper.error();
        EXPECT_EQ((*helper)->description(), "kit::TestHelper of CoreTestKit");
    }
    // The arrow reaches through the Expected to the Ref and drops it. A count of 0 then proves
    // that both helpers were released as well.
    principal->reset();
    EXPECT_EQ(liveObjects(), 0);

    auto unknown = kit->createPrincipalObject("NoSuchClass");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().code(), Bundle::NoPrincipalClass);
}

TEST(Bundle, ReportsCodeThatCannotBeLoaded)
{
    platform::testing::TempFolder folder;
    // Writes a bundle that has only an Info.plist and returns its folder; the cases then add the
    // code file they need, or none.
    auto make = [&](const std::string& name, const std::string& extra) {
        folder.write(name + ".bundle/Contents/Info.plist", infoPlist("org.inkjetsuite.test." + name, extra));
        return folder.path() / (name + ".bundle");
    };
    const std::string executable = "<key>CFBundleExecutable</key><string>Code.so</string>";
    auto noExecutable = make("NoExecutable", "");
    // The executable's path climbs out of the bundle, which must count as having no executable.
    auto escaping = make("Escaping", "<key>CFBundleExecutable</key><string>../../Code.so</string>");
    auto notCode = make("NotCode", executable);
    folder.write("NotCode.bundle/Contents/MacOS/Code.so", "not a library");
    auto noFactory = make("NoFactory", executable + "<key>NSPrincipalClass</key><string>X</string>");
    std::filesystem::create_directories(noFactory / "Contents/MacOS");
    // A real library without the factory function is needed. dladdr names the file that holds
    // std::cos, and the inner cast picks the double overload, since the address of an overloaded
    // function is ambiguous without it.
    Dl_info math {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &math), 0);
    std::filesystem::create_symlink(math.dli_fname, noFactory / "Contents/MacOS/Code.so");
    // Uses the kit's own library, which has a factory, but the plist names no principal class, so
    // the failure comes one step later than in NoFactory.
    auto noClass = make("NoClass", "<key>CFBundleExecutable</key><string>CoreTestKit.so</string>");
    std::filesystem::create_directories(noClass / "Contents/MacOS");
    std::filesystem::create_symlink(testKitPath / "Contents/MacOS/CoreTestKit.so", noClass / "Contents/MacOS/CoreTestKit.so");

    struct Case {
        std::filesystem::path path;
        Bundle::ErrorCode code;
    };
    const Case cases[] = {
        { noExecutable, Bundle::NoExecutable },
        { escaping, Bundle::NoExecutable },
        { notCode, Bundle::LoadFailed },
        { noFactory, Bundle::NoFactory },
        { noClass, Bundle::NoPrincipalClass },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        auto bundle = Bundle::open(c.path);
        // All of these bundles open: a fault in the code shows only when an object is asked for,
        // so opening must not be the step that fails.
        ASSERT_TRUE(bundle) << bundle.error();
        auto created = (*bundle)->createPrincipalObject();
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().code(), c.code) << created.error();
    }
}

TEST(Bundle, AnApplicationsProgramFindsItsOwnBundle)
{
    const auto program = std::filesystem::path(SUITE_BUNDLE_DIR) / "CoreTestApp.app/Contents/MacOS/CoreTestApp";
    // The main bundle depends on the running program, so a separate process is needed to see an
    // application find its own.
    FILE* output = popen(program.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    // Reads to the end of the output before pclose, which waits for the program and returns its
    // exit status; 0 means that it ended normally.
    while (size_t count = fread(buffer, 1, sizeof buffer, output))
        text.append(buffer, count);
    EXPECT_EQ(pclose(output), 0);
    EXPECT_EQ(text, "org.inkjetsuite.core.TestApp\nCoreTestApp.app\nHello\n");
}

TEST(Bundle, TestsCanInstallTheMainBundle)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    // Kept to compare with later: setMain(nullptr) must bring back the program's own bundle and
    // not leave the main bundle null.
    auto own = Bundle::main();
    Bundle::setMain(kit);
    EXPECT_EQ(Bundle::main(), kit);
    Bundle::setMain(nullptr);
    EXPECT_EQ(Bundle::main(), own);
}

TEST(Bundle, ProgramsLanguageDefaultSteersLookups)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    auto& defaults = platform::UserDefaults::standard();
    // Taken before the default is set, so that the last line can check that removing it restores
    // the earlier list.
    const auto before = Bundle::preferredLanguages();
    // Changes the standard defaults of the whole process, so the value must be removed again below
    // or it would steer later tests.
    ASSERT_TRUE(defaults.set("AppleLanguages", Value::array({ "de" })));
    EXPECT_EQ(Bundle::preferredLanguages(), std::vector<std::string> { "de" });
    EXPECT_EQ(kit->localizedString("greeting"), "Hallo");
    {
        // The inner scope ends the override before the default is removed, so the final comparison
        // sees neither of them.
        ScopedLanguages english({ "en" }); // set by the program itself: wins
        EXPECT_EQ(kit->localizedString("greeting"), "Hello");
    }
    defaults.remove("AppleLanguages");
    EXPECT_EQ(Bundle::preferredLanguages(), before);
}

TEST(Bundle, CreatesPlugInInstancesThroughTheListedFactories)
{
    auto kit = testKit();
    ASSERT_TRUE(kit);
    // Dereferenced without a check, which is fine only because these literals are well-formed
    // UUIDs; a typing error here would not be reported as a test failure.
    const auto type = *platform::UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678");
    const auto factory = *platform::UUID::parse("6E0D1C2B-7A4F-4C51-9F0E-2B8C3D4E5F60");
    const auto missingFunction = *platform::UUID::parse("0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9");
    // The list comes from what the bundle declares: missingFunction is included although its
    // function is not exported. That shows only when an instance is created.
    EXPECT_EQ(kit->plugInFactories(type), (std::vector<platform::UUID> { factory, missingFunction }));
    EXPECT_TRUE(kit->plugInFactories(platform::UUID::generate()).empty());

    // Must match the layout of the object that the kit's factory returns, since the result is an
    // untyped pointer and the cast below checks nothing.
    struct Instance {
        int magic;
        SuiteUUIDBytes type;
    };
    auto instance = kit->createPlugInInstance(factory, type);
    ASSERT_TRUE(instance) << instance.error();
    auto* made = static_cast<Instance*>(*instance);
    EXPECT_EQ(made->magic, 42);
    // The instance stores the type it was asked for as a plain C array; to_array copies it into
    // the std::array that UUID is built from.
    EXPECT_EQ(platform::UUID(std::to_array(made->type.bytes)), type);

    struct Case {
        platform::UUID factory;
        platform::UUID type;
        Bundle::ErrorCode code;
    };
    const Case cases[] = {
        { platform::UUID::generate(), type, Bundle::NoFactory },   // not listed
        { missingFunction, type, Bundle::NoFactory },              // listed, function not exported
        { factory, platform::UUID::generate(), Bundle::NoInstance }, // the factory does not make that type
    };
    for (const auto& c : cases) {
        // The trace names only the factory; the last case is the one with the working factory and
        // a random type.
        SCOPED_TRACE(c.factory.toString());
        auto failed = kit->createPlugInInstance(c.factory, c.type);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().code(), c.code) << failed.error();
    }
}
