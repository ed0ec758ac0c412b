// The printer-status road through a real queue, for the tests and the poll benchmark alike: a private
// scheduler in a folder of its own whose queue "Wide_24" runs the command filter before the simulated
// printer (through the vekp backend), the filter and the scheduler in UTC. The waits end on the queue's
// state reasons, bounded in real time.
#pragma once

#include <testing/SimulatedPrinter.h>
#include <testing/PrivateCupsServer.h>

#include <calderin/CDRXV2PMPrinter.h>

#include <platform/core/Clock.h>
#include <platform/core/File.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calderin_test {

class StatusQueueRig {
public:
    static constexpr const char* queueName = "Wide_24";

    // Starts the printer on `printerFixture` (the simulator's JSON) and the scheduler with the queue over
    // `ppdFile` (below the source folder; the classic model's by default); `ready()` tells whether all of
    // it came up.
    StatusQueueRig(const std::string& printerFixture, const char* sourceDir, const char* commandFilter,
        const char* vekpBackend, const char* ppdFile = "platform/print/tests/data/model7.ppd")
    {
        namespace fs = std::filesystem;
        // One time zone for the filter's stamps and the dialog's reading of them.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        char pattern[] = "/tmp/status-queue-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        m_folder = pattern;
        const auto shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(m_folder, shared);
        for (const char* sub : { "cups/filter", "cups/backend" })
            fs::create_directories(m_folder / sub);
        // The filter runs through a wrapper that a test can make hold the job (holdJobs), since the
        // scheduler shows "offline-report" only while the job runs.
        const std::string hold = "'" + holdPath().string() + "'";
        const std::string wrapper = "#!/bin/sh\n'" + std::string(commandFilter) + "' \"$@\" || exit $?\n[ -p " + hold
            + " ] && cat " + hold + " >/dev/null\nexit 0\n";
        const auto filter = m_folder / "cups/filter/command-filter";
        if (!platform::File::writeAtomically(filter, wrapper))
            return;
        fs::permissions(filter, shared);
        fs::create_symlink(vekpBackend, m_folder / "cups/backend/vekp");
        if (!writeFixture(printerFixture))
            return;
        m_printer = std::make_unique<SimulatedPrinter>((m_folder / "printer.json").string());
        if (m_printer->endpoint().empty())
            return;

        PrivateCupsServer::Options options;
        options.programs = m_folder / "cups";
        options.environment = { { "TZ", "UTC" }, { "VEKP_REPLY_TIMEOUT_MS", "1000" },
            { "LSAN_OPTIONS", std::string("suppressions=") + sourceDir + "/testing/lsan.supp" } };
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            options.environment.emplace_back("ASAN_OPTIONS", asan);
        m_server = std::make_unique<PrivateCupsServer>(options);
        if (!m_server->isReady())
            return;
        std::ifstream in(std::string(sourceDir) + "/" + ppdFile);
        std::stringstream text;
        text << in.rdbuf();
        std::string ppd = text.str();
        ppd.insert(ppd.find("*cupsFilter:"), "*cupsFilter: \"application/vnd.cups-command 0 command-filter\"\n");
        if (!platform::File::writeAtomically(m_folder / "wide.ppd", ppd))
            return;
        if (!m_server->addDeviceQueue(queueName, "vekp://" + m_printer->endpoint(), (m_folder / "wide.ppd").string()))
            return;
        m_queue = platform::makeRef<CDRXV2PMPrinter>();
        m_ready = m_queue->createPMPrinterWithPrinterID(queueName) == kDRXNoErr && m_queue->isValid();
    }
    ~StatusQueueRig()
    {
        m_server.reset();
        m_printer.reset();
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    StatusQueueRig(const StatusQueueRig&) = delete;
    StatusQueueRig& operator=(const StatusQueueRig&) = delete;

    // The dialog's clock over this queue. The filter stamps its replies in whole seconds of the machine's
    // time, and the dialog takes a reply only when its stamp does not fall before the request's time on the
    // dialog's clock; so that clock starts a minute behind the machine's, more than any test moves it, and
    // a reply never seems older than its request.
    static std::shared_ptr<platform::VirtualClock> makeDialogClock()
    {
        return std::make_shared<platform::VirtualClock>(std::chrono::system_clock::now() - std::chrono::minutes(1));
    }

    bool ready() const { return m_ready; }
    const std::filesystem::path& folder() const { return m_folder; }
    PrivateCupsServer& server() { return *m_server; }
    SimulatedPrinter& printer() { return *m_printer; }
    const platform::Ref<CDRXV2PMPrinter>& queue() const { return m_queue; }

    // The simulator reads its fixture anew at every request.
    bool writeFixture(const std::string& text)
    {
        return static_cast<bool>(platform::File::writeAtomically(m_folder / "printer.json", text));
    }

    // Waits until the queue's reasons satisfy `done`; with `jobsEnded`, only once no job is active.
    template <class Done> bool waitForReasons(Done done, bool jobsEnded = false)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            platform::Value state;
            cups_job_t* jobs = nullptr;
            const int active
                = jobsEnded ? cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueName, 0, CUPS_WHICHJOBS_ACTIVE) : 0;
            cupsFreeJobs(active, jobs);
            if (active == 0 && m_queue->copyState(state) == kDRXNoErr) {
                std::vector<std::string> reasons;
                for (const auto& reason : state.get("printer-state-reasons").asArray())
                    reasons.push_back(reason.toString());
                if (done(reasons))
                    return true;
            }
            m_printer->nextLine(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The filter posts a reply in several lines, and its job ends only after the scheduler has read them all.
    bool waitForReply()
    {
        return waitForReasons(
            [](const auto& reasons) { return countOf(reasons, "com.norvo.status-reply.") > 0; }, true);
    }
    // The scheduler takes "offline-report" away when the job ends (the queue is no USB one), so the silent
    // printer shows only while the filter's job runs: between holdJobs() and releaseJobs() every command job
    // stays after its filter has posted.
    bool waitForOffline()
    {
        return waitForReasons([](const auto& reasons) { return countOf(reasons, "offline-report") > 0; });
    }
    bool holdJobs() { return ::mkfifo(holdPath().c_str(), 0644) == 0; }
    // Lets the held job end; false when no job waited.
    bool releaseJobs()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        int writer = -1;
        // Opening the hold to write succeeds only once a job waits on it.
        while ((writer = ::open(holdPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO
            && std::chrono::steady_clock::now() < deadline)
            m_printer->nextLine(std::chrono::milliseconds(20));
        ::unlink(holdPath().c_str());
        if (writer < 0)
            return false;
        ::close(writer);
        return true;
    }
    // Prints one page of text from a print-panel host onto the queue, paused so that the job stays, and
    // reads the job's attributes back over IPP; none when the queue cannot be paused or the host refuses.
    template <class Host> std::map<std::string, std::string> printPage(Host& host)
    {
        const auto page = m_folder / "page.txt";
        if (!m_server->pause(queueName) || !platform::File::writeAtomically(page, "one page of text\n"))
            return {};
        auto printed = host.run("print " + page.string());
        if (!printed || !printed->starts_with("job "))
            return {};
        return PrivateCupsServer::jobAttributes(std::stoi(printed->substr(4)));
    }
    static int countOf(const std::vector<std::string>& reasons, std::string_view text)
    {
        int count = 0;
        for (const auto& reason : reasons)
            count += reason.find(text) != std::string::npos;
        return count;
    }

private:
    std::filesystem::path holdPath() const { return m_folder / "hold"; }

    std::filesystem::path m_folder;
    std::unique_ptr<SimulatedPrinter> m_printer;
    std::unique_ptr<PrivateCupsServer> m_server;
    platform::Ref<CDRXV2PMPrinter> m_queue;
    bool m_ready = false;
};

} // namespace calderin_test
