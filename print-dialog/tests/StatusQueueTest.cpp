// The printer's status through a real queue: a private scheduler whose queue runs the command filter
// before the simulated printer. The request goes out as a command job; once the filter has posted its
// entries, the poll on the virtual clock (started at the wall-clock time, so that the filter's stamps and
// the request's compare) decodes them; a printer that falls silent is reported offline.
#include "StatusReplyTestSupport.h"

#include "../../outside/printer-sim/tests/SimulatedPrinter.h"
#include "../../platform/print/tests/PrivateCupsServer.h"

#include <calderin/CDRXV2PrinterStatusReply.h>

#include <platform/core/Clock.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class StatusQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One time zone for the filter's stamps and the dialog's reading of them.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        char pattern[] = "/tmp/status-queue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        for (const char* sub : { "cups/filter", "cups/backend" })
            fs::create_directories(m_folder / sub);
        fs::create_symlink(STATUS_COMMAND_FILTER, m_folder / "cups/filter/command-filter");
        fs::create_symlink(STATUS_VEKP_BACKEND, m_folder / "cups/backend/vekp");
        writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "status": {"codes": [4],
            "paper": {"paperPath": [3, 0], "rollWidth": [8640], "media": [1, 20], "hardware": "48000000"}}})");
        m_printer = std::make_unique<SimulatedPrinter>(STATUS_PRINTER_SIM, m_folder / "printer.json");
        ASSERT_FALSE(m_printer->endpoint().empty());

        PrivateCupsServer::Options options;
        options.programs = m_folder / "cups";
        options.environment = { { "TZ", "UTC" }, { "VEKP_REPLY_TIMEOUT_MS", "1000" },
            { "LSAN_OPTIONS", std::string("suppressions=") + SUITE_SOURCE_DIR "/tests/support/lsan.supp" } };
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            options.environment.emplace_back("ASAN_OPTIONS", asan);
        m_server = std::make_unique<PrivateCupsServer>(options);
        ASSERT_TRUE(m_server->isReady());
        std::ifstream in(SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd");
        std::stringstream text;
        text << in.rdbuf();
        std::string ppd = text.str();
        ppd.insert(ppd.find("*cupsFilter:"), "*cupsFilter: \"application/vnd.cups-command 0 command-filter\"\n");
        ASSERT_TRUE(platform::File::writeAtomically(m_folder / "wide.ppd", ppd));
        ASSERT_TRUE(m_server->addDeviceQueue("Wide_24", "vekp://" + m_printer->endpoint(), (m_folder / "wide.ppd").string()));

        m_clock = std::make_shared<platform::VirtualClock>(std::chrono::system_clock::now());
        platform::Clock::install(m_clock);
        m_queue = platform::makeRef<CDRXV2PMPrinter>();
        ASSERT_EQ(m_queue->createPMPrinterWithPrinterID("Wide_24"), kDRXNoErr);
        ASSERT_TRUE(m_queue->isValid());
        ASSERT_EQ(m_reply->onInitialize(m_queue), kDRXNoErr);
    }
    void TearDown() override
    {
        platform::Clock::install(nullptr);
        m_server.reset();
        m_printer.reset();
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    void writeFixture(const std::string& text)
    {
        ASSERT_TRUE(platform::File::writeAtomically(m_folder / "printer.json", text));
    }
    // Waits (bounded, in real time) until the queue's reasons satisfy `done`.
    template <class Done> bool waitForReasons(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            platform::Value state;
            if (m_queue->copyState(state) == kDRXNoErr) {
                std::vector<std::string> reasons;
                for (const auto& reason : state.get("printer-state-reasons").asArray())
                    reasons.push_back(reason.toString());
                if (done(reasons))
                    return true;
            }
            m_printer->nextLine(20ms);
        }
        return false;
    }
    static bool has(const std::vector<std::string>& reasons, std::string_view text)
    {
        for (const auto& reason : reasons)
            if (reason.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path m_folder;
    std::unique_ptr<SimulatedPrinter> m_printer;
    std::unique_ptr<PrivateCupsServer> m_server;
    std::shared_ptr<platform::VirtualClock> m_clock;
    platform::Ref<CDRXV2PMPrinter> m_queue;
    platform::Ref<CDRXV2PrinterStatusReply> m_reply = platform::makeRef<CDRXV2PrinterStatusReply>();
};

TEST_F(StatusQueue, theRepliedPaperIsDecodedAndASilentPrinterIsOffline)
{
    ASSERT_EQ(m_reply->sendReplyPritnerStatusMessage(), 0);
    ASSERT_TRUE(waitForReasons([](const auto& reasons) { return has(reasons, "com.norvo.status-reply."); }));
    m_clock->advance(500ms);
    ASSERT_EQ(m_reply->sendGetPritnerStatusMessage(), 1);
    EXPECT_EQ(m_reply->getStatusReplyPaperPathM1(), 3);
    EXPECT_EQ(m_reply->getStatusReplyRollPaperWidthDot(), 8640);
    EXPECT_EQ(m_reply->getStatusReplyMediaTypeReply(), 1);
    EXPECT_EQ(m_reply->getStatusReplyMediaTypeID(), 20);
    EXPECT_EQ(m_reply->getStatusReplyHDDOption(), 0x40);

    writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "stall": ["status"]})");
    m_clock->advance(500ms);
    ASSERT_EQ(m_reply->sendReplyPritnerStatusMessage(), 0);
    ASSERT_TRUE(waitForReasons([](const auto& reasons) { return has(reasons, "offline-report"); }));
    m_clock->advance(500ms);
    EXPECT_EQ(m_reply->sendGetPritnerStatusMessage(), 4);
    EXPECT_EQ(m_reply->getStatusReplyRollPaperWidthDot(), 8640) << "the values of the last reply stay";
}

} // namespace
