// Puts the setup pages into the principal object's requests: the per-transport controller then makes
// the real main page controller, and requests 10004 to 10007 run the scanner launchers. The bundle
// calls it when it makes its principal object; test programs that link the pages call it too.
#pragma once

#include <netsetup/front/KLMainViewController.h>
#include <netsetup/front/WispelController.h>

void WispelUsePages();

// The main page controller as the per-transport controller drives it.
class WispelMainViewControllerPages : public WispelController::Pages {
public:
    explicit WispelMainViewControllerPages(IKLWispelIF& owner) : m_main(owner) {}

    int SetupWithOptions(const platform::Value& options) override { return m_main.SetupWithOptions(options); }
    void SetupCurrentSSIDDictionary() override { m_main.SetupCurrentSSIDDictionary(); }
    void firstPage() override { m_main.firstPage(); }
    void StartProbe(const std::string& notificationName) override { m_main.StartProbe(notificationName); }
    void StopProbe() override { m_main.StopProbe(); }
    bool IsProbeResolveIP() const override { return m_main.IsProbeResolveIP(); }
    void messageFromApp(const platform::Value& message) override { m_main.messageFromApp(message); }

    KLMainViewController& MainViewController() { return m_main; }

private:
    KLMainViewController m_main;
};
