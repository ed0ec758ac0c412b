// Helpers of the pages' tests that need no running facade: a facade whose start answer, setup values
// and refused writes the test scripts, a device-list model that starts on it, the recording principal
// object, and a pump of the main run loop on the virtual clock.
#pragma once

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/front/IKLWispelIF.h>
#include <netsetup/front/KLEasyNIFList.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <testing/BundleSearchSandbox.h>
#include <RecordingWispel.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Answers Initialize with the scripted code and never starts a thread; holds setup values in a map
// and records every write ("key=value"), refusing those of the keys in `refused`.
class ScriptedFacade : public CKLHBK {
public:
    _KLHBK_RESULT Initialize(KLHBK_InitializeParam&) override { return static_cast<_KLHBK_RESULT>(initializeResult); }
    CKLString GetCurrentValue(const char* key) override { return CKLString(valueOf(current, key).c_str()); }
    CKLString GetSetupValue(const char* key) override { return CKLString(valueOf(setup, key).c_str()); }
    _KLHBK_RESULT SetSetupValue(const char* key, const char* value, CKLString& message) override
    {
        writes.push_back(std::string(key) + "=" + value);
        if (refused.count(key)) {
            message = CKLString((std::string("refused ") + key).c_str());
            return KLHBK_RESULT_INVALID_PARAMETER;
        }
        setup[key] = value;
        return KLHBK_RESULT_SUCCESS;
    }
    _KLHBK_RESULT Probe() override
    {
        ++probes;
        return probeResult ? static_cast<_KLHBK_RESULT>(*probeResult) : CKLHBK::Probe();
    }
    // Both run `duringCall` inside, as a facade whose threads report while it works.
    _KLHBK_RESULT SetTargetNIFInfo(const char* mac) override
    {
        targets.push_back(mac ? mac : "");
        if (duringCall)
            duringCall();
        return KLHBK_RESULT_SUCCESS;
    }
    _KLHBK_RESULT RemoveAllNIFInfo() override
    {
        ++removals;
        if (duringCall)
            duringCall();
        return KLHBK_RESULT_SUCCESS;
    }

    int initializeResult = 0;
    std::map<std::string, std::string> current;
    std::map<std::string, std::string> setup;
    std::set<std::string> refused;
    std::vector<std::string> writes;
    std::vector<std::string> targets;
    int removals = 0;
    // Probe's answer; none: the unstarted facade's own.
    std::optional<int> probeResult;
    int probes = 0;
    std::function<void()> duringCall;

private:
    static std::string valueOf(const std::map<std::string, std::string>& values, const char* key)
    {
        auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
};

// A device-list model whose starts make a ScriptedFacade answering `initializeResult`. The Wi-Fi
// helper is looked for in an empty bundle of the network-setup bundle's identifier, so a start
// reaches no Wi-Fi of this machine.
class ScriptedNIFList : public KLEasyNIFList {
public:
    explicit ScriptedNIFList(IKLWispelIF& wispel, int initializeResult = 0)
        : KLEasyNIFList(nullptr, wispel, nullptr), m_initializeResult(initializeResult)
    {
    }
    ScriptedFacade* facade() const { return static_cast<ScriptedFacade*>(GetKLHBK()); }
    int made = 0;

protected:
    std::unique_ptr<CKLHBK> MakeFacade() override
    {
        ++made;
        auto facade = std::make_unique<ScriptedFacade>();
        facade->initializeResult = m_initializeResult;
        return facade;
    }

private:
    platform::testing::BundleSearchSandbox m_noWiFiHelper{"Wispel.bundle", "com.norvo.linkmere.Wispel"};
    int m_initializeResult;
};

// A record as the configuration manager reports it: a LAN device that answered by unicast.
inline std::unique_ptr<CKLHBKNIFInfo> probedRecord(const std::string& mac, const std::string& address,
                                                   const std::string& model)
{
    auto record = std::make_unique<CKLHBKNIFInfo>();
    record->SetMACAddress(mac.c_str());
    record->SetLANConnected(true);
    record->SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
    record->SetPropertyString("IPAddress", address.c_str());
    record->SetPropertyString("KLPC.02_0000_01.ModelName", model.c_str());
    return record;
}

// Runs the main run loop of this thread on a virtual clock: posted calls first, then time moves on
// by `step` whenever nothing is ready and `busy()` (a program or a thread the test waits for) is false.
struct MainLoopPump {
    MainLoopPump() { platform::RunLoop::setMain(platform::RunLoop::current()); }

    template <typename Done, typename Busy>
    bool until(Done&& done, Busy&& busy, std::chrono::milliseconds limit = std::chrono::minutes(10))
    {
        using namespace std::chrono_literals;
        platform::RunLoop& loop = platform::RunLoop::main();
        auto end = clock->now() + limit;
        while (!done()) {
            if (loop.pumpOnce(platform::RunLoop::WaitMode::PollForEvents) > 0)
                continue;
            if (busy()) {
                // Blocks until the awaited event (a process end, a post) wakes the loop.
                loop.pumpOnce(platform::RunLoop::WaitMode::WaitForEvents);
                continue;
            }
            if (clock->now() >= end)
                return false;
            clock->advance(50ms);
        }
        return true;
    }
    template <typename Done> bool until(Done&& done)
    {
        return until(std::forward<Done>(done), [] { return false; });
    }

    platform::ScopedVirtualClock clock;
};
