// The resource tree: completeness, language choice, localized strings, paths by language, styles,
// software lists and the root the program finds.
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULSoftwareInfoManager.h>

#include <testing/assistant/ShellTestSupport.h>

#include <tessel/QBDebugObject.h>
#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>
#include <platform/core/TestHook.h>

#include <testing/FreshShared.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using shelltest::TemporaryFolder;
namespace fs = std::filesystem;

// Loads the shared sample medium where it lies, so callers must only read it; tests that change
// files work on a copy from copySampleMedium. EXPECT_TRUE records a failure but does not stop the
// test, and the null pointer is still returned. That is why callers follow with ASSERT_TRUE before
// they use the manager.
std::shared_ptr<ZULCDResourceManager> sample(std::string_view language)
{
    auto manager = ZULCDResourceManager::initWithRootPath(shelltest::sampleMedium, language);
    EXPECT_TRUE(manager) << "language " << language;
    return manager;
}

// Requested and effective language are two separate values here. For "JA" the manager still
// reports "JA" as its languageCode, but chooses "EN" as preferred and takes the caption from the
// English table. "DE" stays preferred although it has no table, so a missing table alone does not
// cause the change to English.
TEST(ZULCDResourceManager, LanguageFallsBackToEnglishWhenTheEditionLacksIt)
{
    struct Case {
        const char* code;
        const char* preferred;
        const char* caption; // "Caption" of "Main" in the table that language gets
    };
    const Case cases[] = {
        {"EN", "EN", "NV-Demo 300 Setup"},
        {"FR", "FR", "Installation de NV-Demo 300"},
        {"JA", "EN", "NV-Demo 300 Setup"},  // edition 1 does not ship Japanese
        {"DE", "DE", "Setup"},                    // shipped, but no table of its own: string.h
        {"XX", "EN", "NV-Demo 300 Setup"},  // unknown language
        {"", "EN", "NV-Demo 300 Setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto manager = sample(c.code);
        ASSERT_TRUE(manager);
        // The requested code comes back unchanged, even "XX" and the empty string. Code that needs
        // a language the medium really offers has to ask for preferredLanguageCode.
        EXPECT_EQ(manager->languageCode(), c.code);
        EXPECT_EQ(manager->preferredLanguageCode(), c.preferred);
        EXPECT_EQ(manager->localizedStringForKey("Caption", "Main"), c.caption);
    }
}

// Labels are looked up by key and section and come back with their placeholders already replaced.
// A missing key or section gives an empty string, not an error or the key itself. The "%s" in
// "Downloading %s..." is no placeholder of the table and must survive untouched.
TEST(ZULCDResourceManager, LocalizedStringsExpandTheirPlaceholders)
{
    struct Case {
        const char* language;
        const char* key;
        const char* section;
        const char* expected;
    };
    const Case cases[] = {
        {"EN", "DLG_Cancel", "Main", "Do you want to quit the setup of your printer?"},
        {"EN", "STR_Welcome", "Main", "Welcome to the NV-Demo 300 setup.\nClick Next to continue."},
        {"EN", "STR_Connect", "Main", "Connect the Printer by Wi-Fi (Recommended)."},  // %product% vs %PRODUCT%, %WiFi%
        {"EN", "STR_Quoted", "Main", "Quoted words\nand a break"},
        {"EN", "TXT_Guide", "TestPrint", "Click Print to print a test page."},
        {"EN", "TXT_Body_DL", "InstallEssential", "Downloading %s..."},
        {"EN", "Missing", "Main", ""},
        {"EN", "Caption", "NoSuchSection", ""},
        {"FR", "STR_Welcome", "Main", "Bienvenue.\nCliquez sur Suivant."},
        {"FR", "TXT_Guide", "TestPrint", ""},  // no fall-back into another language's table
    };
    for (const auto& c : cases) {
        // The trace joins language, section and key, such as "FR TestPrint/TXT_Guide", because the
        // same key occurs under more than one language.
        SCOPED_TRACE(std::string(c.language) + " " + c.section + "/" + c.key);
        auto manager = sample(c.language);
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->localizedStringForKey(c.key, c.section), c.expected);
    }
}

// Uses the same two keys as the printer case, so only the noun may differ. The sentence form "your
// scanner" and the label form "the Scanner" come from two placeholders that differ in case alone,
// which makes their lookup case-sensitive.
TEST(ZULCDResourceManager, ScannerModelsAreCalledScanners)
{
    auto manager = ZULCDResourceManager::initWithRootPath(shelltest::sampleMedium / "ScannerMedium", "EN");
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->localizedStringForKey("DLG_Cancel", "Main"), "Do you want to quit the setup of your scanner?");
    EXPECT_EQ(manager->localizedStringForKey("STR_Connect", "Main"), "Connect the Scanner by Wi-Fi (Recommended).");
}

// A label whose own placeholder turns up again while it is being expanded must end the recursion
// and keep that placeholder as literal text.
TEST(ZULCDResourceManager, PlaceholdersThatReferBackToThemselvesStop)
{
    TemporaryFolder root("cycle");
    shelltest::copySampleMedium(root.path());
    // The table is written over the copied one before the manager is created, since creation
    // already reads it and refuses a tree whose table it cannot decode. The text has to be UTF-16
    // like the file it replaces.
    shelltest::writeFile(root.path() / "_cdres/_style/Language/string.ENG", shelltest::utf16(
        "[Main]\n"
        "BTN_Back=Go %BACK%\n"
        "LBL_Printer=%product% %PRODUCT%\n"
        "LBL_Printer_L=%PRODUCT%\n"
        "BTN_Next=%back% then %NEXT%\n"
        "Text=%NEXT%!\n"));
    auto manager = ZULCDResourceManager::initWithRootPath(root.path(), "EN");
    ASSERT_TRUE(manager);
    // BTN_Back contains its own placeholder. The first lookup gives "Go %BACK%", and the inner one
    // is left alone because BTN_Back is still being expanded.
    EXPECT_EQ(manager->localizedStringForKey("BTN_Back", "Main"), "Go %BACK%");
    // Here the cycle takes two labels. "%product%" brings in LBL_Printer_L, whose text is
    // "%PRODUCT%"; that leads back to LBL_Printer, which is still open, so it stays. The second
    // word refers to LBL_Printer directly and stays as well.
    EXPECT_EQ(manager->localizedStringForKey("LBL_Printer", "Main"), "%PRODUCT% %PRODUCT%");
    // Later placeholders run over what earlier ones put in, so "%BACK%" brought in by "%NEXT%" is expanded
    // once more at the outer level, where it is not part of a cycle.
    EXPECT_EQ(manager->localizedStringForKey("Text", "Main"), "Go Go %BACK% then %NEXT%!");
}

// Stopping cycles is not enough, because labels can also multiply without an endless loop. This
// test pins a bound on the work and on the length of the answer. The first table strains the
// number of lookups, the second the size of the text.
TEST(ZULCDResourceManager, LabelsThatMultiplyEachOtherGiveAShortAnswer)
{
    struct Case {
        const char* what;
        const char* table;
    };
    // In the second table no label refers back to an earlier one, so cycle detection never helps.
    // Five levels of eight references give 8 x 8 x 8 x 8 x 8 = 32768 copies of the ten digits, or
    // 327680 characters if all were expanded.
    const Case cases[] = {
        // Every label names every other one: without a limit the lookups grow as seven to the eighth power.
        {"labels naming each other",
            "[Main]\n"
            "BTN_Back=%NEXT%%PRODUCT%%product%%WIFI%%RECOMMENDED%%PRINT%\n"
            "BTN_Next=%BACK%%PRODUCT%%product%%WIFI%%RECOMMENDED%%PRINT%\n"
            "LBL_Printer=%BACK%%NEXT%%product%%WIFI%%RECOMMENDED%%PRINT%\n"
            "LBL_Printer_L=%BACK%%NEXT%%PRODUCT%%WIFI%%RECOMMENDED%%PRINT%\n"
            "LBL_Wifi=%BACK%%NEXT%%PRODUCT%%product%%RECOMMENDED%%PRINT%\n"
            "LBL_Recommended=%BACK%%NEXT%%PRODUCT%%product%%WIFI%%PRINT%\n"
            "Text=%BACK%%NEXT%%PRODUCT%%product%%WIFI%%RECOMMENDED%%PRINT%\n"
            "[TestPrint]\n"
            "BTN_Print=%BACK%%NEXT%%PRODUCT%%product%%WIFI%%RECOMMENDED%\n"},
        // Each level repeats the next eight times: without a limit the text grows as eight to the fifth power.
        {"labels repeating the next",
            "[Main]\n"
            "Text=%product%%product%%product%%product%%product%%product%%product%%product%\n"
            "LBL_Printer_L=%WIFI%%WIFI%%WIFI%%WIFI%%WIFI%%WIFI%%WIFI%%WIFI%\n"
            "LBL_Wifi=%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%%RECOMMENDED%\n"
            "LBL_Recommended=%NEXT%%NEXT%%NEXT%%NEXT%%NEXT%%NEXT%%NEXT%%NEXT%\n"
            "BTN_Next=%BACK%%BACK%%BACK%%BACK%%BACK%%BACK%%BACK%%BACK%\n"
            "BTN_Back=0123456789\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder root("multiply");
        shelltest::copySampleMedium(root.path());
        shelltest::writeFile(root.path() / "_cdres/_style/Language/string.ENG", shelltest::utf16(c.table));
        auto manager = ZULCDResourceManager::initWithRootPath(root.path(), "EN");
        ASSERT_TRUE(manager);
        auto text = manager->localizedStringForKey("Text", "Main");
        // What the shortened text looks like is left open; it must only be non-empty and within
        // the limit. A change may therefore cut at another place, but may not answer with nothing.
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), ZULCDResourceManager::maximumExpandedLength);
    }
}

// Each case takes one requirement away from an otherwise whole copy, so a refusal can be traced to
// that requirement. Every case gets a new copy, because the removals would otherwise add up from
// one case to the next.
TEST(ZULCDResourceManager, ATreeWithoutARequiredFileIsRefused)
{
    struct Case {
        const char* name;
        std::vector<const char*> remove;
        bool hybrid;
    };
    // The string table and string.h go together because one of them can stand in for the other, as
    // German shows with only string.h. The hybrid case removes nothing: setting the flag makes
    // klsconf2.xml required, and the sample medium does not have it.
    const Case cases[] = {
        {"complete", {}, false},
        {"default.ini", {"_cdres/default.ini"}, false},
        {"model.ini", {"_model/model.ini"}, false},
        {"softwareInfo.ini", {"_cdres/softwareInfo.ini"}, false},
        {"LanguageInfo.ini", {"_cdres/_style/LanguageInfo.ini"}, false},
        {"string table and string.h", {"_cdres/_style/Language/string.ENG", "_cdres/_style/Language/string.h"}, false},
        {"style_m.ini", {"_cdres/_style/style_m.ini"}, false},
        {"splash", {"_cdres/_icon/_splash.png"}, false},
        {"klsconf.xml of a network model", {"_model/klsconf.xml"}, false},
        {"klsconf2.xml of a hybrid model", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root("required");
        shelltest::copySampleMedium(root.path());
        for (const char* path : c.remove)
            fs::remove(root.path() / path);
        // The flag is changed in the text of default.ini before the manager is created, since the
        // check for the second file happens during creation.
        if (c.hybrid)
            shelltest::editFile(root.path() / "_cdres/default.ini", "FLG_HybridWAC=0", "FLG_HybridWAC=1");
        // The expected result hangs on the case name, so renaming "complete" would turn its
        // expectation round. That case also shows that an unchanged copy loads; without it, a
        // faulty copy would let all the refusals pass for the wrong reason.
        bool complete = std::string_view(c.name) == "complete";
        EXPECT_EQ(ZULCDResourceManager::initWithRootPath(root.path(), "EN") != nullptr, complete);
    }
}

// A file the first pages read that is damaged (bytes its encoding cannot hold, or no XML) is refused as a
// missing one is: the medium cannot be read, rather than read as empty.
TEST(ZULCDResourceManager, ATreeWithADamagedFileIsRefused)
{
    // Bytes no text of any of the medium's encodings holds: a lone UTF-8 continuation byte and a lone
    // UTF-16 high surrogate after each encoding's byte-order mark, and control bytes an XML parser refuses.
    const std::string damaged("\xff\xfe\x00\xd8\x41\x00\x80\xc3\x28\x01\x02[Disc\x9f", 15);
    const char* const files[] = { "_cdres/default.ini", "_model/model.ini", "_cdres/softwareInfo.ini",
        "_cdres/_style/LanguageInfo.ini", "_cdres/_style/Language/string.ENG", "_cdres/_style/style_m.ini",
        "_model/klsconf.xml" };
    // One file is damaged per copy, so the refusal must come from the reading of that very file
    // and cannot be caused by another one.
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TemporaryFolder root("damaged");
        shelltest::copySampleMedium(root.path());
        shelltest::writeFile(root.path() / file, damaged);
        EXPECT_FALSE(ZULCDResourceManager::initWithRootPath(root.path(), "EN"));
    }
    TemporaryFolder root("damaged");
    shelltest::copySampleMedium(root.path());
    // Unlike the bytes above, this text decodes without trouble and begins as valid XML, but its
    // element is never closed. A parser that only looked at the opening tag would accept it.
    shelltest::writeFile(root.path() / "_model/klsconf.xml", "<DInfo mn=\"NV-Demo 300\">");
    EXPECT_FALSE(ZULCDResourceManager::initWithRootPath(root.path(), "EN")) << "a document cut short";
}

// The choice between the two configuration files is made on each call of pathForKLSConf, not when
// the manager is created. One manager therefore changes its answer as soon as the provider does.
TEST(ZULCDResourceManager, HybridModelsNeedAHardwareTypeAndUseTheSecondFileOnceFound)
{
    TemporaryFolder root("hybrid");
    shelltest::copySampleMedium(root.path());
    shelltest::editFile(root.path() / "_cdres/default.ini", "FLG_HybridWAC=0", "FLG_HybridWAC=1");
    // The second file must be in place before creation, because a hybrid tree without it is
    // refused. Its content is the smallest document that still parses.
    shelltest::writeFile(root.path() / "_model/klsconf2.xml", "<KLSConf/>");
    auto manager = ZULCDResourceManager::initWithRootPath(root.path(), "EN");
    ASSERT_TRUE(manager);

    bool found = false;
    // The provider belongs to the class, not to this manager, and it captures the local variable
    // by reference. Setting "found" below is thus seen by the next call without registering
    // anything again.
    ZULCDResourceManager::setWAC2FoundProvider([&] { return found; });
    EXPECT_EQ(manager->pathForKLSConf(), root.path() / "_model/klsconf.xml");
    found = true;
    EXPECT_EQ(manager->pathForKLSConf(), root.path() / "_model/klsconf2.xml");
    // Taken out before the test returns. Otherwise the class would keep a function that refers to
    // a local variable which no longer exists, and later tests would call it.
    ZULCDResourceManager::setWAC2FoundProvider(nullptr);

    // The same tree without HardwareType.
    auto model = shelltest::utf16("[DiscInfo]\nDeviceID=Sample Inkjet 100\n[HardwareInfo]\nFLG_Wifi=1\n");
    // Only model.ini is replaced; the hybrid flag and klsconf2.xml from above remain in the copy.
    // The refusal that follows is then due to the missing HardwareType and not to a missing file.
    shelltest::writeFile(root.path() / "_model/model.ini", model);
    EXPECT_FALSE(ZULCDResourceManager::initWithRootPath(root.path(), "EN"));
}

// Paths are built from the language folder, and when that folder is not available the English
// setup guide takes its place. French has its own "_html" folder but no panel guide, so one
// manager shows both outcomes.
TEST(ZULCDResourceManager, PagePathsFallBackToTheSetupGuideInEnglish)
{
    auto fr = sample("FR");
    ASSERT_TRUE(fr);
    const fs::path root = shelltest::sampleMedium;
    EXPECT_EQ(fr->preferredHTMLPathForName("la.htm"), root / "_cdres/_html/FR/la.htm");
    EXPECT_EQ(fr->htmlPathForName("none.htm", "EN"), root / "_cdres/_html/EN/none.htm"); // the file is not checked
    EXPECT_EQ(fr->htmlPathForName("la.htm", "JA"), root / "Manual/SetupGuide/EN/la.htm");
    // The fallback leads to the setup guide, although an English panel guide exists, as the next
    // line shows by asking for "EN" directly. It is not a search through the languages of the same
    // folder.
    EXPECT_EQ(fr->preferredPanelGuidePathForName("WiFiPanel.htm"), root / "Manual/SetupGuide/EN/WiFiPanel.htm");
    EXPECT_EQ(fr->panelGuidePathForName("WiFiPanel.htm", "EN"), root / "Manual/PanelGuide/EN/WiFiPanel.htm");
    EXPECT_EQ(fr->preferredSetupGuidePathForName("USBGuide.htm"), root / "Manual/SetupGuide/EN/USBGuide.htm");
    EXPECT_EQ(fr->iconPathForName("USBGuide.png"), root / "_cdres/_icon/USBGuide.png");
    EXPECT_EQ(fr->icon2PathForName("USBGuide.png"), root / "_cdres/_icon2/USBGuide.png");
    EXPECT_EQ(fr->splashIconPath(), root / "_cdres/_icon/_splash.png");
    EXPECT_EQ(fr->pathForKLSConf(), root / "_model/klsconf.xml");

    TemporaryFolder copy("no-english-guide");
    shelltest::copySampleMedium(copy.path());
    // Removes the fallback target itself. The tree still loads, so this folder is not among the
    // required parts.
    fs::remove_all(copy.path() / "Manual/SetupGuide/EN");
    auto manager = ZULCDResourceManager::initWithRootPath(copy.path(), "EN");
    ASSERT_TRUE(manager);
    // English pages in "_html" are found without the guide. Japanese has no folder there and now
    // nothing to fall back to, so the answer is empty instead of a path that leads nowhere.
    EXPECT_EQ(manager->htmlPathForName("la.htm", "EN"), copy.path() / "_cdres/_html/EN/la.htm");
    EXPECT_FALSE(manager->htmlPathForName("la.htm", "JA"));
}

// A style number is first turned into a section name and then looked up in the style file. Numbers
// without a name of their own, such as 999, share "DEFAULT". A value that is not given becomes
// size 13, not bold, not underlined and without a colour.
TEST(ZULCDResourceManager, StylesBySectionWithTheirDefaults)
{
    auto manager = sample("EN");
    ASSERT_TRUE(manager);
    auto styles = manager->styleManager();
    struct Case {
        long style;
        const char* section;
        bool bold;
        bool underline;
        unsigned size;
        std::optional<std::uint32_t> rgb;
    };
    // No colour and black are different answers. Styles without a colour entry give std::nullopt,
    // so the control can keep its own colour, while style 107 has an entry that cannot be read and
    // gives 0x000000.
    const Case cases[] = {
        {0, "BUTTON_LABEL", false, false, 13, std::nullopt},
        {3, "AGREEMENT_CHECK_BOX", false, false, 13, std::nullopt}, // no section in the file
        {4, "SEQUENCE_CONTROL", true, false, 13, std::nullopt},
        {100, "DEFAULT", false, false, 13, std::nullopt},
        {101, "TITLE", true, false, 18, 0x1A4F8B},
        {104, "DESCRIPTION", false, false, 12, 0x333333},   // without "#"
        {105, "LINK", false, true, 13, 0x0000FF},           // quoted, with "#"
        {107, "BLINK", false, false, 13, 0x000000},         // not hexadecimal: black
        {999, "DEFAULT", false, false, 13, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(ZULStyleINIManager::convertSectionNameFromStyle(c.style), c.section);
        EXPECT_EQ(styles->isBoldForStyle(c.style), c.bold);
        EXPECT_EQ(styles->isUnderLineForStyle(c.style), c.underline);
        EXPECT_EQ(styles->fontSizeForStyle(c.style), c.size);
        auto color = styles->colorForStyle(c.style);
        // Has to be an ASSERT, since the comparison below dereferences the colour whenever the
        // case expects one.
        ASSERT_EQ(color.has_value(), c.rgb.has_value());
        if (c.rgb) {
            // Takes the packed value apart: 0x1A4F8B shifted by 16 gives 0x1A (26), shifted by 8
            // and masked gives 0x4F (79), and the lowest byte is 0x8B (139).
            EXPECT_EQ(*color, platform::ui::Color::rgb255(static_cast<int>(*c.rgb >> 16), static_cast<int>((*c.rgb >> 8) & 0xFF),
                                  static_cast<int>(*c.rgb & 0xFF)));
        }
    }
    EXPECT_EQ(ZULStyleINIManager::rgbFromColorText("#1A4F8B"), ZULStyleINIManager::rgbFromColorText("1a4f8b"));
    // Dereferenced without a check because the loop has already gone through style 101, and its
    // ASSERT would have ended the test if the colour were absent.
    auto title = *styles->colorForStyle(101);
    // Colour channels are fractions from 0 to 1, so 0x1A becomes 26 / 255, about 0.102. A text
    // colour has no alpha part and counts as opaque.
    EXPECT_DOUBLE_EQ(title.red, 0x1A / 255.0);
    EXPECT_DOUBLE_EQ(title.green, 0x4F / 255.0);
    EXPECT_DOUBLE_EQ(title.blue, 0x8B / 255.0);
    EXPECT_DOUBLE_EQ(title.alpha, 1.0);
}

// The lists come either from the medium or from the model's own file, and the two are never
// merged. A model that brings its own file must therefore list everything it wants to offer.
TEST(ZULCDResourceManager, SoftwareListsOfTheMediumOrWhollyOfTheModel)
{
    auto medium = sample("FR");
    ASSERT_TRUE(medium);
    auto lists = medium->softwareInfoManager();
    EXPECT_EQ(lists->essentialSoftwareNames(), (std::vector<std::string> { "PrinterDriver", "ScannerDriver" }));
    EXPECT_EQ(lists->individualSoftwareNames(), (std::vector<std::string> { "Manual", "Updater" }));
    EXPECT_EQ(lists->onlyLocalSoftwareNames(), (std::vector<std::string> { "Manual" }));
    EXPECT_EQ(lists->directoryPathForSectionName("Manual"), shelltest::sampleMedium / "Manual/FR");
    // An unknown section gives no path at all, not the path of some default folder.
    EXPECT_FALSE(lists->directoryPathForSectionName("NoSuchSoftware"));

    // The scanner model's own file replaces the medium's, also where it lacks a section.
    auto scanner = ZULCDResourceManager::initWithRootPath(shelltest::sampleMedium / "ScannerMedium", "JA");
    ASSERT_TRUE(scanner);
    auto own = scanner->softwareInfoManager();
    EXPECT_EQ(own->essentialSoftwareNames(), (std::vector<std::string> { "ScannerDriver" }));
    // The medium's list names two individual programs. An empty list here proves that a section
    // missing from the model's file is not filled in from the medium's.
    EXPECT_TRUE(own->individualSoftwareNames().empty());
    // The manager was created for "JA", but the folder ends in "EN": software folders follow the
    // preferred language, not the requested one.
    EXPECT_EQ(own->directoryPathForSectionName("ScannerDriver"), shelltest::sampleMedium / "ScannerMedium/Apps/ScannerDriver/EN");
}

// These tests go through sharedManager, which keeps its result, and through settings that hold for
// the whole process. The fixture puts back the log path, the mode provider, the shared instance
// and the main bundle, so that the order of the tests does not matter.
class ZULCDResourceManagerSharedTest : public testing::Test {
protected:
    // The manager logs what it chose; the lines go to a folder of the test, not the user's log.
    void SetUp() override { QBLog::sharedObject()->setLogFilePath(m_logs.path() / "Torvane.log"); }
    void TearDown() override
    {
        // The log must point elsewhere before m_logs is destroyed with the fixture, which happens
        // after TearDown. Later log lines would otherwise go to a folder of a finished test.
        QBLog::sharedObject()->setLogFilePath(shelltest::testLogPath());
        ZULCDResourceManager::setHalvernModeProvider(nullptr);
        platform::testing::FreshShared<ZULCDResourceManager>::end();
        platform::Bundle::setMain(nullptr);
    }
    TemporaryFolder m_logs { "log" };
};

// The debug settings supply both the root and the language, so neither the application bundle nor
// its strings are prepared here.
TEST_F(ZULCDResourceManagerSharedTest, TestModeNamesRootAndLanguageAndTheChoiceIsLogged)
{
    platform::TestHook<QBDebugObject>::Scoped settings(std::make_shared<QBDebugObject>(platform::Value::dictionary(
        { { "CDPath", shelltest::sampleMedium.string() }, { "LanguageCode", "JA" } })));
    // Renewed after the settings are in place. The next call of sharedManager then creates the
    // manager from them, while an instance left by an earlier test would still carry its own root
    // and language.
    platform::testing::FreshShared<ZULCDResourceManager>::renew();

    auto manager = ZULCDResourceManager::sharedManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager, ZULCDResourceManager::sharedManager());
    EXPECT_EQ(manager->rootPath(), shelltest::sampleMedium.string());
    EXPECT_EQ(manager->languageCode(), "JA");
    EXPECT_EQ(manager->preferredLanguageCode(), "EN");

    std::ifstream in(m_logs.path() / "Torvane.log");
    std::stringstream text;
    text << in.rdbuf();
    // The searched text starts in front of "I:", so whatever else precedes it on the log line does
    // not matter. The line break at the end is needed: without it, "EN" would also be found in
    // "ENG".
    EXPECT_NE(text.str().find(" I:language code = JA\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" I:preferredLanguageCode = EN\n"), std::string::npos);
    EXPECT_NE(text.str().find(" I:preferredLanguageExtention = ENG\n"), std::string::npos);
}

// Empty debug settings mean that the root has to be found from the main bundle. The test lays out
// a small application and goes through three states: a medium beside it, no data folder inside it,
// and a data folder inside it.
TEST_F(ZULCDResourceManagerSharedTest, WithoutTestModeTheRootIsBesideOrInsideTheApplication)
{
    platform::TestHook<QBDebugObject>::Scoped settings(std::make_shared<QBDebugObject>(platform::Value()));
    TemporaryFolder folder("app");
    shelltest::copySampleMedium(folder.path());
    auto app = folder.path() / "Setup.app";
    fs::create_directories(app / "Contents/Resources");
    ASSERT_TRUE(platform::PropertyList::writeFile(platform::Value::dictionary({ { "CFBundleIdentifier", "test.setup" } }),
        app / "Contents/Info.plist"));
    // The system language is "en" while the string in en.lproj says "FR". The French result below
    // therefore shows that the language is read from the bundle's strings and not taken from the
    // system's choice.
    shelltest::writeFile(app / "Contents/Resources/en.lproj/Localizable.strings", "\"LanguageCode\" = \"FR\";\n");
    auto bundle = platform::Bundle::withPath(app);
    ASSERT_TRUE(bundle);
    platform::Bundle::setMain(bundle);
    platform::Bundle::setPreferredLanguages(std::vector<std::string> { "en" });

    platform::testing::FreshShared<ZULCDResourceManager>::renew();
    auto beside = ZULCDResourceManager::sharedManager();
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->rootPath(), folder.path().string());
    EXPECT_EQ(beside->preferredLanguageCode(), "FR");

    // In the external-caller mode the tree is the application's own "data" folder; here there is none,
    // and the shared manager stays unavailable for the run.
    ZULCDResourceManager::setHalvernModeProvider([] { return true; });
    platform::testing::FreshShared<ZULCDResourceManager>::renew();
    // The medium beside the application is still there, yet nothing is found: in this mode only
    // the inner folder counts.
    EXPECT_FALSE(ZULCDResourceManager::sharedManager());
    shelltest::copySampleMedium(app / "Contents/Resources/data");
    // The failed attempt is remembered. The data folder now exists, but the shared manager stays
    // null until the shared instance is renewed on the next line.
    EXPECT_FALSE(ZULCDResourceManager::sharedManager());
    platform::testing::FreshShared<ZULCDResourceManager>::renew();
    auto inside = ZULCDResourceManager::sharedManager();
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->rootPath(), (app / "Contents/Resources/data").string());
    // TearDown does not cover the preferred languages, so the test puts them back itself as its
    // last step.
    platform::Bundle::setPreferredLanguages(std::nullopt);
}

// The path is taken from the "SoftwarePaths" dictionary in the bundle's SoftwareInfo.plist. A
// missing bundle and an entry of the wrong type both lead to an empty answer, so callers need to
// handle only one kind of absence.
TEST(ZULSoftwareInfoManager, UpdaterPathFromTheBundlesSoftwareInfo)
{
    TemporaryFolder folder("software-info");
    auto app = folder.path() / "Setup.app";
    fs::create_directories(app / "Contents/Resources");
    ASSERT_TRUE(platform::PropertyList::writeFile(platform::Value::dictionary({ { "CFBundleIdentifier", "test.info" } }),
        app / "Contents/Info.plist"));
    ASSERT_TRUE(platform::PropertyList::writeFile(
        platform::Value::dictionary({ { "SoftwarePaths",
            platform::Value::dictionary({ { "Freshwick", "/Applications/Norvo Software/Freshwick.app" } }) } }),
        app / "Contents/Resources/SoftwareInfo.plist"));
    auto bundle = platform::Bundle::withPath(app);
    ASSERT_TRUE(bundle);
    ZULSoftwareInfoManager manager(ZULSoftwareInfoManager::readFromBundle(bundle.get()));
    EXPECT_EQ(manager.softwareUpdaterPath(), "/Applications/Norvo Software/Freshwick.app");

    ZULSoftwareInfoManager empty(ZULSoftwareInfoManager::readFromBundle(nullptr));
    EXPECT_FALSE(empty.softwareUpdaterPath());
    // A number stands where a path is expected. It must not be converted to the text "3", which
    // would look like a usable path.
    ZULSoftwareInfoManager wrongType(platform::Value::dictionary({ { "SoftwarePaths", platform::Value::dictionary({ { "Freshwick", 3 } }) } }));
    EXPECT_FALSE(wrongType.softwareUpdaterPath());
}

} // namespace
