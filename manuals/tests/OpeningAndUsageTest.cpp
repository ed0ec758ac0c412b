// Opening manuals from a generated tree and what the usage files then record.
#include "BooklampTestSupport.h"

#include <booklamp/AppletBase64Utility.h>
#include <booklamp/BLManualType.h>

#include <platform/core/Base64.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace booklamp_test {
namespace {

platform::Value readUsage(const std::filesystem::path& file)
{
    return AppletBase64Utility::decodeDictionaryFromFilePath(file.string());
}

void launch()
{
    CAppletLogManager::sharedManager()->countupLaunch();
}

mode_t modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class OpeningAndUsage : public ::testing::Test {
protected:
    OpeningAndUsage()
    {
        sandbox.addManual("M100", "opeg", "EN", "Model X 100");
        sandbox.addManual("M100", "useg", "EN", "Model X 100");
        sandbox.write("M100/useghtml/EN/MANUINFO.XML",
            BooklampSandbox::infoXML({"Model X 100", "M100", "useghtml", "EN", "index.htm", "", "", ""}));
        sandbox.addManual("M200", "netg", "EN", "Model Y 200");
        std::filesystem::create_directories(sandbox.summaryFile("Model X 100").parent_path());
        std::filesystem::create_directories(sandbox.summaryFile("Model Y 200").parent_path());
        CModelInfoManager::sharedManager()->setCurrentDriverNameAndDeviceID("M100");
    }

    BooklampSandbox sandbox;
};

TEST_F(OpeningAndUsage, FirstLaunchWritesBothFiles)
{
    launch();
    platform::Value data = readUsage(sandbox.dataFile("model_x_100"));
    EXPECT_EQ(data, platform::Value::dictionary({{"OtherLaunchCount", 1}, {"OpegExist", 1}, {"HtmgExist", 1},
                        {"UsegExist", 1}}));
    platform::Value summary = readUsage(sandbox.summaryFile("Model X 100"));
    EXPECT_EQ(summary, platform::Value::dictionary({{"LaunchCount", 1}, {"Version", "1.0.0.1"},
                           {"LogData", "1,1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0"}}));

    // One line of Base64 over an XML property list, no newline at the end.
    auto text = platform::File::read(sandbox.dataFile("model_x_100"), 1 << 20);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos);
    auto bytes = platform::Base64::decode(*text);
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()).starts_with("<?xml"));
}

TEST_F(OpeningAndUsage, OpeningAManualHandsItsFileToTheOpenerAndCountsIt)
{
    EXPECT_TRUE(UUtilityClass::OpenManual(0, "OpegCount"));
    EXPECT_TRUE(UUtilityClass::OpenManual(0, "OpegCount"));
    std::string pdf = platform::URL::fileURL(sandbox.manualRoot() / "M100/opeg/EN/manual.pdf").toString();
    EXPECT_EQ(sandbox.opener().opened(), (std::vector<std::string> {pdf, pdf}));
    EXPECT_EQ(readUsage(sandbox.dataFile("model_x_100")).get("OpegCount"), platform::Value(2));
    // No launch has been counted yet, so there is no summary to write.
    EXPECT_FALSE(std::filesystem::exists(sandbox.summaryFile("Model X 100")));
    launch();
    EXPECT_EQ(readUsage(sandbox.summaryFile("Model X 100")).get("LogData"),
        platform::Value("1,1,0,0,2,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST_F(OpeningAndUsage, IndexPastTheListOrAFailedOpenCountsNothing)
{
    EXPECT_FALSE(UUtilityClass::OpenManual(3, "OpegCount"));
    EXPECT_FALSE(UUtilityClass::OpenManual(-1, "OpegCount"));
    EXPECT_TRUE(sandbox.opener().requested().empty());
    EXPECT_TRUE(sandbox.alerts().empty());

    sandbox.opener().setAnswer([](const platform::URL&) { return false; });
    EXPECT_FALSE(UUtilityClass::OpenManual(0, "OpegCount"));
    EXPECT_EQ(sandbox.alerts(), std::vector<std::string> {"STR14-en"});
    EXPECT_FALSE(std::filesystem::exists(sandbox.dataFile("model_x_100")));
}

// A manual the desktop takes but finds no program for is a manual that cannot be opened: the person is
// told so, once the desktop has said it.
TEST_F(OpeningAndUsage, AManualNoProgramOpensShowsTheNoManualAlert)
{
    sandbox.opener().setFindsNoProgram(true);
    EXPECT_TRUE(UUtilityClass::OpenManual(0, "OpegCount"));
    EXPECT_TRUE(sandbox.alerts().empty()) << "the desktop answers later";
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(sandbox.alerts(), std::vector<std::string> {"STR14-en"});
}

TEST_F(OpeningAndUsage, HTMLSearch)
{
    auto model = CModelInfoManager::sharedManager();
    const std::string base = std::string(BooklampSettings::defaultSupportRedirectBase)
        + "/man_pubs/redirect5.php?model=model_x_100&type=useg&lang=en&filename=";
    model->setCurrentSearchWord("ink cartridge & head");
    UUtilityClass::OpenHTMLManual();
    model->setCurrentSearchWord("");
    UUtilityClass::OpenHTMLManual();
    EXPECT_EQ(sandbox.opener().opened(), (std::vector<std::string> {
        base + "result.htm&EXE=QUBVORT&W=ink+cartridge+%26+head", base + "index.htm&EXE=QUBVORT"}));
    EXPECT_EQ(readUsage(sandbox.dataFile("model_x_100")).get("HtmgCount"), platform::Value(2));

    // A failed search alerts and falls back to the manual itself.
    sandbox.opener().clear();
    sandbox.opener().setAnswer([](const platform::URL& url) { return url.toString().find("&W=") == std::string::npos; });
    model->setCurrentSearchWord("x");
    UUtilityClass::OpenHTMLManual();
    EXPECT_EQ(sandbox.alerts().size(), 1u);
    EXPECT_EQ(sandbox.opener().opened(), std::vector<std::string> {base + "index.htm&EXE=QUBVORT"});

    // A model without the HTML manual: nothing.
    sandbox.opener().clear();
    model->setCurrentDriverNameAndDeviceID("M200");
    UUtilityClass::OpenHTMLManual();
    EXPECT_TRUE(sandbox.opener().requested().empty());
}

TEST_F(OpeningAndUsage, CountersContinuePerDevice)
{
    auto model = CModelInfoManager::sharedManager();
    launch();
    UUtilityClass::OpenManual(0, "OpegCount");
    model->setCurrentDriverNameAndDeviceID("M200");
    launch();
    UUtilityClass::OpenManual(0, "NetgCount");
    model->setCurrentDriverNameAndDeviceID("M100");
    launch();

    EXPECT_EQ(readUsage(sandbox.dataFile("model_x_100")),
        platform::Value::dictionary({{"OtherLaunchCount", 2}, {"OpegCount", 1}, {"OpegExist", 1},
            {"HtmgExist", 1}, {"UsegExist", 1}}));
    EXPECT_EQ(readUsage(sandbox.dataFile("model_y_200")),
        platform::Value::dictionary({{"OtherLaunchCount", 1}, {"NetgCount", 1}, {"NetgExist", 1}}));
    EXPECT_EQ(readUsage(sandbox.summaryFile("Model Y 200")).get("LogData"),
        platform::Value("0,0,1,0,0,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST_F(OpeningAndUsage, UsageFolderIsTheUsersOwnAndFilesAreNotWorldWritable)
{
    launch();
    auto folder = sandbox.dataFile("model_x_100").parent_path();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(sandbox.dataFile("model_x_100")), 0600u);
    EXPECT_EQ(modeOf(sandbox.summaryFile("Model X 100")), 0644u);

    // A folder of ours that others could enter is closed before it is written to.
    chmod(folder.c_str(), 0777);
    launch();
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(OpeningAndUsage, SymbolicLinksInTheUsagePathsAreRefused)
{
    auto elsewhere = sandbox.root() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    auto folder = sandbox.dataFile("model_x_100").parent_path();
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::create_directory_symlink(elsewhere, folder);
    std::filesystem::remove(sandbox.summaryFile("Model X 100").parent_path());
    std::filesystem::create_directory_symlink(elsewhere, sandbox.summaryFile("Model X 100").parent_path());
    launch();
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0700);
    auto target = elsewhere / "target";
    std::filesystem::create_symlink(target, sandbox.dataFile("model_x_100"));
    launch();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(sandbox.dataFile("model_x_100")));
}

TEST_F(OpeningAndUsage, DeviceIDsAreEscapedInFileNames)
{
    const struct {
        std::string deviceID;
        std::optional<std::string> component;
    } cases[] = {
        {"Model X 100", "Model X 100"},
        {"A/../../etc", "A%2F..%2F..%2Fetc"},
        {"..", "%2E."},
        {".hidden", "%2Ehidden"},
        {"100%", "100%25"},
        {"", std::nullopt},
        {std::string(300, 'a'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceID);
        EXPECT_EQ(CAppletDataManager::pathComponentOfDeviceID(c.deviceID), c.component);
    }

    BooklampSandbox& box = sandbox;
    box.write("Bad/opeg/EN/MANUINFO.XML", BooklampSandbox::infoXML({"../../x", "Bad", "opeg", "EN", "m.pdf", "", "", ""}));
    box.write("Bad/opeg/EN/m.pdf");
    box.restart();
    CModelInfoManager::sharedManager()->setCurrentDriverNameAndDeviceID("Bad");
    std::filesystem::create_directories(box.summaryFile("%2E.%2F..%2Fx").parent_path());
    launch();
    EXPECT_TRUE(std::filesystem::exists(box.dataFile("%2E.%2F..%2Fx")));
    EXPECT_TRUE(std::filesystem::exists(box.summaryFile("%2E.%2F..%2Fx")));
}

TEST_F(OpeningAndUsage, NoBundleIdentifierOrDeviceMeansNoFiles)
{
    sandbox.installSettings("");
    launch();
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(platform::SystemRoot::resolve("/var/tmp")))
        made.push_back(entry.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string> {"zomitrel"});
    EXPECT_FALSE(std::filesystem::exists(sandbox.summaryFile("Model X 100")));
    EXPECT_FALSE(CAppletLogManager::ALM_AppletLogPath("Model X 100"));
    sandbox.installSettings();
    EXPECT_FALSE(CAppletLogManager::ALM_AppletLogPath(std::nullopt));
    EXPECT_FALSE(CAppletLogManager::ALM_AppletLogPath(""));
}

TEST_F(OpeningAndUsage, UnreadableDataFileStartsAfresh)
{
    std::filesystem::create_directories(sandbox.dataFile("model_x_100").parent_path());
    std::ofstream(sandbox.dataFile("model_x_100")) << "not base64 of a plist";
    CAppletLogManager::sharedManager()->countupLogKey("OpegCount");
    CAppletLogManager::sharedManager()->writeLogInformation();
    EXPECT_EQ(readUsage(sandbox.dataFile("model_x_100")), platform::Value::dictionary({{"OpegCount", 1}}));
}

TEST(OpeningAndUsageFromAStart, TheCurrentModelsManualOpensAndIsRecorded)
{
    BooklampSandbox sandbox;
    sandbox.addManual("P__10", "opeg", "EN", "P 10");
    sandbox.addManual("P__10", "netg", "EN", "P 10");
    sandbox.addManual("Q20", "useg", "EN", "Q 20");
    std::filesystem::create_directories(sandbox.summaryFile("P 10").parent_path());
    CModelInfoManager::setProductLaunchHistory("P__10");
    sandbox.restart();

    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "P__10");
    launch();
    platform::Value buttons = UUtilityClass::getManualButtonInfoArray();
    ASSERT_EQ(buttons.size(), 2u);
    const BLManualType* type = BLManualType::find(buttons.at(1).get("ManualButtonType").toString());
    ASSERT_TRUE(type);
    EXPECT_TRUE(UUtilityClass::OpenManual(1, std::string(type->countKey)));

    EXPECT_EQ(sandbox.opener().opened(),
        std::vector<std::string> {platform::URL::fileURL(sandbox.manualRoot() / "P__10/netg/EN/manual.pdf").toString()});
    EXPECT_EQ(readUsage(sandbox.dataFile("p_10")),
        platform::Value::dictionary({{"OtherLaunchCount", 1}, {"OpegExist", 1}, {"NetgExist", 1}, {"NetgCount", 1}}));
    EXPECT_EQ(readUsage(sandbox.summaryFile("P 10")).get("LogData"),
        platform::Value("1,0,1,0,0,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0"));
}

TEST(CAppletDataManager, CountingSaturatesAndTheLogStringReadsEveryType)
{
    const struct {
        platform::Value value;
        std::uint32_t increment;
        std::uint32_t result;
    } counts[] = {
        {platform::Value(), 1, 1},
        {platform::Value(41), 1, 42},
        {platform::Value(4294967294u), 1, 4294967295u},
        {platform::Value(4294967295u), 1, 4294967295u},
        {platform::Value(5), 4294967295u, 4294967295u},
    };
    for (const auto& c : counts)
        EXPECT_EQ(CAppletDataManager::ALDM_CountupNumber(c.value, c.increment), c.result);

    auto data = platform::Value::dictionary({{"OpegExist", "yes"}, {"UsegExist", 4294967295u},
        {"NetgExist", platform::Value::array()}, {"AdmgExist", 2.9}});
    EXPECT_EQ(CAppletDataManager::ALDM_LogDataFromDictionary(data), "yes,-1,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

} // namespace
} // namespace booklamp_test
