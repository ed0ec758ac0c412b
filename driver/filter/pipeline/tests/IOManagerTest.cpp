// The printer I/O manager over the test I/O-support framework and the status-monitor stand-in of the
// driver folder: the order of its calls on each road, its control requests, status and cancellation.
#include "FilterSandbox.h"

#include <driver/filter/device/CPTEIOManager.h>
#include <driver/filter/device/CVigiloManager.h>
#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>

#include <platform/core/Clock.h>

#include <driver/filter/device/CPrinterAnswerWait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dlfcn.h>

using namespace pipeline_test;

namespace {

// A record of calls kept by a loaded stand-in, read and cleared.
std::string takeLog(const std::string& systemPath, const char* function)
{
    void* handle = ::dlopen(sharedFilterSandbox().sandbox().host(systemPath).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return "(not loaded)";
    auto log = reinterpret_cast<const char* (*)(int)>(::dlsym(handle, function));
    // Copied into a string before the handle is closed, as the returned pointer refers to memory
    // of the library.
    std::string text = log ? log(1) : "(no log)";
    ::dlclose(handle);
    return text;
}
std::string qelLog() { return takeLog("/Library/Printers/NORVO/QELSupport/QELSupport.framework/Contents/MacOS/QELSupport.so", "TestQELSupportLog"); }
std::string monitorLog() { return takeLog(kBase + "/Libraries/Vigilo2.framework/Contents/MacOS/Vigilo2.so", "VigiloStandInLog"); }

// Environment variables for one test.
class ScopedEnv {
public:
    // Only the name pointers are kept, so names must outlive the object, as string literals do;
    // setenv copies the values. The destructor unsets each name and does not bring back a value
    // that was there before.
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> variables)
    {
        for (const auto& [name, value] : variables) {
            ::setenv(name, value.c_str(), 1);
            m_names.push_back(name);
        }
    }
    ~ScopedEnv()
    {
        for (const char* name : m_names)
            ::unsetenv(name);
    }

private:
    std::vector<const char*> m_names;
};

class IOManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto& shared = sharedFilterSandbox();
        // A model with deep-sleep mode, as the owner's two-way test has it.
        std::string info = test_support::readFile(kData / "PrinterInfo.xml");
        // 45 is the length of the whole searched entry, from "<key>" to "</integer>". Were the
        // entry missing from the test data, find would give npos and replace would throw, so the
        // set-up cannot go on silently with the unchanged model.
        info.replace(info.find("<key>HardwareOption</key><integer>0</integer>"), 45, "<key>HardwareOption</key><integer>16</integer>");
        shared.sandbox().writeFile(kBase + "/Machine/Model7.bundle/Contents/Resources/PrinterInfo.xml", info);
        m_output = (shared.root() / "io-output").string();
        std::filesystem::remove(m_output);
        qelLog();
        monitorLog();
    }

    // The job's data for the queue "Model_7", job 42, with the CUPS options text.
    std::unique_ptr<CPTEDataManager> jobData(const std::string& options = "", const std::string& ppdLines = "")
    {
        auto& shared = sharedFilterSandbox();
        const fs::path ppd = shared.root() / "queue-variant.ppd";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the data manager below opens the PPD.
        std::ofstream(ppd, std::ios::binary) << test_support::readFile(kData / "queue.ppd") << ppdLines;
        // The strings and the pointer arrays are members, so the pointers given to the data
        // manager stay valid after this method returns, until the next call of jobData in the same
        // test replaces them.
        m_arguments = {"Model_7", "42", "user", "title", "1", options};
        m_argv.clear();
        for (auto& a : m_arguments)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        m_variables = shared.environment();
        // The entry is exchanged before the pointers are collected below, because assigning to a
        // string may move its buffer.
        for (auto& v : m_variables)
            if (v.rfind("PPD=", 0) == 0)
                v = "PPD=" + ppd.string();
        m_envp.clear();
        for (auto& v : m_variables)
            m_envp.push_back(v.data());
        m_envp.push_back(nullptr);
        auto data = std::make_unique<CPTEDataManager>();
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that
        // returns a value. The count is six: the closing null pointer is not part of it.
        EXPECT_EQ(data->OnInitialize(std::uint32_t(m_arguments.size()), m_argv.data(), m_envp.data()), kDriverNoErr);
        EXPECT_EQ(data->InitializeMachineDataBundle(), kDriverNoErr);
        return data;
    }

    // A manager initialising on a thread of its own, on the virtual clock.
    struct InitialisingOnTheClock {
        // The worker starts in the constructor's body, when all members exist. The member order
        // matters: the virtual clock is in place before the thread starts and goes last, and the
        // data outlives the manager that was given a raw pointer to it.
        explicit InitialisingOnTheClock(IOManagerTest& test) : data(test.jobData())
        {
            worker = std::thread([this, &test] { status = io.OnInitialize(data.get(), nullptr, &test.m_cancel); });
        }
        // Must be called before the object goes away, as destroying a thread that was not joined
        // ends the process. The status is written by the worker, so it is read only after the
        // join.
        DriverStatus finish()
        {
            worker.join();
            return status;
        }
        platform::ScopedVirtualClock clock;
        std::unique_ptr<CPTEDataManager> data;
        CPTEIOManager io;
        DriverStatus status = kDriverParamErr;
        std::thread worker;
    };

    // Set up and opened on the direct road, the printer's state going to the proxy manager.
    void openOneWay(CPTEIOManager& io, CPTEDataManager& data)
    {
        // A fatal assertion in this helper leaves only the helper, not the test that called it.
        io.SetProxyManager(&m_proxy);
        ASSERT_EQ(io.OnInitialize(&data, nullptr, &m_cancel), kDriverNoErr);
        ASSERT_EQ(io.SetupInterface(&m_proxy, this), kDriverNoErr);
    }

    std::string m_output;
    CPTECancelManager m_cancel;
    CPTEProxyManager m_proxy;

private:
    std::vector<std::string> m_arguments, m_variables;
    std::vector<char*> m_argv, m_envp;
};

} // namespace

TEST_F(IOManagerTest, OneWayConnectionTakesTheDirectRoadAndWritesThroughThePlugIn)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}};
    auto data = jobData();
    {
        // The inner scope destroys the manager before the records are compared; the closing lines,
        // from "close" to "instance-release" and the monitor's "terminal", come from that.
        CPTEIOManager io;
        std::uint32_t length = 3;
        EXPECT_EQ(io.Write("abc", &length), kDriverParamErr);
        ASSERT_EQ(io.OnInitialize(data.get(), nullptr, &m_cancel), kDriverNoErr);
        ASSERT_EQ(io.SetupInterface(&m_proxy, this), kDriverNoErr);
        EXPECT_FALSE(io.IsBiDConnection());
        EXPECT_EQ(io.PrinterControl(1, nullptr), kDriverParamErr);
        length = 5;
        EXPECT_EQ(io.Write("hello", &length), kDriverNoErr);
        EXPECT_EQ(io.Cancel(), kDriverNoErr);
    }
    EXPECT_EQ(test_support::readFile(m_output), "hello");
    unsigned char* command = nullptr;
    std::uint32_t commandLength = 0;
    // The expected length in the record below is taken from the third byte of the data manager's
    // own cancel command, so the test holds no fixed size for it.
    ASSERT_EQ(data->GetJobCancelCommand(&command, &commandLength), kDriverNoErr);
    // Attribute "1F": the two-way and job-cancel requests are sent; the model sleeps deeply.
    EXPECT_EQ(qelLog(),
        "address Model_7\n"
        "query attribute=1F address=data:14\n"
        "instance Model_7\n"
        "setup kind=500 address=data:14 attribute=1F last=-1 context=set\n"
        "control 2\n"
        "control 1\n"
        "control 5 JH length=" + std::to_string(command[2]) + "\n"
        "control 9 Model 7\n"
        "open\n"
        "control 201 0\n"
        "cancel\n"
        "close\n"
        "undo-setup\n"
        "release\n"
        "instance-release\n");
    // The monitor is started and ended on the direct road too, but has no "io-setup" line: its
    // interface is used only for a two-way connection.
    EXPECT_EQ(monitorLog(), "initialize utility=0 model=Model 7 queue=Model_7 pid=set job=42 attribute=1 reserved=zero\nterminal\n");
}

TEST_F(IOManagerTest, BidiOptionZeroMakesTheConnectionOneWayWithoutAsking)
{
    // The address type 3 makes the connection two-way in the next test. Here the job option wins:
    // the type is 12 and the record holds no query.
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_TYPE", "3"}};
    auto data = jobData("NVIJ_Bidi_Com=0");
    CPTEIOManager io;
    ASSERT_EQ(io.OnInitialize(data.get(), nullptr, &m_cancel), kDriverNoErr);
    EXPECT_EQ(io.GetAddressType(), 12);
    EXPECT_EQ(qelLog().find("query"), std::string::npos);
}

TEST_F(IOManagerTest, TwoWayConnectionGoesThroughTheStatusMonitor)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_TYPE", "3"}};
    auto data = jobData();
    {
        CPTEIOManager io;
        ASSERT_EQ(io.OnInitialize(data.get(), nullptr, &m_cancel), kDriverNoErr);
        unsigned char status[256];
        // A filler that is neither zero nor the start of an answer, so an untouched buffer can be
        // told from a cleared one.
        std::memset(status, 0xEE, sizeof status);
        EXPECT_EQ(io.Status(status, true), kDriverNoErr);
        EXPECT_EQ(status[0], 0xEE); // not open yet: untouched
        ASSERT_EQ(io.SetupInterface(&m_proxy, this), kDriverNoErr);
        EXPECT_TRUE(io.IsBiDConnection());
        // With false the manager gives the status it holds, which is all zeros until one has been
        // read. With true it fetches a new one, and the later call with false must return the same
        // 256 bytes.
        EXPECT_EQ(io.Status(status, false), kDriverNoErr);
        EXPECT_EQ(std::vector<unsigned char>(status, status + 256), std::vector<unsigned char>(256, 0));
        ASSERT_EQ(io.Status(status, true), kDriverNoErr);
        EXPECT_EQ(std::memcmp(status, "@BDC ST2\r\n", 10), 0);
        unsigned char cached[256] = {};
        ASSERT_EQ(io.Status(cached, false), kDriverNoErr);
        EXPECT_EQ(std::memcmp(cached, status, 256), 0);
        EXPECT_EQ(io.PrinterControl(3, cached), kDriverNoErr);
    }
    // Taken once into a string, since reading clears the record and both searches need the same
    // text.
    std::string log = qelLog();
    EXPECT_NE(log.find("setup kind=1 address=data:14 attribute=1F callbacks=set\n"), std::string::npos) << log;
    EXPECT_NE(log.find("printer-control 3\n"), std::string::npos) << log;
    EXPECT_EQ(monitorLog(),
        "initialize utility=0 model=Model 7 queue=Model_7 pid=set job=42 attribute=1 reserved=zero\n"
        "io-setup record=zero\nio-release\nterminal\n");
}

TEST_F(IOManagerTest, MonitorWithoutTheInterfaceFailsAtTheOpen)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_TYPE", "3"}, {"VIGILO_NO_INTERFACE", "1"}};
    auto data = jobData();
    CPTEIOManager io;
    // Initialising still succeeds without the interface; the lack shows only when the connection
    // is set up, and a write after that is refused as on a manager that was never opened.
    ASSERT_EQ(io.OnInitialize(data.get(), nullptr, &m_cancel), kDriverNoErr);
    EXPECT_EQ(io.SetupInterface(&m_proxy, this), kDriverParamErr);
    std::uint32_t length = 1;
    EXPECT_EQ(io.Write("x", &length), kDriverParamErr);
}

TEST_F(IOManagerTest, FailingAddressQueryIsRepeatedUntilTheJobIsAborted)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_FAILURES", "-1"}};
    auto data = jobData();
    // Cancelled before the manager starts, so the query is made, fails, and is not repeated. This
    // test runs on the real clock and would otherwise sit through the pauses.
    m_cancel.CancelJob();
    CPTEIOManager io;
    ASSERT_EQ(io.OnInitialize(data.get(), nullptr, &m_cancel), kDriverNoErr);
    // Aborted: the set-up goes on as two-way.
    EXPECT_EQ(io.GetAddressType(), 0);
    EXPECT_NE(qelLog().find("query failed, callback -1\n"), std::string::npos);
}

TEST_F(IOManagerTest, FailingAddressQueryBacksOffOnTheClock)
{
    // Seven failures, then the query answers; every failure is counted in the framework's record.
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_FAILURES", "7"}};
    InitialisingOnTheClock job(*this);
    auto& clock = job.clock;
    std::string log;
    // Reading clears the framework's record, so each piece is added to the log and the count is
    // made over the whole text.
    auto failures = [&] {
        log += qelLog();
        std::size_t count = 0;
        for (std::size_t at = log.find("query failed"); at != std::string::npos; at = log.find("query failed", at + 1))
            ++count;
        return count;
    };
    // The pause doubles from 50 ms and stays at 1600 ms once it gets there. Seven failures need
    // seven pauses, 4750 ms of virtual time, and the eighth query is answered.
    const int pauses[] = {50, 100, 200, 400, 800, 1600, 1600};
    for (std::size_t i = 0; i < std::size(pauses); ++i) {
        SCOPED_TRACE(testing::Message() << "pause " << i + 1);
        // Returns once the worker is waiting on the clock, thus after its latest failure was
        // recorded. Without it the count could be read, or the time moved on, before the pause
        // began.
        clock->awaitWaiters(1);
        EXPECT_EQ(failures(), i + 1);
        // One millisecond short of the pause: the worker must still be waiting and the count
        // unchanged. The last millisecond then lets it go.
        clock->advance(std::chrono::milliseconds(pauses[i] - 1));
        clock->awaitWaiters(1);
        EXPECT_EQ(failures(), i + 1) << "asked again before the pause ended";
        clock->advance(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(job.finish(), kDriverNoErr);
    EXPECT_EQ(failures(), 7u);
    EXPECT_NE(log.find("query attribute=1F"), std::string::npos) << log;
    EXPECT_EQ(job.io.GetAddressType(), 12);
}

TEST_F(IOManagerTest, CancelDuringTheAddressQueryPauseEndsTheRetries)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_FAILURES", "-1"}};
    InitialisingOnTheClock job(*this);
    job.clock->awaitWaiters(1);
    m_cancel.CancelJob();
    // The cancellation arrives within the first pause; once that pause has run out the loop ends
    // without a second query, and initialising still reports success.
    job.clock->advance(CPTEIOManager::kAddressRetryFirstPause);
    EXPECT_EQ(job.finish(), kDriverNoErr);
    EXPECT_EQ(job.io.GetAddressType(), 0) << "goes on as two-way";
    std::string log = qelLog();
    EXPECT_EQ(log.find("query failed"), log.rfind("query failed")) << "asked once: " << log;
}

TEST_F(IOManagerTest, AnAddressQueryThatKeepsFailingGivesUpAfterTheWait)
{
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_ADDRESS_FAILURES", "-1"}, {CPrinterAnswerWait::kBoundVariable, "3000"}};
    InitialisingOnTheClock job(*this);
    // 50 + 100 + ... + 1600 ms: the seventh failure comes after the three seconds.
    for (int pause : {50, 100, 200, 400, 800, 1600}) {
        // After five pauses 1550 ms have passed, still under the bound of 3000, so a sixth is
        // begun. It ends at 3150 ms, and the failure that follows is the last. Unlike an aborted
        // job, this ends in an error.
        job.clock->awaitWaiters(1);
        job.clock->advance(std::chrono::milliseconds(pause));
    }
    EXPECT_NE(job.finish(), kDriverNoErr);
    EXPECT_EQ(job.io.GetPrinterFault(), CPTEIOManager::EPrinterFault::kNotAnswering);
    std::string log = qelLog();
    std::size_t failures = 0;
    for (std::size_t at = log.find("query failed"); at != std::string::npos; at = log.find("query failed", at + 1))
        ++failures;
    EXPECT_EQ(failures, 7u) << log;
}

TEST_F(IOManagerTest, AFailedWriteBeforeThePrinterTookDataIsTriedAgainWithTheStateShownOnce)
{
    // The plug-in reports the transfer error of the first write through the error callback, which shows
    // the general error and answers -1 at once; the write is made again on a connection opened afresh.
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_WRITE_ERROR", "1"}};
    auto data = jobData();
    CPTEIOManager io;
    openOneWay(io, *data);
    EXPECT_EQ(CPTEIOManager::VEKXErrorCallBackProc(&io, 0, nullptr), 0);
    // Drops the lines of the set-up, so that the comparison below sees only the failed write and
    // the new connection.
    qelLog();
    // Installed after the opening and before the writer starts, so the pause between the two
    // attempts is the only wait that this test has to move on.
    platform::ScopedVirtualClock clock;
    DriverStatus status = kDriverParamErr;
    testing::internal::CaptureStderr();
    std::thread writer([&] {
        std::uint32_t length = 1;
        status = io.Write("x", &length);
    });
    // The writer must be in its pause before the time moves; an advance made earlier would not
    // count towards it.
    clock->awaitWaiters(1);
    clock->advance(CPrinterAnswerWait::kFirstPause);
    writer.join();
    EXPECT_EQ(status, kDriverNoErr);
    // The printer's state, then a line that replaces it (its text is the main bundle's, whichever the
    // process has).
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string shown = "INFO:The printer cannot be reached. Check the printer and its connection.\n";
    EXPECT_EQ(err.substr(0, shown.size()), shown);
    EXPECT_EQ(err.substr(shown.size(), 5), "INFO:") << err;
    // Two lines in all: the state was shown once for the failure and replaced once after the
    // recovery.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(qelLog(), "error-callback answered -1\nclose\nopen\n");
    EXPECT_EQ(test_support::readFile(m_output), "x");
    EXPECT_TRUE(io.HasPrinterTakenData());
    EXPECT_EQ(io.GetPrinterFault(), CPTEIOManager::EPrinterFault::kNone);
}

TEST_F(IOManagerTest, AFailedWriteAfterThePrinterTookDataEndsTheWriteWithItsReason)
{
    // The second write fails, after the first has handed "x" to the printer. The write is then not
    // repeated, so there is no pause to wait for and no virtual clock is needed.
    ScopedEnv env{{"QEL_TEST_OUTPUT", m_output}, {"QEL_WRITE_ERROR", "2"}};
    auto data = jobData();
    CPTEIOManager io;
    openOneWay(io, *data);
    testing::internal::CaptureStderr();
    std::uint32_t length = 1;
    EXPECT_EQ(io.Write("x", &length), kDriverNoErr);
    EXPECT_EQ(io.Write("y", &length), kVEKIOErrorConnectionLost);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "INFO:The printer cannot be reached. Check the printer and its connection.\n");
    EXPECT_EQ(io.GetPrinterFault(), CPTEIOManager::EPrinterFault::kConnectionLost);
    // Only the first byte is in the output: the failed "y" was not sent again on a new connection.
    EXPECT_EQ(test_support::readFile(m_output), "x");
}

TEST_F(IOManagerTest, UtilityTypeFromThePPDsUtilityPath)
{
    const std::string utility = "/Library/Printers/NORVO/Dropline2/Utility/NVIJPrinterUtility2.app";
    // Only Model7 gets a bundle folder, and it lies inside the current utility. The cases with
    // another utility path depend on it: the bundle name "Model7" is found and gives 2, while
    // "Model9" is not and gives -1.
    sharedFilterSandbox().sandbox().makeFolder(utility + "/Bundles/Model7.bundle");
    struct Case {
        const char* name;
        std::string ppdLines;
        long type;
    };
    const Case cases[] = {
        {"no utility path", "", 0},
        {"current utility", "*APPrinterUtilityPath: \"" + utility + "\"\n", 2},
        {"older utility", "*APPrinterUtilityPath: \"/Library/Printers/NORVO/Dropline2/Utility/NVIJPrinterUtility.app\"\n", 1},
        {"other utility without bundle name", "*APPrinterUtilityPath: \"/Applications/Other.app\"\n", -1},
        {"other utility with its bundle", "*APPrinterUtilityPath: \"/Applications/Other.app\"\n*NVIJPrinterUtilityBundleName: \"Model7\"\n", 2},
        {"other utility with a missing bundle", "*APPrinterUtilityPath: \"/Applications/Other.app\"\n*NVIJPrinterUtilityBundleName: \"Model9\"\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = jobData("", c.ppdLines);
        CVigiloManager monitor;
        ASSERT_EQ(monitor.OnInitialize(data.get()), kDriverNoErr);
        // A value that no case expects, so a call that succeeds without setting the type is
        // noticed.
        long type = 99;
        ASSERT_EQ(monitor.GetUtilityType(&type), kDriverNoErr);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(IOManagerTest, MonitorThatNeverStartedIsNotTerminated)
{
    auto data = jobData();
    CVigiloManager monitor;
    ASSERT_EQ(monitor.OnInitialize(data.get()), kDriverNoErr);
    monitor.TerminalVigilo();
    monitor.IORelease(nullptr);
    EXPECT_EQ(monitorLog(), "");
    CCFString text;
    ASSERT_EQ(monitor.GetGeneralErrorMessage(&text), kDriverNoErr);
    EXPECT_EQ(text.GetUTF8(), "The printer cannot be reached. Check the printer and its connection.");
}
