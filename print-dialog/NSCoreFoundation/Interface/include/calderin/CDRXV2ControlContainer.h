// Wraps every view of a view controller's nib tree in a control, chosen by class name, and keeps the
// wrappers: by pane ID (the view's positive nib tag) and by view. A view already wrapped is not wrapped
// again, nor descended into. Main thread only.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/View.h>

#include <map>
#include <memory>
#include <vector>

class CDRXV2PDEViewController;

class CDRXV2ControlContainer : public platform::Object {
public:
    // EventHandlerMethod: keeps the owner (not retained) and empties both registers.
    virtual OSStatus onInitialize(CDRXV2PDEViewController* controller);

    // ControlCreateMethod: wraps the view and, for a new wrapper, its child views.
    OSStatus createControls(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl);
    OSStatus createControlsWithSubViews(
        const std::vector<std::shared_ptr<platform::ui::View>>& views, CDRXV2Control* parentControl);
    // The hook for one view; `isCreated` tells whether a new wrapper was made.
    virtual OSStatus onCreateControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>* outControl, bool& isCreated);
    OSStatus createControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>& outControl);
    // -50 for a pane ID or view that is registered already.
    OSStatus addControl(const platform::ui::View* view, const platform::Ref<CDRXV2Control>& control);

    // ControlAccessorMethod
    bool findControl(std::int32_t paneID, platform::Ref<CDRXV2Control>& outControl) const;
    bool findControlByView(const platform::ui::View* view, platform::Ref<CDRXV2Control>& outControl) const;

    // UpdateControlMethod. Only controls with a pane ID take part in the bulk refreshes.
    OSStatus updateControlsDataPaneIDArray(
        const SNSUpdateControlInfo* info, const std::vector<platform::Ref<CDRXV2Control>>* controls);
    OSStatus updateControlsDataNSUpdateControlReason(std::int32_t reason);
    // -50 when neither the record nor the argument holds a data array.
    OSStatus updateControlsDataByDataChanged(const SNSUpdateControlInfo* info, CDRXV2DataArray* dataArray);

    // MemberAccessorMethod
    CDRXV2PDEViewController* getPDEViewController() const { return mPDEViewControllerP; }
    std::vector<platform::Ref<CDRXV2Control>> gerControlPaneIDs() const;
    std::size_t controlCount() const { return mControlHashIDDicP.size(); }

private:
    CDRXV2PDEViewController* mPDEViewControllerP = nullptr;
    std::map<std::int32_t, platform::Ref<CDRXV2Control>> mControlPaneIDDicP;
    std::map<const platform::ui::View*, platform::Ref<CDRXV2Control>> mControlHashIDDicP;
};
