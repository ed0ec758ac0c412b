// The per-transport controller: carries one accepted setup (types 1, 2, 3, 4, 8, 9, 11) or one printer
// search (10002) from its start request to its end, through the main page controller, and turns the
// start-up result and the search's lists into replies. The principal object owns it and drops it at the
// run's end, the next start request or termination; dropping it ends the run. Main thread only.
#pragma once

#include <netsetup/front/IKLWispelIF.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/Object.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <functional>
#include <memory>
#include <string>

// Posted by the controller itself with each new printer list of a search.
inline constexpr const char* WispelControllerProbeNotification = "WispelControllerProbeNotification";

class WispelController final : public platform::Object {
public:
    // What the controller drives of the main page controller (KLMainViewController); tests put a
    // scripted one in its place.
    class Pages {
    public:
        virtual ~Pages() = default;
        // 0: start-up runs and KLMainViewControllerSetupCompletedNotification follows.
        virtual int SetupWithOptions(const platform::Value& options) = 0;
        virtual void SetupCurrentSSIDDictionary() = 0;
        virtual void firstPage() = 0;
        virtual void StartProbe(const std::string& notificationName) = 0;
        virtual void StopProbe() = 0;
        virtual bool IsProbeResolveIP() const = 0;
        virtual void messageFromApp(const platform::Value& message) = 0;
    };
    using PagesFactory = std::function<std::unique_ptr<Pages>(IKLWispelIF&)>;

    // `owner` receives the replies and outlives the controller.
    explicit WispelController(IKLWispelIF& owner);
    ~WispelController() override;

    // 0 when the run has started; 10000 when it could not (no or a bad request, no Wi-Fi helper), or the
    // main page controller's start code.
    int transport(const platform::Value& request);
    void messageFromApp(const platform::Value& message);

    bool hasMainViewController() const { return m_mainViewController != nullptr; }

    // The maker of the main page controller, put in by the library of the pages (WispelUsePages),
    // which is built on this one; a test puts in pages of its own the same way.
    static void setMainViewControllerFactory(PagesFactory factory);
    // The main page controller behind the Pages interface; null while the pages are not put in.
    static std::unique_ptr<Pages> MakeMainViewController(IKLWispelIF& owner);

private:
    void completeSetupWithOptions(const platform::Notification& notification);
    void completeTransportStartup();
    void didEndTransport(int code);
    void notificationProbe(const platform::Notification& notification);
    void completeProbe(const platform::Value& message);

    IKLWispelIF& m_owner;
    std::unique_ptr<Pages> m_mainViewController;
    platform::Value m_startingOptions;
    int m_connectionType = 0;
    platform::ObserverToken m_setupObserver;
    platform::ObserverToken m_probeObserver;
    platform::TimerHandle m_startupTimer;
};
