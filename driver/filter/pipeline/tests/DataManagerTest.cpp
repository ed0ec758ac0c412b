// Job data: the collation rule and page count of the finished print PDF, and the debug copies.
#include "PipelineTestSupport.h"

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTESpoolFileManager.h>
#include <driver/filter/pipeline/CTivraConvertManagerSystem.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCGDataProvider.h>

#include <platform/core/PropertyList.h>

using platform::Value;

namespace {

// A job whose print PDF has `pages` pages, on a model with the banner capability given.
class CollationJob : public pipeline_test::SpoolJob {
public:
    CollationJob(Value settings, Value options, int banner, int pages)
        : SpoolJob(pipeline_test::blankPdf(pages), std::move(settings), std::move(options))
    {
        // The collation rule reads the banner capability from this nested dictionary, so it must
        // be in place before changed() is called.
        Value info = Value::dictionary({{"GestaltInfo", Value::dictionary({{"BannerSpecAttribure", banner}})}});
        EXPECT_EQ(data().InitializeGestaltInfo(CCFDictionary(UPlatformRef::Borrow(info), 1)), kDriverNoErr);
        // Opened here because the rule also needs the page count of the finished PDF.
        EXPECT_EQ(openPrintPDF(), kDriverNoErr);
    }
    // Runs the collation rule and returns the dictionary it changed, not the typed view, which
    // keeps the values as delivered.
    Value changed()
    {
        EXPECT_EQ(data().ChangePrintSetting(&spool()), kDriverNoErr);
        return UPlatformRef::ValueOf(data().GetPrintSettingRef()->GetTypeRef());
    }
};

Value collationSettings(int copyMode, int copies, int autoCut)
{
    // Collate starts at 0, so a 1 in the result can only have been written by the rule.
    return pipeline_test::with(pipeline_test::portraitSettings(),
        {{"CopyMode", copyMode}, {"CopyNumber", copies}, {"AutoCut", autoCut}, {"Collate", 0}});
}

} // namespace

TEST(DataManagerTest, CollationRule)
{
    // Collate becomes 1 for copy modes 2 and 3 with several pages, if the banner value is 0, or is
    // 1 together with auto-cut. Banner 2, copy mode 1 or a single page each keep it 0. In the last
    // case the options' 4 copies outrank the CopyNumber of 1.
    struct Case {
        const char* name;
        int copyMode, copies, autoCut, banner, pages;
        Value options;
        int collate;
    } cases[] = {
        {"copy mode 2, banner 0", 2, 3, 0, 0, 2, Value::dictionary(), 1},
        {"banner 1 without auto-cut", 2, 3, 0, 1, 2, Value::dictionary(), 0},
        {"banner 1 with auto-cut", 3, 3, 1, 1, 2, Value::dictionary(), 1},
        {"banner 2 never", 2, 3, 1, 2, 2, Value::dictionary(), 0},
        {"copy mode 1 never", 1, 3, 0, 0, 2, Value::dictionary(), 0},
        {"single page never", 2, 3, 0, 0, 1, Value::dictionary(), 0},
        {"options' copies win", 2, 1, 0, 0, 2, Value::dictionary({{"com.apple.print.PrintSettings.PMCopies", 4}}), 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollationJob job(collationSettings(c.copyMode, c.copies, c.autoCut), c.options, c.banner, c.pages);
        Value changed = job.changed();
        EXPECT_EQ(changed.get("Collate").toInteger(), c.collate);
        // The page count is written in every case, also where Collate stays 0.
        EXPECT_EQ(changed.get("PageNumber").toInteger(), c.pages);
    }
}

TEST(DataManagerTest, TypedViewKeepsTheDeliveredSettings)
{
    // These are the inputs of the first collation case, for which the changed dictionary has
    // Collate 1.
    CollationJob job(collationSettings(2, 3, 0), Value::dictionary(), 0, 2);
    job.changed();
    // Starts at a value the settings do not contain, so a getter that left it untouched would fail
    // the comparison below.
    long collate = -1;
    EXPECT_EQ(job.data().GetPrintSettings()->GetSetting("Collate", &collate), kDriverNoErr);
    EXPECT_EQ(collate, 0);
    EXPECT_FALSE(job.data().GetPrintSettings()->HasSetting("PageNumber"));
}

TEST(DataManagerTest, DebugCopiesOnlyIntoAnExistingLogFolder)
{
    test_support::Sandbox sandbox;
    CollationJob job(collationSettings(1, 1, 0), Value::dictionary(), 0, 1);
    // The bytes are only copied to the log folder, so they need not form a complete PDF.
    std::string pdf = "%PDF-1.4 bytes";
    CCFData data;
    data.CreateData(pdf.data(), std::int32_t(pdf.size()));
    // Without the folder the call reports an error, and the next check shows that it does not
    // create the folder.
    EXPECT_NE(job.data().WriteDebugParam(&data), kDriverNoErr);
    EXPECT_FALSE(std::filesystem::exists(sandbox.host("/Library/Caches/Norvo/IJPrinter/TamskLog")));

    sandbox.makeFolder("/Library/Caches/Norvo/IJPrinter/TamskLog");
    std::filesystem::permissions(sandbox.host("/Library/Caches/Norvo/IJPrinter"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(sandbox.host("/Library/Caches/Norvo"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(sandbox.host("/Library/Caches/Norvo/IJPrinter/TamskLog"), std::filesystem::perms::owner_all);
    ASSERT_EQ(job.data().WriteDebugParam(&data), kDriverNoErr);
    std::string folder = "/Library/Caches/Norvo/IJPrinter/TamskLog";
    EXPECT_EQ(test_support::readFile(sandbox.host(folder + "/SpoolFile.pdf")), pdf);
    auto arguments = platform::PropertyList::readFile(sandbox.host(folder + "/DebugParameter.xml"));
    ASSERT_TRUE(arguments);
    // The seven are queue, job, user, title, copies, options and file, in the order CUPS passes
    // them.
    ASSERT_EQ(arguments->size(), 7u);
    EXPECT_EQ(arguments->at(0).asString(), "Model_7");
    // The file argument names the copy in the log folder, by its path as the filter sees it and
    // not by its place in the sandbox, so the parameters and the PDF belong together.
    EXPECT_EQ(arguments->at(6).asString(), folder + "/SpoolFile.pdf");
}

namespace {

// The convert manager's answers without the outside library.
class FixedConvertSystem : public CTivraConvertManagerSystem {
public:
    FixedConvertSystem(Value settings, Value options) : m_settings(std::move(settings)), m_options(std::move(options)) {}
    // Does nothing, so no framework is created and no bundle is bound.
    DriverStatus OnInitializeData(CPTEDataManager*, CPTESpoolFileManager*) override { return kDriverNoErr; }
    DriverStatus OnConvertData() override { return kDriverNoErr; }
    // Create gives the caller a reference of its own, as Detach does in the real class. A null
    // Value plays the part of a failed request.
    void const* GetCUPSPrintingDataRef() override { return m_settings.isNull() ? nullptr : UPlatformRef::Create(m_settings); }
    void const* GetCUPSOptionRef() override { return m_options.isNull() ? nullptr : UPlatformRef::Create(m_options); }
    DriverStatus GetCUPSPageHeader2(CCUPSPageHeader2* header) override
    {
        // An arbitrary width by which a test can tell that this header reached the job data.
        header->cupsWidth = 7;
        return kDriverNoErr;
    }

private:
    Value m_settings, m_options;
};

// Replaces only the creation of the convert system; the rest of the data manager runs as in a real
// job.
class FixedConvertDataManager : public CPTEDataManager {
public:
    FixedConvertDataManager(Value settings, Value options) : m_settings(std::move(settings)), m_options(std::move(options)) {}

protected:
    DriverStatus CreateConvertManagerSystem(std::unique_ptr<CTivraConvertManagerSystem>* system) override
    {
        *system = std::make_unique<FixedConvertSystem>(m_settings, m_options);
        return kDriverNoErr;
    }

private:
    Value m_settings, m_options;
};

// A job of six arguments with a one-page PDF. argv points into the string members, so a job must
// not be copied or moved, nor its strings changed, while the pointers are in use.
struct ConvertedJob {
    ConvertedJob(Value settings, Value options) : data(std::move(settings), std::move(options)), pdf(pipeline_test::blankPdf(1))
    {
        // The count passed below is 6: the closing null is not counted, and there is no file
        // argument.
        argv = {queue.data(), job.data(), user.data(), title.data(), copies.data(), optionText.data(), nullptr};
        EXPECT_EQ(data.InitializeJobArguments(6, argv.data(), envp), kDriverNoErr);
        EXPECT_EQ(provider.CreateWithData(pdf.data(), pdf.size()), kDriverNoErr);
        EXPECT_EQ(spool.GetSpoolFile()->Create(provider), kDriverNoErr);
    }
    std::string queue = "Model_7", job = "42", user = "user", title = "title", copies = "1", optionText;
    std::vector<char*> argv;
    char* envp[1] = {nullptr};
    FixedConvertDataManager data;
    // Declared before provider and spool, and so destroyed after them: the bytes outlast both
    // users.
    std::vector<std::uint8_t> pdf;
    CCGDataProvider provider;
    CPTESpoolFileManager spool;
};

} // namespace

TEST(DataManagerTest, ConvertManagerAnswersBecomeTheJobsSettingsWithTheCancelCommand)
{
    test_support::Sandbox sandbox;
    const std::string folder = "/Library/Caches/Norvo/IJPrinter/TamskLog";
    // The folder must exist before the settings are initialized, because the debug copy is written
    // during that step.
    sandbox.makeFolder(folder);
    for (const char* path : {"/Library/Caches/Norvo", "/Library/Caches/Norvo/IJPrinter", folder.c_str()})
        std::filesystem::permissions(sandbox.host(path), std::filesystem::perms::owner_all);
    // The options must not be a null Value, which would fail the job; what they contain does not
    // matter here.
    ConvertedJob job(pipeline_test::portraitSettings(), Value::dictionary({{"Option", "1"}}));
    const unsigned char command[] = {'J', 'H', 4, 0};
    // Set before InitializePrintSetting, which puts the command into the settings dictionary.
    ASSERT_EQ(job.data.SetJobCancelCommand(command, sizeof command), kDriverNoErr);
    ASSERT_EQ(job.data.InitializePrintSetting(&job.spool), kDriverNoErr);
    EXPECT_EQ(job.data.GetCUPSPageHeader2()->cupsWidth, 7u);
    Value settings = UPlatformRef::ValueOf(job.data.GetPrintSettingRef()->GetTypeRef());
    ASSERT_TRUE(settings.get("JHCommandParam").isData());
    // The command must arrive byte for byte, including its closing zero, so it is compared as data
    // and not as text.
    EXPECT_EQ(settings.get("JHCommandParam").asData(), std::vector<std::uint8_t>(command, command + sizeof command));
    // The typed view keeps the dictionary as delivered; the debug copy is of that one too.
    EXPECT_FALSE(job.data.GetPrintSettings()->HasSetting("JHCommandParam"));
    auto written = platform::PropertyList::readFile(sandbox.host(folder + "/PrintSetting.xml"));
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->get("CopyMode").isNumber());
    // The command is added after the copy is written, so the file shows what the convert manager
    // delivered.
    EXPECT_TRUE(written->get("JHCommandParam").isNull());
}

TEST(DataManagerTest, MissingDictionaryFromTheConvertManagerFailsTheJob)
{
    // The settings are present but the options are a null Value, so GetCUPSOptionRef returns null.
    // One missing dictionary is enough to fail the job.
    ConvertedJob job(pipeline_test::portraitSettings(), Value());
    EXPECT_EQ(job.data.InitializePrintSetting(&job.spool), kDriverMemFullErr);
}

TEST(DataManagerTest, PaperPathParameterOnlyForModelsWithTheRemotePaperPathCommand)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const std::string, Value>> entries;
        bool added;
    };
    // The attribute is tested for the bit of value 4: 5 is 4 + 1 and has it, 3 is 2 + 1 and does
    // not. For the LFP key its presence is enough, even with the value 0. Without a paper-path
    // index nothing is added, whatever the attribute says.
    const Case cases[] = {
        {"attribute bit 4", {{"Command_PaperPathIndex", 1}, {"RemoteCommandAttribute", 5}}, true},
        {"large-format key", {{"Command_PaperPathIndex", 1}, {"RemoteCommandAttributeLFP", 0}}, true},
        {"other attribute bits", {{"Command_PaperPathIndex", 1}, {"RemoteCommandAttribute", 3}}, false},
        {"no paper-path index", {{"RemoteCommandAttribute", 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertedJob job(pipeline_test::with(pipeline_test::portraitSettings(), c.entries), Value::dictionary({}));
        ASSERT_EQ(job.data.InitializePrintSetting(&job.spool), kDriverNoErr);
        Value settings = UPlatformRef::ValueOf(job.data.GetPrintSettingRef()->GetTypeRef());
        // Checked in both directions, so a parameter added for the wrong model fails as well.
        EXPECT_EQ(settings.get("PPCommandParam").isData(), c.added);
        if (c.added) {
            // Index 1 gives the bytes 01 FF. The extra parentheses keep the macro from splitting
            // the list at its comma.
            EXPECT_EQ(settings.get("PPCommandParam").asData(), (std::vector<std::uint8_t>{0x01, 0xFF}));
        }
    }
    // An index outside the paper-path table fails the job's settings.
    ConvertedJob job(pipeline_test::with(pipeline_test::portraitSettings(), {{"Command_PaperPathIndex", 21}, {"RemoteCommandAttribute", 4}}),
        Value::dictionary({}));
    // The attribute 4 asks for the parameter, so index 21 is looked up and its error is returned
    // instead of the parameter being left out.
    EXPECT_EQ(job.data.InitializePrintSetting(&job.spool), kDriverParamErr);
}

TEST(DataManagerTest, JobCancelCommandIsBuiltOnRequest)
{
    ConvertedJob job(pipeline_test::portraitSettings(), Value::dictionary({}));
    unsigned char* bytes = nullptr;
    std::uint32_t length = 0;
    // Nothing has been built or set yet, so the getter refuses instead of returning an empty
    // command.
    EXPECT_EQ(job.data.GetJobCancelCommand(&bytes, &length), kDriverParamErr);
    ASSERT_EQ(job.data.CreateJobCancelCommand(), kDriverNoErr);
    ASSERT_EQ(job.data.GetJobCancelCommand(&bytes, &length), kDriverNoErr);
    // Ensures that the fixed positions read below lie within the command.
    ASSERT_GE(length, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "JH");
    // The third byte holds the length without the first four bytes: 6 for a command of 10 bytes.
    EXPECT_EQ(bytes[2], length - 4);
    EXPECT_EQ(bytes[5], 0);
}
