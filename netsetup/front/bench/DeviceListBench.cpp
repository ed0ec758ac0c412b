// The device-list model with N printers: merging N probe reports into an empty list and building the
// assistant's "DeviceList" from it (what a search of a large network costs), and the "DeviceList" of a
// full list alone (what the 5 s list timer costs), against deep-copying the same N entry dictionaries,
// which building the list must do at least once. The ratios printed are time over copy time.
#include <netsetup/front/IKLWispelIF.h>
#include <netsetup/front/KLEasyNIFList.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include "CopyBaseline.h"

#include <testing/ThreadTime.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using platform::Value;

namespace {

class SilentWispel : public IKLWispelIF {
public:
    void messageFromWispel(const Value&) override {}
    int GetCurrentStepID() const override { return 0; }
    void SetCurrentStepID(int) override {}
    void setLastCode(int, const std::string&) override {}
    bool getLastCode(int&, std::string&) const override { return false; }
};

struct Printers {
    explicit Printers(int count)
    {
        for (int n = 0; n < count; ++n) {
            char mac[13];
            std::snprintf(mac, sizeof mac, "0011%08X", static_cast<unsigned>(n * 2654435761u));
            std::string address = "10." + std::to_string(n / 65536 % 256) + "." + std::to_string(n / 256 % 256) + "." +
                                  std::to_string(n % 256);
            auto record = std::make_unique<CKLHBKNIFInfo>();
            record->SetMACAddress(mac);
            record->SetLANConnected(true);
            record->SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
            record->SetPropertyString("IPAddress", address.c_str());
            record->SetPropertyString("KLPC.02_0000_01.ModelName", ("NV-" + std::to_string(n % 40)).c_str());
            infos.push_back(Value::dictionary(
                {{PROPKEY_NIFInfoObject, std::string(mac)}, {PROPKEY_MACAddress, std::string(mac)},
                 {PROPKEY_ConnectType, Value::integer(1)}, {PROPKEY_IsUnicast, Value::boolean(true)}}));
            records.push_back(std::move(record));
        }
    }
    void reportAll(KLEasyNIFList& list) const
    {
        for (std::size_t n = 0; n < records.size(); ++n)
            list.OnProbeWithNIFInfoProperty(records[n].get(), infos[n]);
    }
    std::vector<std::unique_ptr<CKLHBKNIFInfo>> records;
    std::vector<Value> infos;
};

void BM_ProbeReportsIntoDeviceList(benchmark::State& state)
{
    SilentWispel wispel;
    Printers printers(static_cast<int>(state.range(0)));
    double total = 0;
    Value entries;
    for (auto _ : state) {
        KLEasyNIFList list(nullptr, wispel, nullptr);
        double start = threadSeconds();
        printers.reportAll(list);
        benchmark::DoNotOptimize(list.OnProbeMakeList_ForProbeTimer());
        total += threadSeconds() - start;
        entries = list.Contents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    setRatioToCopy(state, total, entries);
}

void BM_DeviceListOfAFullList(benchmark::State& state)
{
    SilentWispel wispel;
    Printers printers(static_cast<int>(state.range(0)));
    KLEasyNIFList list(nullptr, wispel, nullptr);
    printers.reportAll(list);
    double total = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        benchmark::DoNotOptimize(list.OnProbeMakeList_ForProbeTimer());
        total += threadSeconds() - start;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    setRatioToCopy(state, total, list.Contents());
}

void BM_CopyDeviceDictionaries(benchmark::State& state)
{
    SilentWispel wispel;
    Printers printers(static_cast<int>(state.range(0)));
    KLEasyNIFList list(nullptr, wispel, nullptr);
    printers.reportAll(list);
    Value entries = list.Contents();
    for (auto _ : state)
        benchmark::DoNotOptimize(copyOfEntries(entries));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ProbeReportsIntoDeviceList)->Arg(130)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceListOfAFullList)->Arg(130)->Arg(1300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDeviceDictionaries)->Arg(130)->Arg(1300)->Unit(benchmark::kMillisecond);
