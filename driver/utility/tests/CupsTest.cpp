// Filter arguments, the option parser, PPD files, the supported-printer list and the filter data base.
#include <driver/utility/CCFString.h>
#include <driver/utility/CCString.h>
#include <driver/utility/CCUPSAPI.h>
#include <driver/utility/CCUPSFilterArgument.h>
#include <driver/utility/CCUPSOptionParser.h>
#include <driver/utility/CCUPSPageHeader2.h>
#include <driver/utility/CDataManager.h>
#include <driver/utility/CGestaltInfo.h>
#include <driver/utility/CPPDAttribute.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

#include <cups/cups.h>

namespace fs = std::filesystem;
using platform::Value;
using test_support::Sandbox;
using test_support::Str;

namespace {

const fs::path kData = fs::path(SUITE_SOURCE_DIR) / "driver/utility/tests/data";

Value parse(const char* text, void const* const* embedKeys = nullptr, std::int32_t count = 0, DriverStatus* status = nullptr)
{
    CCUPSOptionParser parser;
    parser.ParseCUPSOptions(text);
    CCUPSPrintingData data;
    DriverStatus result = parser.CreateCUPSPrintingData(embedKeys, count, &data);
    if (status)
        *status = result;
    else
        EXPECT_EQ(result, kDriverNoErr) << text;
    return UPlatformRef::ValueOf(data.GetTypeRef());
}

} // namespace

TEST(CCUPSFilterArgumentTest, IndexesAndEncodings)
{
    char* argv[] = {const_cast<char*>("Caf\x8E"), const_cast<char*>("123abc"), const_cast<char*>("user"),
        const_cast<char*>("title"), const_cast<char*>("1"), const_cast<char*>("media=A4"), const_cast<char*>("/tmp/job.pdf"),
        nullptr};
    CCUPSFilterArgument arguments;
    arguments.Attach(argv, 7);
    CCString file;
    EXPECT_EQ(arguments.GetAt(6, &file), kDriverNoErr);
    EXPECT_EQ(std::string(file), "/tmp/job.pdf");
    EXPECT_EQ(arguments.GetAt(7, &file), kDriverMemFullErr);
    EXPECT_EQ(arguments.GetAt(100, &file), kDriverMemFullErr);
    CCFString queue;
    ASSERT_EQ(arguments.GetPrinterID(&queue), kDriverNoErr);
    EXPECT_EQ(queue.GetUTF8(), "Caf\xC3\xA9") << "byte 8E read as Mac Roman";
    CCFString utf8;
    EXPECT_EQ(arguments.GetAt(0, &utf8), kDriverParamErr) << "GetAt reads UTF-8, which 8E alone is not";
    char* good[] = {const_cast<char*>("Caf\xC3\xA9"), nullptr};
    arguments.Attach(good, 1);
    ASSERT_EQ(arguments.GetAt(0, &utf8), kDriverNoErr);
    EXPECT_EQ(utf8.GetUTF8(), "Caf\xC3\xA9");
}

TEST(CCUPSOptionParserTest, TypedValues)
{
    struct Case {
        const char* options;
        Value expected;
    };
    const Case cases[] = {
        {"Copies..n.=3 Scale..n.=1.5 Borderless..b.=true Media=Plain",
            Value::dictionary({{"Copies", 3}, {"Scale", 1.5}, {"Borderless", true}, {"Media", "Plain"}})},
        {"Flag..b.=TRUE", Value::dictionary({{"Flag", false}})},
        {"Flag..b.=untrue", Value::dictionary({{"Flag", true}})},
        {"N..n.=abc", Value::dictionary({{"N", 0}})},
        {"List..a.0=x List..a.1=y List..a.2..n.=7", Value::dictionary({{"List", Value::array({"x", "y", 7})}})},
        {"List..a.0=x List..a.5=y", Value::dictionary({{"List", Value::array({"x", "y"})}})},
        {"A..a.0=x A..a.0=y", Value::dictionary({{"A", Value::array({"y"})}})},
        {"A..a.0=x Other=z", Value::dictionary({{"A", Value::array({"x"})}, {"Other", "z"}})},
        {"Grid..a.0..a.0=p Grid..a.1..a.0=q Grid..a.1..a.1=r",
            Value::dictionary({{"Grid", Value::array({Value::array({"p"}), Value::array({"q", "r"})})}})},
        {"Outer..d.Inner..n.=4", Value::dictionary({{"Inner", 4}})},
        {"B..a.3=late", Value::dictionary({{"B", Value::array({"late"})}})},
        {"", Value::dictionary()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(parse(c.options), c.expected) << parse(c.options).describe();
    }
}

TEST(CCUPSOptionParserTest, EmbedKeysAndMalformedNames)
{
    Str layout("Layout");
    void const* keys[] = {layout};
    EXPECT_EQ(parse("Layout..d.Rows..n.=2 Layout..d.Name=n Media=A4", keys, 1),
        Value::dictionary({{"Layout", Value::dictionary({{"Rows", 2}, {"Name", "n"}})}, {"Media", "A4"}}));
    DriverStatus status = 0;
    Value partial = parse("A=1 T..a.0..a.0..a.0=1", nullptr, 0, &status);
    EXPECT_EQ(status, kDriverParamErr);
    EXPECT_EQ(partial, Value::dictionary({{"A", "1"}})) << "what was set before stays";
    CCUPSOptionParser parser;
    parser.ParseCUPSOptions("name=\xC3\xA9t\xC3\xA9");
    CCFString name, value;
    ASSERT_EQ(parser.GetCUPSOptionAt(0, &name, &value), kDriverNoErr);
    EXPECT_EQ(value.GetUTF8(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(parser.GetCUPSOptionAt(1, &name, &value), kDriverMemFullErr);
}

TEST(CCUPSPageHeader2Test, SizeAndCopy)
{
    CCUPSPageHeader2 header;
    platform::print::RasterPageHeader source{};
    source.cupsWidth = 4960;
    source.cupsHeight = 7016;
    header.Attach(&source);
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(header.GetCUPSSize(&width, &height), kDriverNoErr);
    EXPECT_EQ(width, 4960u);
    EXPECT_EQ(height, 7016u);
    EXPECT_EQ(header.GetStringEncoding(), kTextEncodingUTF8);
}

namespace {

// A sandbox with the driver's supported-printer bundle for the fixture PPD's model, and the PPD as a
// queue's PPD named by $PPD.
class FilterJob {
public:
    FilterJob()
    {
        m_sandbox.writeFile("/Library/Printers/NORVO/Dropline2/SupportPrinters/Model 7 Rev2.data/Contents/Resources/SupportPrinter.xml",
            test_support::readFile(kData / "SupportPrinter.xml"));
        m_queuePpd = m_sandbox.root() / "queue.ppd";
        fs::copy_file(kData / "queue.ppd", m_queuePpd);
        m_ppdVariable = "PPD=" + m_queuePpd.string();
        m_tmpVariable = "TMPDIR=" + m_sandbox.root().string();
        m_env[0] = m_ppdVariable.data();
        m_env[1] = m_tmpVariable.data();
    }
    char** env() { return m_env; }
    const fs::path& queuePpd() const { return m_queuePpd; }
    const fs::path& root() const { return m_sandbox.root(); }

private:
    Sandbox m_sandbox;
    fs::path m_queuePpd;
    std::string m_ppdVariable, m_tmpVariable;
    char* m_env[3] = {nullptr, nullptr, nullptr};
};

} // namespace

TEST(CDataManagerTest, InitialisesFromArgumentsPpdAndModelData)
{
    FilterJob job;
    char* argv[] = {const_cast<char*>("Model7"), const_cast<char*>("123abc"), const_cast<char*>("user"),
        const_cast<char*>("title"), const_cast<char*>("1"), const_cast<char*>("Copies..n.=2 Media=Plain"), nullptr};
    CDataManager data;
    ASSERT_EQ(data.OnInitialize(6, argv, job.env()), kDriverNoErr);

    EXPECT_TRUE(fs::exists(job.queuePpd())) << "the queue's own PPD is never deleted";
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(job.root()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "the private copy is gone after opening";

    std::int32_t jobID = 0;
    EXPECT_EQ(data.GetJobID(&jobID), kDriverNoErr);
    EXPECT_EQ(jobID, 123);
    CCFString queue;
    EXPECT_EQ(data.GetQueueName(&queue), kDriverNoErr);
    EXPECT_EQ(queue.GetUTF8(), "Model7");
    CCFString model;
    ASSERT_EQ(data.GetPPDFile().GetDeviceID(&model), kDriverNoErr);
    EXPECT_EQ(model.GetUTF8(), "Model 7 Rev2");
    CPPDAttribute attribute;
    CCFString keyword, value;
    keyword.Create("APPrinterUtilityPath");
    ASSERT_EQ(data.FindAttribute(keyword, &attribute), kDriverNoErr);
    attribute.GetValue(&value);
    EXPECT_EQ(value.GetUTF8(), "/Library/Printers/NORVO/Dropline2/Utilities/Utility.app");
    keyword.Create("NoSuchAttribute");
    EXPECT_EQ(data.FindAttribute(keyword, &attribute), kDriverParamErr);

    std::uint32_t vek = 0;
    EXPECT_EQ(data.GetSupportPrinterList().GetVEKAttribute(&vek), kDriverNoErr);
    EXPECT_EQ(vek, 31u);
    EXPECT_EQ(UPlatformRef::ValueOf(data.GetCUPSOption().GetTypeRef()),
        Value::dictionary({{"Copies", 2}, {"Media", "Plain"}}));
}

TEST(CDataManagerTest, FailuresStopTheInitialisation)
{
    char* argv[] = {const_cast<char*>("Model7"), const_cast<char*>("1"), const_cast<char*>("u"), const_cast<char*>("t"),
        const_cast<char*>("1"), const_cast<char*>(""), nullptr};
    {
        FilterJob job;
        fs::remove_all(job.root() / "Library/Printers/NORVO/Dropline2/SupportPrinters");
        CDataManager data;
        EXPECT_EQ(data.OnInitialize(6, argv, job.env()), kDriverParamErr) << "no bundle for the model";
        EXPECT_TRUE(fs::exists(job.queuePpd()));
    }
    {
        FilterJob job;
        std::ofstream(job.queuePpd()) << "*PPD-Adobe: \"4.3\"\n*Product: \"(NORVO Model 7 (Rev2))\"\n";
        CDataManager data;
        EXPECT_EQ(data.OnInitialize(6, argv, job.env()), kDriverParamErr) << "no NVIJDriverBasePath";
    }
    {
        FilterJob job;
        std::ofstream(job.queuePpd()) << "garbage";
        CDataManager data;
        EXPECT_EQ(data.OnInitialize(6, argv, job.env()), kDriverMemFullErr) << "PPD not openable";
        EXPECT_TRUE(fs::exists(job.queuePpd()));
    }
    {
        test_support::TempDir dir;
        std::string socket = (dir.path() / "none.sock").string();
        cupsSetServer(socket.c_str());
        char* noPpd[] = {nullptr};
        CDataManager data;
        EXPECT_EQ(data.OnInitialize(6, argv, noPpd), kDriverMemFullErr) << "no PPD from anywhere";
        CCUPSAPI cups;
        CCString path;
        EXPECT_EQ(cups.CopyPrinterPPDFile("unknown", &path, noPpd), kDriverMemFullErr);
        cupsSetServer(nullptr);
    }
}

TEST(CCUPSAPITest, UnlinkDeletesOnlyCopies)
{
    FilterJob job;
    CCUPSAPI cups;
    EXPECT_EQ(cups.UnlinkPPDFile(job.queuePpd().c_str()), kDriverNoErr);
    EXPECT_TRUE(fs::exists(job.queuePpd()));
    CCString copy;
    ASSERT_EQ(cups.CopyPrinterPPDFile("q", &copy, job.env()), kDriverNoErr);
    EXPECT_TRUE(fs::exists(std::string(copy)));
    cups.UnlinkPPDFile(copy);
    EXPECT_FALSE(fs::exists(std::string(copy)));
}

TEST(CPPDFileTest, ModelNameRules)
{
    test_support::TempDir dir;
    struct Case {
        const char* product;
        const char* model;
    };
    const Case cases[] = {{"(NORVO Model 7 (Rev2))", "Model 7 Rev2"}, {"(Other Printer)", "Other Printer"}, {"(NORVO Model 7)", "Model 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        fs::path ppd = dir.path() / "p.ppd";
        std::ofstream(ppd) << "*PPD-Adobe: \"4.3\"\n*Product: \"" << c.product << "\"\n*ModelName: \"M\"\n";
        CPPDFile file;
        ASSERT_EQ(file.OpenPPD(ppd.c_str()), kDriverNoErr);
        CCFString model;
        ASSERT_EQ(file.GetDeviceID(&model), kDriverNoErr);
        EXPECT_EQ(model.GetUTF8(), c.model);
    }
}

TEST(CSupportPrinterListTest, VekAttributeForms)
{
    Sandbox sandbox;
    auto table = [&](const char* vek) {
        sandbox.writeFile("/base/SupportPrinters/M.data/Contents/Resources/SupportPrinter.xml",
            std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>NVVEKAttribute</key><string>") + vek
                + "</string><key>GestaltInfo</key><dict><key>Count</key><integer>4</integer><key>Name</key><string>x</string></dict></dict></plist>");
    };
    struct Case {
        const char* text;
        DriverStatus status;
        std::uint32_t value;
    };
    for (const Case& c : {Case{"1F", kDriverNoErr, 31}, Case{"0x10", kDriverParamErr, 99}}) {
        SCOPED_TRACE(c.text);
        table(c.text);
        CSupportPrinterList list;
        CCFString base, model;
        base.Create("/base");
        model.Create("M");
        ASSERT_EQ(list.OnInitialize(base, model), kDriverNoErr);
        std::uint32_t value = 99;
        EXPECT_EQ(list.GetVEKAttribute(&value), c.status);
        EXPECT_EQ(value, c.value);
        CGestaltInfo gestalt;
        ASSERT_EQ(gestalt.OnInitialize(&list.GetTable()), kDriverNoErr);
        std::int32_t count = 0;
        EXPECT_TRUE(gestalt.Gestalt("Count", &count));
        EXPECT_EQ(count, 4);
        EXPECT_FALSE(gestalt.Gestalt("Name", &count)) << "a string is not a number";
        EXPECT_FALSE(gestalt.Gestalt("Missing", &count));
    }
    CSupportPrinterList missing;
    CCFString base, model;
    base.Create("/base");
    model.Create("Nope");
    EXPECT_EQ(missing.OnInitialize(base, model), kDriverParamErr);

    // A model or base path from the PPD that leads out of the support folder is refused, even where the
    // bundle it would reach exists.
    table("1F");
    sandbox.writeFile("/elsewhere/SupportPrinters/M.data/Contents/Resources/SupportPrinter.xml",
        test_support::readFile(sandbox.host("/base/SupportPrinters/M.data/Contents/Resources/SupportPrinter.xml")));
    for (auto [basePath, modelName] : {std::pair{"/base", "../SupportPrinters/M"}, std::pair{"/base", ".."},
             std::pair{"/base/../elsewhere", "M"}}) {
        SCOPED_TRACE(std::string(basePath) + " " + modelName);
        CSupportPrinterList list;
        CCFString b, m;
        b.Create(basePath);
        m.Create(modelName);
        EXPECT_EQ(list.OnInitialize(b, m), kDriverParamErr);
    }
    CCFString elsewhere;
    elsewhere.Create("/elsewhere");
    CSupportPrinterList plain;
    model.Create("M");
    EXPECT_EQ(plain.OnInitialize(elsewhere, model), kDriverNoErr);
    CGestaltInfo gestalt;
    EXPECT_EQ(gestalt.OnInitialize(nullptr), kDriverMemFullErr);
}
