// One status poll of the dialog against the queue of a private scheduler whose command filter has posted a
// reply of three parts: the queue's state and its state reasons read over IPP, the three parts chosen,
// joined and decoded. The baseline is the bare IPP round trip of the same server: one Get-Printer-
// Attributes asking for the state reasons. The "ratio" counter is the poll's time over the round trip's.
#include "StatusQueueSupport.h"

#include <calderin/CDRXV2PrinterStatusReply.h>

#include <platform/core/Clock.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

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
    // A paper-setting field of 200 bytes makes the reply long enough for three parts.
    const std::string setting(400, 'a');
    calderin_test::StatusQueueRig rig(R"({"name": "NV-Wide 24", "kind": "network", "status": {"codes": [4], "paper": {"paperPath": [3, 0],
        "rollWidth": [8640], "media": [1, 20], "paperSetting": ")" + setting + R"("}}})",
        STATUS_SOURCE_DIR, STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
    if (!rig.ready()) {
        state.SkipWithError("no queue");
        return;
    }
    auto reply = platform::makeRef<CDRXV2PrinterStatusReply>();
    reply->onInitialize(rig.queue());
    // The request before the filter's stamp; then a bounded wait for the whole reply.
    auto clock = calderin_test::StatusQueueRig::makeDialogClock();
    platform::Clock::install(clock);
    reply->sendReplyPritnerStatusMessage();
    int parts = 0;
    rig.waitForReasons(
        [&](const std::vector<std::string>& reasons) {
            parts = calderin_test::StatusQueueRig::countOf(reasons, "com.norvo.status-reply.");
            return parts > 0;
        },
        true);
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
BENCHMARK(BM_PollOfAThreePartReply)->Unit(benchmark::kMillisecond);

} // namespace
