// The SSID list of a GetWirelessLANInfo reply merged into a device record, against parsing the
// same document alone, for lists of 50, 500 and 5,000 members. The parse is measured in the same
// run and "ratio_vs_parse" is the merge's time (parse included) over it. Members past the
// converter's cap are parsed but not merged.
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>

#include <benchmark/benchmark.h>

#include "XmlParseBaseline.h"

#include <chrono>
#include <string>

namespace {

std::string listDocument(int members)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Data xmlns=\"" +
                       std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\"><List id=\"ijcp:SSIDList\">";
    for (int n = 1; n <= members; ++n)
        text += "<Group id=\"ijcp:SSIDInfo\" index=\"" + std::to_string(n) + "\"><d id=\"ijcp:WlanType\">" +
                std::to_string(n % 2) + "</d><d id=\"ijcp:SSID\">network-" + std::to_string(n * 7919 % 1000) +
                "</d><d id=\"ijcp:Channel\">" + std::to_string(1 + n % 13) + "</d><d id=\"ijcp:SecurityType\">" +
                std::to_string(n % 5) + "</d><d id=\"ijcp:SignalLevel\">" + std::to_string(n % 4) + "</d></Group>";
    return text + "</List></Data>";
}

void BM_SSIDListMerge(benchmark::State& state)
{
    std::string text = listDocument(static_cast<int>(state.range(0)));
    CKLHBKQOSVXMLConverter converter;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CKLMemoryStream stream;
        fillStream(stream, text);
        CKLHBKNIFInfo record;
        CKLVariant topology;
        topology.Set(static_cast<unsigned int>(4));
        record.SetPropertyValue("KLPC.00_0008.SupportTopology", topology);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        _KLECM_RESULT result = converter.CreatePropertyTree(stream, record, KLECM_CONNECT_USB_QOSV,
                                                           KLECM_COMMAND_GET_WIRELESS_LAN_INFO, QOSV_OPERATION_GET_DATA);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
    }
    double perMerge = total / static_cast<double>(state.iterations());
    double parse = parseSeconds(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ratio_vs_parse"] = parse > 0 ? perMerge / parse : 0;
}

} // namespace

BENCHMARK(BM_SSIDListMerge)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
