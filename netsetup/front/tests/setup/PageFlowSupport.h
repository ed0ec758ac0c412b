// Helpers of the setup-flow tests: a recording principal object, a sandbox facade settings tree with
// dummy printers, and a pump of the main run loop on the virtual clock.
#pragma once

#include <testing/netsetup/FacadeTestSupport.h>
#include <testing/netsetup/FakeWiFiHelper.h>
#include "PrivateNetwork.h"
#include "RecordingWispel.h"

#include <netsetup/front/IKLWispelIF.h>
#include <netsetup/front/KLEasyNIFList.h>
#include <netsetup/front/KLHBKHandle.h>
#include <netsetup/front/KLMainViewController.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// The properties of a printer that has both networks and is on its wireless one now.
inline std::string onItsWirelessNetwork()
{
    return dummyProperty("KLPC.00_0008.SupportTopology", "ULong", "5") +
           dummyProperty("KLPC.00_0008.SupportTopologyType2", "ULong", "1") +
           dummyProperty("KLPC.00_0008.CurrentTopology", "ULong", "4");
}

// Pumps the main run loop on the virtual clock for a run on dummy printers.
class FlowPump {
public:
    explicit FlowPump(const std::string& printers)
    {
        for (std::size_t at = printers.find("<DummyPrinter "); at != std::string::npos;
             at = printers.find("<DummyPrinter ", at + 1))
            ++printerCount;
        // The bundle search remembers what it found first: the sandbox bundle with the fake Wi-Fi
        // helper is there from the first run of the program on.
        engineBundleSandbox();
        platform::RunLoop::setMain(platform::RunLoop::current());
    }
    virtual ~FlowPump() = default;

    // Pumps the main run loop and advances the virtual clock 10 ms a step until `done`.
    template <typename Done> bool spin(Done&& done, int steps = 20000)
    {
        using namespace std::chrono_literals;
        // Only steps that move the clock count; a hold is bounded in real time.
        for (int step = 0; step < steps;) {
            if (done())
                return true;
            while (platform::RunLoop::main().pumpOnce(platform::RunLoop::WaitMode::PollForEvents) > 0) {
            }
            if (!awaitingReports()) {
                clock.clock().advance(10ms);
                ++step;
            }
            std::this_thread::yield();
        }
        return done();
    }
    // Waits for a reply beyond the first `seen` ones; null when none comes.
    platform::Value next(std::size_t& seen, int steps = 20000)
    {
        if (!spin([&] { return replies().size() > seen; }, steps))
            return {};
        return replies()[seen++];
    }
    // Waits for the next request (TaskState 3 or -1) or the final reply, skipping progress.
    platform::Value nextQuestion(std::size_t& seen)
    {
        for (;;) {
            platform::Value message = next(seen);
            if (message.isNull())
                return message;
            std::string state = message.get("TaskState").toString();
            std::string task = message.get("TaskID").toString();
            if (state == "3" || state == "-1" || (task == "100" && state == "2"))
                return message;
        }
    }
    // "TaskID/TaskState/TaskResult" of a reply and of each reply so far.
    static std::string summary(const platform::Value& message) { return replySummary(message); }
    std::vector<std::string> summaries() const { return replySummaries(const_cast<FlowPump*>(this)->replies()); }

    platform::ScopedVirtualClock clock;
    std::size_t printerCount = 0;
    // True while a run's event is on its way in real time and the clock must wait for it.
    std::function<bool()> holdClock;

protected:
    virtual std::vector<platform::Value>& replies() = 0;
    // The run's main page controller; null when there is none (yet, or any more).
    virtual KLMainViewController* mainViewController() = 0;

private:
    // The dummy probe reports its printers on a thread of its own, in real time; the list's next
    // report (5 s on the clock) must not come before every printer is in, or the flow would take
    // a single printer found for the only one. Bounded, for a printer the list leaves out.
    bool awaitingReports()
    {
        KLMainViewController* main = mainViewController();
        KLEasyNIFList* list = main ? main->GetNIFList() : nullptr;
        bool reporting = list && list->IsProbing() && list->Total() < printerCount;
        if (!reporting && !(holdClock && holdClock())) {
            m_gatedSince.reset();
            return false;
        }
        auto now = std::chrono::steady_clock::now();
        if (!m_gatedSince)
            m_gatedSince = now;
        return now - *m_gatedSince < std::chrono::seconds(20);
    }

    std::optional<std::chrono::steady_clock::time_point> m_gatedSince;
};

// One setup through the main page controller on dummy printers, which the dummy probe reports.
struct PageFlow : FlowPump {
    bool isolated = g_privateNetwork;
    explicit PageFlow(const std::string& printers, const std::string& extraProperties = "") : FlowPump(printers)
    {
        root.writeSettings(root.useDummyPrinters(dummyPrinterList(printers), dummyPropertyInfo(extraProperties)));
        KLHBKHandle::SetSettingsFolder(root.path());
        KLHBKHandle::ClearErrorInfo();
        completed = platform::NotificationCenter::defaultCenter().addObserver(
            KLMainViewControllerSetupCompletedNotification, {},
            [this](const platform::Notification& note) {
                setupResult = static_cast<int>(note.userInfo.get("Result").toInteger(-1));
            });
    }
    ~PageFlow() override
    {
        main.reset();
        platform::NotificationCenter::defaultCenter().removeObserver(completed);
        KLHBKHandle::SetSettingsFolder("");
    }

    // Starts the setup and waits for the pages to be made; answers the start-up's result.
    int start(const platform::Value& options)
    {
        main = std::make_unique<KLMainViewController>(wispel);
        int started = main->SetupWithOptions(options);
        if (started != 0)
            return started;
        if (!spin([&] { return setupResult.has_value(); }))
            return -100;
        return *setupResult;
    }
    void answer(platform::Value message)
    {
        message.set("TaskState", "4");
        main->messageFromApp(message.freeze());
    }

    SandboxRoot root;
    RecordingWispel wispel;
    std::unique_ptr<KLMainViewController> main;
    platform::ObserverToken completed;
    std::optional<int> setupResult;

protected:
    std::vector<platform::Value>& replies() override { return wispel.messages; }
    KLMainViewController* mainViewController() override { return main.get(); }
};
