// The nine connection pages (37 to 45): each runs one setup method in the network-setup bundle on the
// connection base page and picks its successor from the outcome.
#pragma once

#include <connect/ZULPrinterConnectionBaseViewController.h>

// Shows the illustration of the second icon folder and starts the connection when shown.
class ZULConnectionPage : public ZULPrinterConnectionBaseViewController {
public:
    // The name is handed over by each subclass as a fixed page name and moved into the member, so
    // it is known before initializeViewController() runs and has no setter afterwards.
    explicit ZULConnectionPage(std::string illustration)
        : m_illustration(std::move(illustration))
    {
    }
    bool isSkipView() override;
    void initializeViewController() override;
    void loadViewDidCall() override;

private:
    std::string m_illustration;
};

// Beyond the illustration this page brings its own start, stage handling and choice of successor,
// plus a timed poll. ZULWAC5ViewController inherits all of it, so a change here reaches both
// pages.
class ZULWACViewController : public ZULConnectionPage {
public:
    ZULWACViewController()
        : ZULConnectionPage("ag_wac.htm")
    {
    }
    void initializeViewController() override;
    void loadViewDidCall() override;
    void startConnection() override;
    void infoTaskDidRecieved(int stage) override;
    unsigned nextSequence() override;
    // pollWAC2Network() is a member function, so a tick that came after destruction would run on a
    // dead object; cancelling here rules that out.
    ~ZULWACViewController() override { m_pollTimer.cancel(); }

private:
    // The deadline is a point in time and not a duration: passing the same value from one round to
    // the next keeps the limit fixed, while recomputing it per round would push the end further
    // away.
    void pollWAC2Network(platform::Clock::TimePoint deadline);
    platform::TimerHandle m_pollTimer;
};

// Only the illustration differs from ZULConnectionPage; setup, start, replies and successor are
// inherited.
class ZULWiredLANConnectionViewController : public ZULConnectionPage {
public:
    ZULWiredLANConnectionViewController()
        : ZULConnectionPage("ag_lan.htm")
    {
    }
};

class ZULManualConnectionViewController : public ZULConnectionPage {
public:
    ZULManualConnectionViewController()
        : ZULConnectionPage("ag_wac.htm")
    {
    }
};

class ZULUSBWACConnectionViewController : public ZULConnectionPage {
public:
    ZULUSBWACConnectionViewController()
        : ZULConnectionPage("ag_wac.htm")
    {
    }
    void loadViewDidCall() override;
    // This takes the place of the base's handling of the final result, which records the outcome
    // and moves on. With Back, Next and Cancel refused by the base, a path through here that does
    // neither would leave the user on the page.
    void completeDidRecieved(int outcome, const ZULPrinterList& printers) override;
};

class ZULWiFiDirectConnectionViewController : public ZULConnectionPage {
public:
    ZULWiFiDirectConnectionViewController()
        : ZULConnectionPage("ag_wfd.htm")
    {
    }
};

class ZULConfiguredConnectionViewController : public ZULConnectionPage {
public:
    ZULConfiguredConnectionViewController()
        : ZULConnectionPage("ag_wac.htm")
    {
    }
    void loadViewDidCall() override;
    void startConnection() override;

private:
    platform::TimerHandle m_sendTimer;
};

class ZULAPConfigConnectionViewController : public ZULConnectionPage {
public:
    ZULAPConfigConnectionViewController()
        : ZULConnectionPage("ag_wac.htm")
    {
    }
    void startConnection() override;
    void infoTaskDidRecieved(int stage) override;
    unsigned nextSequence() override;
};

// Only the initialization is replaced; the start, the poll, the stages and the successor remain
// those of ZULWACViewController.
class ZULWAC5ViewController : public ZULWACViewController {
public:
    void initializeViewController() override;
};

// As with ZULWAC5ViewController, only the initialization differs; loading and the final result are
// handled by ZULUSBWACConnectionViewController.
class ZULUSBWAC5ConnectionViewController : public ZULUSBWACConnectionViewController {
public:
    void initializeViewController() override;
};
