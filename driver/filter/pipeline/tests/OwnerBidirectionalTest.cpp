// The owner over a two-way connection: status, wake-up, BRS data and the pre-print check in their order,
// with the stand-in libraries of the driver folder and a recording I/O manager.
#include "FilterSandbox.h"

#include <driver/filter/pipeline/CPDFToECL.h>
#include <driver/filter/device/CPTEIOManager.h>

#include <driver/utility/CCFString.h>

#include <platform/core/Clock.h>

#include <cstdlib>
#include <cstring>

using platform::Value;

namespace {

// The test shares one Recorder with the owner and its I/O manager through a raw pointer, so it
// must outlive both. The test declares it before the owner for that reason.
struct Recorder {
    // One list for both kinds of call: 0 for a status reading, otherwise the request number given
    // to PrinterControl. Keeping them together is what lets the test check their relative order.
    std::vector<std::uint32_t> requests;
    bool preCheckSawSettingsAndStatus = false;
    bool wakeUpSawStatus = false;
    std::string stream;
};

class TwoWayIOManager : public CPTEIOManager {
public:
    explicit TwoWayIOManager(Recorder* recorder) : m_recorder(recorder) {}
    bool IsBiDConnection() const override { return true; }
    // The marker byte 0x42 is handed out only for a fresh reading. A later request that finds it
    // in its buffer therefore proves that a fresh status was taken first and passed on.
    DriverStatus Status(unsigned char* status, bool fresh) override
    {
        m_recorder->requests.push_back(0);
        status[0] = fresh ? 0x42 : 0;
        return kDriverNoErr;
    }
    DriverStatus PrinterControl(std::uint32_t request, void* block) override
    {
        m_recorder->requests.push_back(request);
        // The block is read as an array of pointer-sized words whose meaning depends on the
        // request. Some words hold addresses, others plain numbers.
        auto* words = static_cast<std::uintptr_t*>(block);
        // For request 3 the first word is the address of the status bytes.
        if (request == 3)
            m_recorder->wakeUpSawStatus = reinterpret_cast<unsigned char*>(words[0])[0] == 0x42;
        if (request == 2) {
            // The device ID and the model's BRS version come in; the data goes out.
            CCFString id(reinterpret_cast<void const*>(words[2]), 1);
            if (id.GetUTF8() != "Model 7" || words[4] != 2)
                return kDriverParamErr;
            // The buffer isn't freed here; its address leaves through the block. The three bytes
            // carry no terminator, so the size has to travel with them in the first word.
            auto* data = static_cast<unsigned char*>(std::malloc(3));
            std::memcpy(data, "BRS", 3);
            words[0] = 3;
            words[1] = reinterpret_cast<std::uintptr_t>(data);
        }
        if (request == 1) {
            // For request 1 the first word refers to the settings and the second is the address of
            // the status bytes. Both must be right for the flag to be set.
            Value settings = UPlatformRef::ValueOf(reinterpret_cast<void const*>(words[0]));
            m_recorder->preCheckSawSettingsAndStatus =
                settings.isDictionary() && reinterpret_cast<unsigned char*>(words[1])[0] == 0x42;
        }
        return kDriverNoErr;
    }
    DriverStatus Write(const void* bytes, std::uint32_t* length) override
    {
        // Appending keeps the output of successive writes in order as one stream. The length is
        // left as it came in, so each write counts as complete.
        m_recorder->stream.append(static_cast<const char*>(bytes), *length);
        return kDriverNoErr;
    }

private:
    Recorder* m_recorder;
};

class TwoWayOwner : public CPDFToECL {
public:
    explicit TwoWayOwner(Recorder* recorder) : m_recorder(recorder) {}
    using CPDFToECL::GetDataManager;

protected:
    CPTEIOManager* CreateIOManager() override { return new TwoWayIOManager(m_recorder); }

private:
    Recorder* m_recorder;
};

class OwnerBidirectionalTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto& shared = pipeline_test::sharedFilterSandbox();
        // A model with deep-sleep mode.
        std::string info = test_support::readFile(pipeline_test::kData / "PrinterInfo.xml");
        // 45 is the length of the text being replaced, and the search needs exactly this spelling
        // with the value 0. If it isn't found, replace throws instead of leaving the model
        // unchanged.
        info.replace(info.find("<key>HardwareOption</key><integer>0</integer>"), 45, "<key>HardwareOption</key><integer>16</integer>");
        shared.sandbox().writeFile(pipeline_test::kBase + "/Machine/Model7.bundle/Contents/Resources/PrinterInfo.xml", info);
    }
};

} // namespace

TEST_F(OwnerBidirectionalTest, StatusWakeUpBRSAndPrePrintCheckInOrder)
{
    auto& sandbox = pipeline_test::sharedFilterSandbox();
    std::string pdf = sandbox.writePdf(pipeline_test::twoPages()).string();
    std::vector<std::string> arguments{"Model_7", "42", "user", "title", "1", "", pdf};
    // The pointers refer to the characters inside the strings, so the vector of strings must stay
    // alive and unchanged while argv is in use. The same holds for the environment below.
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = sandbox.environment();
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    // The printer-command stage runs in this process: it finds the queue's PPD and names its trace file
    // in the process's own environment, as under the scheduler.
    std::error_code ignored;
    // A trace left by an earlier job would spoil the exact comparison at the end.
    std::filesystem::remove(sandbox.tracePath(), ignored);
    ::setenv("PPD", (sandbox.root() / "queue.ppd").c_str(), 1);
    ::setenv("ZIDIRUZ_TRACE", sandbox.tracePath().c_str(), 1);
    Recorder recorder;
    TwoWayOwner owner(&recorder);
    // The count of 7 leaves out the closing null pointer.
    ASSERT_EQ(owner.OnInitialize(7, argv.data(), envp.data()), kDriverNoErr);
    EXPECT_EQ((recorder.requests), (std::vector<std::uint32_t>{0, 3, 2}));
    EXPECT_TRUE(recorder.wakeUpSawStatus);
    // The size is asserted first so that the comparison can't read past a shorter buffer.
    ASSERT_EQ(owner.GetDataManager()->GetBRSData()->GetSize(), 3u);
    EXPECT_EQ(std::memcmp(owner.GetDataManager()->GetBRSData()->GetBuffer(), "BRS", 3), 0);

    platform::ScopedVirtualClock clock;
    testing::internal::CaptureStderr();
    EXPECT_EQ(raster_test::runPumped(clock.clock(), [&] { return owner.PrintOut(); }), kDriverNoErr);
    testing::internal::GetCapturedStderr();
    // The printer-command library's job starts with a fresh status reading of its own.
    EXPECT_EQ((recorder.requests), (std::vector<std::uint32_t>{0, 3, 2, 1, 0}));
    EXPECT_TRUE(recorder.preCheckSawSettingsAndStatus);
    ::unsetenv("PPD");
    ::unsetenv("ZIDIRUZ_TRACE");
    // The first page has ink and the second has none, so swapped or repeated pages would show up
    // here.
    EXPECT_EQ(test_support::readFile(sandbox.tracePath()),
        "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nPAGE 2\nENDPAGE 2 rows=40 ink=0\nENDJOB\n");
    const pipeline_test::PrintedStream printed = pipeline_test::printedStream(recorder.stream, 40, 40);
    EXPECT_TRUE(printed.whole);
    EXPECT_EQ(printed.dotsPerSheet.size(), 2u);
}
