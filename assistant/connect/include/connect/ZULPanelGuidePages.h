// The panel guides (16, 19, 23, 25, 29, 31, 33, 34): numbered HTML pages, one step at the printer's panel
// per inner page, before the matching connection page. Each says where its pages lie, the connection
// type it stands for, its titles and its successor.
#pragma once

#include <torvane/ZULAdvancedMultiPageWebViewController.h>
#include <torvane/ZULMultiPageWebViewController.h>

// What every panel guide shares, over either multi-page base.
template <class Base> class ZULPanelGuidePage : public Base {
public:
    struct Setup {
        const char* prefix;
        int type;                  // -1: none written
        const char* titleSection;  // nullptr: the shown page's own title
        bool pageTitleForScanSpecial;
        bool startSettingOnLastPage;
        bool setupGuideFolder = false;
        const char* macPrefix = nullptr;
        bool pageTitleFirst = false; // the shown page's own title when it has one, else the section's
    };
    explicit ZULPanelGuidePage(Setup setup)
        : m_setup(setup)
    {
    }
    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    std::string nextButtonTitle() override;
    // The title of the page: the HTML page's own title where the guide follows it, else the section's.
    std::string pageTitle();
    void updateControls(platform::ui::UIObject* sender) override;

private:
    Setup m_setup;
};

class ZULWiFiSwitchGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULWiFiSwitchGuideViewController()
        : ZULPanelGuidePage({ "wifi_on_", -1, nullptr, false, false, true })
    {
    }
    bool canSkip() override { return false; }
    bool canGoPrevious() override { return true; }
    bool canGoNext() override { return true; }
    unsigned nextSequence() override;
};

class ZULWACPanelGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULWACPanelGuideViewController()
        : ZULPanelGuidePage({ "wacmanual_", -1, "WifiAutoConnect", true, false })
    {
    }
    bool canCancel() override { return false; }
    bool canGoPrevious() override;
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override;
};

class ZULAOSSConnectionPanelGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULAOSSConnectionPanelGuideViewController()
        : ZULPanelGuidePage({ "wps_", 4, "PushButtonConnect", true, true })
    {
    }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 39; }
};

class ZULManualConnectionPanelGuideViewController : public ZULPanelGuidePage<ZULAdvancedMultiPageWebViewController> {
public:
    ZULManualConnectionPanelGuideViewController()
        : ZULPanelGuidePage({ "wizard_", 5, "SSIDManualConnect", false, true })
    {
    }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 39; }
};

class ZULWiFiDirectConnectionPanelGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULWiFiDirectConnectionPanelGuideViewController()
        : ZULPanelGuidePage({ "wifid_", 7, "WFDManual", true, true })
    {
    }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 41; }
};

class ZULAPModeConnectionPanelGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULAPModeConnectionPanelGuideViewController()
        : ZULPanelGuidePage({ "wifid_", 8, "DirectWifiConnect", false, true })
    {
    }
    unsigned nextSequence() override { return 41; }
};

class ZULAPConfigPanelGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULAPConfigPanelGuideViewController()
        : ZULPanelGuidePage({ "ifs_sap_", 9, "ifs_input", true, true, false, "m_ifs_sap_" })
    {
    }
    bool canStashViewController() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 43; }
};

class ZULAPConfigPanelGuide2ViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    ZULAPConfigPanelGuide2ViewController()
        : ZULPanelGuidePage({ "ifs_inf_", -1, "ifs_input", true, true })
    {
    }
    bool canGoPrevious() override { return !isFirstPage(); }
    bool canStashViewController() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 43; }
};
