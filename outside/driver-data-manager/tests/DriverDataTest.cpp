// Without a test's fixture the stand-in opens the driver data of the printer's model: the file in the
// model's machine bundle that the PPD handed over in message 1000 names, under the system root; when it
// cannot, it says on standard error what it looked for and where.
#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>
#include <platform/print/PpdFile.h>
#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::Value;

constexpr const char* kDataPath = "/Library/Printers/NORVO/Dropline2/Machine/Model.bundle/Contents/Resources/DriverData.plist";

constexpr const char* kData = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>MachineAttributes</key><dict><key>ModelName</key><string>Model</string></dict>
</dict></plist>
)";

std::string ppdText(const std::string& names)
{
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"MODEL.PPD\"\n*Manufacturer: \"NORVO\"\n*Product: \"(Model)\"\n"
           "*ModelName: \"Model\"\n*ShortNickName: \"Model\"\n*NickName: \"Model\"\n"
        + names
        + "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A6\n*PageSize A6: \"\"\n*CloseUI: *PageSize\n";
}

constexpr const char* kNames = "*NVIJDriverBasePath: \"/Library/Printers/NORVO/Dropline2\"\n"
                               "*NVIJMachineBundleName: \"Model.bundle\"\n";

class DriverDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NVIJDMStandIn_SetFixture(nullptr);
        ::unsetenv("NVIJ_DATAMANAGER_FIXTURE");
    }
    void TearDown() override { ::unsetenv("NVIJ_DATAMANAGER_FIXTURE"); }

    // Opens a context as the print dialog does for printer "Q" with the PPD `ppd` (none for null); the
    // model name the context answers, or "<failed>", and what the stand-in said on standard error.
    std::pair<std::string, std::string> open(const platform::Ref<platform::print::OpenPpd>& ppd)
    {
        NVIJDMInitializeBlock block {};
        ::testing::internal::CaptureStderr();
        const bool opened = initialize(ppd, block);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (!opened)
            return { "<failed>", said };
        auto key = Value::string("ModelName");
        NVIJDMAttributeBlock attribute {};
        attribute.header = block.header;
        attribute.header.size = sizeof attribute;
        attribute.key = key.object();
        std::string model = "<no attribute>";
        if (SendMessageToCoreDataManager(kNVIJDMGetMachineAttribute, &attribute, 0) == 0 && attribute.value) {
            model = Value::retained(static_cast<platform::Object*>(attribute.value)).toString();
            SendMessageToCoreDataManager(kNVIJDMGetMachineAttribute | kNVIJDMReleaseBit, &attribute, 0);
        }
        terminate(block);
        return { model, said };
    }
    // Message 1000 for printer "Q" with the PPD `ppd` (none for null), as the print dialog sends it.
    static bool initialize(const platform::Ref<platform::print::OpenPpd>& ppd, NVIJDMInitializeBlock& block)
    {
        static const auto printer = Value::string("Q");
        block = {};
        block.header.size = sizeof block;
        block.header.version = kNVIJDMBlockVersion;
        block.printerID = printer.object();
        block.ppd = ppd.get();
        return SendMessageToCoreDataManager(kNVIJDMInitialize, &block, 0) == 0;
    }
    static void terminate(const NVIJDMInitializeBlock& block)
    {
        NVIJDMHeaderBlock close {};
        close.header = block.header;
        close.header.size = sizeof close;
        SendMessageToCoreDataManager(kNVIJDMTerminate, &close, 0);
    }
    // The PPD of those lines, with `marked` marked over its defaults as the print dialog marks a queue's
    // saved options.
    platform::Ref<platform::print::OpenPpd> ppd(
        const std::string& names, const std::vector<std::pair<std::string, std::string>>& marked = {})
    {
        auto file = platform::print::PpdFile::open(m_folder.write("model.ppd", ppdText(names)).string());
        EXPECT_TRUE(file);
        if (!file)
            return nullptr;
        file->markOptions(marked);
        return platform::makeRef<platform::print::OpenPpd>(std::move(file));
    }

    platform::testing::TempFolder m_folder;
    platform::ScopedSystemRoot m_root { m_folder.path() / "root" };
};

TEST_F(DriverDataTest, OpensTheDriverDataInTheMachineBundleThePpdNames)
{
    m_folder.write(std::string("root") + kDataPath, kData);
    auto [model, said] = open(ppd(kNames));
    EXPECT_EQ(model, "Model");
    EXPECT_EQ(said, "");
}

TEST_F(DriverDataTest, SaysWhatItLookedForAndWhereWhenTheDataDoesNotOpen)
{
    struct Case {
        const char* name;
        const char* names; // null: no PPD handed over
        const char* data; // null: no file
        std::vector<std::string> said;
    };
    const std::string hostPath = (m_folder.path() / "root").string() + kDataPath;
    const Case cases[] = {
        { "no PPD", nullptr, kData, { "printer \"Q\"", "the print dialog handed over no PPD" } },
        { "a PPD without the names", "", kData, { "*NVIJDriverBasePath", "*NVIJMachineBundleName" } },
        { "no file", kNames, nullptr, { std::string("there is no ") + kDataPath, hostPath } },
        { "not a property list", kNames, "{", { std::string("cannot read ") + kDataPath } },
        { "no dictionary", kNames, "<plist version=\"1.0\"><array/></plist>", { "holds no dictionary" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.path() / "root");
        if (c.data)
            m_folder.write(std::string("root") + kDataPath, c.data);
        auto [model, said] = open(c.names ? ppd(c.names) : nullptr);
        EXPECT_EQ(model, "<failed>");
        for (const auto& part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << said;
    }
}

TEST_F(DriverDataTest, ATestsFixtureFileComesBeforeTheModelsData)
{
    m_folder.write(std::string("root") + kDataPath, kData);
    ::setenv("NVIJ_DATAMANAGER_FIXTURE", SUITE_SOURCE_DIR "/outside/driver-data-manager/tests/fixtures/C208.plist", 1);
    EXPECT_EQ(open(ppd(kNames)).first, "C208");
}

// The driver's defaults for a queue are its model's with the queue's PPD laid over them: each option of
// the PPD the model knows takes the PPD's choice in force where the driver allows it, and a linked option
// the PPD does not offer follows the PPD's choice of the options it links.
TEST_F(DriverDataTest, TheDefaultsAreTheQueuesWhereThePpdOffersAChoiceTheDriverAllows)
{
    auto fixture = Value::dictionary({
        { "Defaults",
            Value::dictionary({ { "NVIJ_Qual", "2" }, { "cupsPrintQuality", "Normal" }, { "NVIJ_REye", "0" },
                { "NVIJ_PSrc", "1" } }) },
        { "Ranges",
            Value::dictionary({ { "NVIJ_Qual", Value::array({ "1", "2", "3" }) },
                { "cupsPrintQuality", Value::array({ "Draft", "Normal", "High" }) } }) },
        { "Links",
            Value::dictionary({ { "NVIJ_Qual",
                Value::dictionary({ { "1", Value::dictionary({ { "cupsPrintQuality", "Draft" } }) },
                    { "2", Value::dictionary({ { "cupsPrintQuality", "Normal" } }) },
                    { "3", Value::dictionary({ { "cupsPrintQuality", "High" } }) } }) } }) },
    });
    NVIJDMStandIn_SetFixture(fixture.object());
    const auto options = [](const char* quality, const char* redEye) {
        return std::string("*OpenUI *cupsPrintQuality: PickOne\n*DefaultcupsPrintQuality: ") + quality
            + "\n*cupsPrintQuality Draft: \"\"\n*cupsPrintQuality Normal: \"\"\n*cupsPrintQuality High: \"\"\n"
              "*cupsPrintQuality Best: \"\"\n*CloseUI: *cupsPrintQuality\n*OpenUI *NVIJ_REye: "
              "PickOne\n*DefaultNVIJ_REye: "
            + redEye + "\n*NVIJ_REye 0: \"\"\n*NVIJ_REye 1: \"\"\n*CloseUI: *NVIJ_REye\n";
    };
    const struct {
        const char* what;
        std::string names;
        std::vector<std::pair<std::string, std::string>> marked;
        const char* quality;
        const char* printQuality;
        const char* redEye;
    } cases[] = {
        { "the model's own where the PPD offers none", "", {}, "2", "Normal", "0" },
        { "the PPD's defaults", options("High", "1"), {}, "3", "High", "1" },
        { "a saved option marked over them", options("High", "1"), { { "cupsPrintQuality", "Draft" } }, "1", "Draft",
            "1" },
        { "a choice the driver does not allow stays the model's", options("Best", "0"), {}, "2", "Normal", "0" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        auto file = ppd(entry.names, entry.marked);
        ASSERT_TRUE(file);
        NVIJDMInitializeBlock block {};
        ASSERT_TRUE(initialize(file, block));
        NVIJDMObjectBlock defaults {};
        defaults.header = block.header;
        defaults.header.size = sizeof defaults;
        ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMGetDefaultPrintingData, &defaults, 0), 0);
        const auto values = Value::retained(static_cast<platform::Object*>(defaults.object)).deepCopy();
        SendMessageToCoreDataManager(kNVIJDMGetDefaultPrintingData | kNVIJDMReleaseBit, &defaults, 0);
        terminate(block);
        EXPECT_EQ(values.get("NVIJ_Qual").toString(), entry.quality);
        EXPECT_EQ(values.get("cupsPrintQuality").toString(), entry.printQuality);
        EXPECT_EQ(values.get("NVIJ_REye").toString(), entry.redEye);
        EXPECT_EQ(values.get("NVIJ_PSrc").toString(), "1") << "an option the PPD does not offer keeps the model's";
    }
    NVIJDMStandIn_SetFixture(nullptr);
}

} // namespace
