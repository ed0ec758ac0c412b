// One status poll of the dialog against the queue of a private scheduler whose command filter has posted a
// reply of three parts: the queue's state and its state reasons read over IPP, the three parts chosen,
// joined and decoded. The baseline is the bare IPP round trip of the same server: one Get-Printer-
// Attributes asking for the state reasons. The "ratio" counter is the poll's time over the round trip's.
#include "../../outside/printer-sim/tests/SimulatedPrinter.h"
#include "../../platform/print/tests/PrivateCupsServer.h"

#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2PrinterStatusReply.h>

#include <platform/core/Clock.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

double secondsOf(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PollOfAThreePartReply(benchmark::State& state)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    char pattern[] = "/tmp/status-poll-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no folder");
        return;
    }
    const fs::path folder = pattern;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : { "cups/filter", "cups/backend" })
        fs::create_directories(folder / sub);
    fs::create_symlink(STATUS_COMMAND_FILTER, folder / "cups/filter/command-filter");
    fs::create_symlink(STATUS_VEKP_BACKEND, folder / "cups/backend/vekp");
    // A paper-setting field of 200 bytes makes the reply long enough for three parts.
    const std::string setting(400, 'a');
    const bool written = platform::File::writeAtomically(folder / "printer.json",
        R"({"name": "NV-Wide 24", "kind": "network", "status": {"codes": [4], "paper": {"paperPath": [3, 0],
        "rollWidth": [8640], "media": [1, 20], "paperSetting": ")" + setting + R"("}}})")
                             .hasValue();
    {
        SimulatedPrinter printer(STATUS_PRINTER_SIM, folder / "printer.json");
        PrivateCupsServer::Options options;
        options.programs = folder / "cups";
        options.environment = { { "TZ", "UTC" } };
        PrivateCupsServer server(options);
        std::ifstream in(STATUS_SOURCE_DIR "/platform/print/tests/data/model7.ppd");
        std::stringstream text;
        text << in.rdbuf();
        std::string ppd = text.str();
        ppd.insert(ppd.find("*cupsFilter:"), "*cupsFilter: \"application/vnd.cups-command 0 command-filter\"\n");
        if (!written || !platform::File::writeAtomically(folder / "wide.ppd", ppd) || printer.endpoint().empty() || !server.isReady()
            || !server.addDeviceQueue("Wide_24", "vekp://" + printer.endpoint(), (folder / "wide.ppd").string())) {
            state.SkipWithError("no queue");
        } else {
            auto queue = platform::makeRef<CDRXV2PMPrinter>();
            queue->createPMPrinterWithPrinterID("Wide_24");
            auto reply = platform::makeRef<CDRXV2PrinterStatusReply>();
            reply->onInitialize(queue);
            // The request a second before the filter's stamp; then a bounded wait for the whole reply.
            auto clock = std::make_shared<platform::VirtualClock>(std::chrono::system_clock::now() - std::chrono::seconds(1));
            platform::Clock::install(clock);
            reply->sendReplyPritnerStatusMessage();
            int parts = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (std::chrono::steady_clock::now() < deadline) {
                cups_job_t* jobs = nullptr;
                const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Wide_24", 0, CUPS_WHICHJOBS_ACTIVE);
                cupsFreeJobs(active, jobs);
                platform::Value reasons;
                parts = 0;
                if (active == 0 && queue->copyState(reasons) == kDRXNoErr)
                    for (const auto& reason : reasons.get("printer-state-reasons").asArray())
                        parts += reason.toString().starts_with("com.norvo.status-reply.");
                if (parts > 0)
                    break;
                printer.nextLine(std::chrono::milliseconds(20));
            }
            const auto poll = [&] { benchmark::DoNotOptimize(reply->sendGetPritnerStatusMessage()); };
            const auto roundTrip = [&] {
                ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
                char uri[HTTP_MAX_URI];
                httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    "/printers/Wide_24");
                ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
                ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "printer-state-reasons");
                ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
            };
            if (parts != 3 || reply->sendGetPritnerStatusMessage() != 1) {
                state.SkipWithError("the queue holds no three-part reply");
            } else {
                for (auto _ : state)
                    poll();
                const double pollTime = secondsOf(poll, 50);
                const double baseTime = secondsOf(roundTrip, 50);
                state.counters["ratio"] = baseTime > 0 ? pollTime / baseTime : 0;
                state.counters["parts"] = parts;
            }
            platform::Clock::install(nullptr);
        }
    }
    std::error_code error;
    fs::remove_all(folder, error);
}
BENCHMARK(BM_PollOfAThreePartReply)->Unit(benchmark::kMillisecond);

} // namespace
