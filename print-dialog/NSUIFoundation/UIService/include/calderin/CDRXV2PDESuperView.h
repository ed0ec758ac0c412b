// View base of the pane views and dialog views placed in layout files. It keeps its pane object (not
// owned) and owns its view controller, which each view class creates in createPDEViewController().
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/View.h>

#include <cstdint>

class CDRXV2CocoaPDEPlugInCallbackHost;
class CDRXV2CocoaPDESystem;
class CDRXV2PDEDataManager;
class CDRXV2PDEPanelObject;
class CDRXV2PDEViewController;

class CDRXV2PDESuperView : public platform::ui::View {
public:
    CDRXV2PDESuperView();
    ~CDRXV2PDESuperView() override;

    // The hook with which each view class makes its own controller class; the base fails with -50.
    virtual OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController);

    CDRXV2PDEViewController* getPDEViewController() const { return mPDEViewControllerP.get(); }
    CDRXV2PDEPanelObject* getPDEPanelObject() const { return mPDEPanelObjectP; }
    CDRXV2CocoaPDESystem* getPDESystem() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;
    CDRXV2CocoaPDEPlugInCallbackHost* getCocoaPDEPlugInCallbackHost() const;
    // 0 without a panel object.
    std::uint32_t getMachinePluginType() const;

    // Reloads the settings from the print session, then refreshes the controls: reason 0 the first time
    // the view is shown, 1 every later time.
    OSStatus onWillShow();
    OSStatus updateControlsData(std::int32_t reason);

    // Takes the height (keeping the width) and tells the print dialog.
    OSStatus resizePDEView(float height);
    // Takes the height its view controller computes for it when that is another, and tells the print dialog.
    OSStatus resizeToFrame();
    // The frame the view controller computes for the pane (a zero rectangle without one): what the pane
    // asks of the print dialog. The view kit's View::frame() stays the real frame.
    platform::ui::Rect frame() const;
    platform::ui::Rect getPDEViewFrame() const { return View::frame(); }
    double getViewWidth() const { return getPDEViewFrame().width; }
    double getViewHeight() const { return getPDEViewFrame().height; }
    // The pane's hover messages close when the view hides or leaves its window (the print dialog showing
    // another pane), so that none stays open over the next pane.
    void viewDidHide();
    void setHidden(bool hidden) override;
    void viewDidMoveToWindow() override;

    bool isFirstOpening() const { return mIsFirstOpen; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PDESuperView"; }
    // Keeps the pane object, makes the controller into the view and lets it build the controls of the
    // view tree (its onInitialize, then its onCreateControlContainerControls with no parent control).
    OSStatus setUpWithPanelObject(CDRXV2PDEPanelObject* panelObject);

private:
    CDRXV2PDEPanelObject* mPDEPanelObjectP = nullptr;
    bool mIsFirstOpen = true;
    platform::Ref<CDRXV2PDEViewController> mPDEViewControllerP;
};
