// Wraps every view of a view controller's nib tree in a control, chosen by class name, and keeps the
// wrappers: by pane ID (the view's positive nib tag) and by view. A view already wrapped is not wrapped
// again, nor descended into. It refreshes its controls and binds related controls to each other for the
// view controllers. Pane-specific containers override the creation hook of one view. Main thread only.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/View.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class CDRXV2CocoaPDESystem;
class CDRXV2EventHandler;
class CDRXV2PDEPanelObject;
class CDRXV2PDEViewController;

class CDRXV2ControlContainer : public platform::Object {
public:
    CDRXV2ControlContainer() { initializeClass_CDRXControlContainer(); }
    ~CDRXV2ControlContainer() override { cleanUpClass_CDRXControlContainer(); }

    // EventHandlerMethod: keeps the owner (not retained) and empties both registers.
    virtual OSStatus onInitialize(CDRXV2PDEViewController* controller);

    // ControlCreateMethod: wraps the view and, for a new wrapper, its child views (for a tab view the
    // views of all its items). The first failure ends the walk.
    OSStatus createControls(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl);
    OSStatus createControlsWithSubViews(
        const std::vector<std::shared_ptr<platform::ui::View>>& views, CDRXV2Control* parentControl);
    // The hook for one view; `isCreated` tells whether a new wrapper was made.
    virtual OSStatus onCreateControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>* outControl, bool& isCreated);
    // Clears the record, then sets the parent, the view's tag as pane ID and no setting code.
    OSStatus setupControlCreationData(
        const platform::ui::View* view, CDRXV2Control* parentControl, SNSControlCreationData& record);
    // A class name no wrapper has falls back to the class rule of the view; -50 (none handed out) when
    // that names none either.
    OSStatus createControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>& outControl);
    // -50 for a view that is registered already. A pane ID that is taken keeps its first control; the
    // new one is registered by its view only.
    OSStatus addControl(const platform::ui::View* view, const platform::Ref<CDRXV2Control>& control);

    // ControlAccessorMethod
    bool findControl(std::int32_t paneID, platform::Ref<CDRXV2Control>& outControl) const;
    // No, with no control handed out, unless the control is of the named class or derives from it.
    bool findControlWithKindOfClass(
        std::int32_t paneID, std::string_view className, platform::Ref<CDRXV2Control>& outControl) const;
    bool findControlByView(const platform::ui::View* view, platform::Ref<CDRXV2Control>& outControl) const;

    // UpdateControlMethod. Only controls with a pane ID take part in the bulk refreshes; a control's
    // failing status does not stop the others.
    // Without a record: reason 1 and the container as sender.
    OSStatus updateControlsDataPaneIDArray(
        const SNSUpdateControlInfo* info, const std::vector<platform::Ref<CDRXV2Control>>* controls);
    OSStatus updateControlsDataNSUpdateControlReason(std::int32_t reason);
    // -50, refreshing nothing, when neither the record nor the argument holds a data array.
    OSStatus updateControlsDataByDataChanged(const SNSUpdateControlInfo* info, CDRXV2DataArray* dataArray);
    // Refreshes one control with the container as sender; its status is the answer.
    OSStatus updateControlsDataControl(std::int32_t reason, CDRXV2Control* control);

    // Closes the float window of every control that has one; the first failure is the answer, the others
    // are closed all the same.
    OSStatus closeFloatWindows();

    // ControlUtilityMethod: one-line bindings of related controls by pane ID. A control that is missing or
    // of another class gives -50 and nothing changes. The list forms go on after a failed entry and then
    // answer -50; a count of 0 does nothing and answers 0.
    OSStatus setSubControlDataID(std::int32_t paneID, DataID dataID);
    OSStatus setSubControlDataIDInfoControlState(std::int32_t paneID, std::uint32_t stateType, std::uint32_t state);
    OSStatus setSubControlDataIDInfoControlStateWithPaneIDs(
        const std::int32_t* paneIDs, std::size_t count, std::uint32_t stateType, std::uint32_t state);
    OSStatus linkEditTextToSliderBar(std::int32_t textFieldPaneID, std::int32_t sliderPaneID);
    OSStatus linkEditTextToLittleArrows(std::int32_t textFieldPaneID, std::int32_t stepperPaneID);
    OSStatus linkImageViewToMessageTextField(std::int32_t imageViewPaneID, std::int32_t messageTextFieldPaneID);
    OSStatus attachSegmentedControlToTabView(std::int32_t segmentedControlPaneID, std::int32_t tabViewPaneID);
    OSStatus linkEditTextToSliderBarCount(const SNSPaneIDAndNSPaneIDPair* pairs, std::size_t count);
    OSStatus linkEditTextToLittleArrowsCount(const SNSPaneIDAndNSPaneIDPair* pairs, std::size_t count);
    OSStatus setSubImageViewControlImage(std::int32_t paneID, std::string_view imageFileName);
    OSStatus setSubImageViewControlImageCount(const SNSPaneIDAndNSStringPair* pairs, std::size_t count);
    OSStatus setSubSystemIconImageViewControlIcon(std::int32_t paneID, std::uint32_t osType);
    OSStatus setSubConformButtonStateMatrixConformButtonStateControl(
        std::int32_t matrixPaneID, std::int32_t buttonPaneID, std::uint32_t conformButtonStateType);
    OSStatus setChangeTextColorConformControlEnableStateTextField(std::int32_t paneID, bool state);
    OSStatus setChangeTextColorConformControlEnableStateTextFieldCountState(
        const std::int32_t* paneIDs, std::size_t count, bool state);

    // MemberAccessorMethod
    CDRXV2PDEViewController* getPDEViewController() const { return mPDEViewControllerP; }
    CDRXV2EventHandler* getEventHandler() const;
    CDRXV2PDEPanelObject* getPDEPanelObject() const;
    CDRXV2CocoaPDESystem* getPDESystem() const;
    // 0 without a panel object.
    std::uint32_t getMachinePluginType() const;
    // The controls registered by pane ID (not the IDs), in pane-ID order.
    std::vector<platform::Ref<CDRXV2Control>> gerControlPaneIDs() const;
    std::size_t controlCount() const { return mControlHashIDDicP.size(); }

protected:
    void initializeClass_CDRXControlContainer();
    void cleanUpClass_CDRXControlContainer();

private:
    // The control of that pane ID and class as its C++ type; raises -50 when there is none.
    template <class T> platform::Ref<T> requireControl(std::int32_t paneID, std::string_view className) const;
    // Runs `single` for each entry; -50 when any failed.
    template <class Entry, class Single>
    static OSStatus forEachEntry(const Entry* entries, std::size_t count, Single&& single);

    CDRXV2PDEViewController* mPDEViewControllerP = nullptr;
    std::map<std::int32_t, platform::Ref<CDRXV2Control>> mControlPaneIDDicP;
    std::map<const platform::ui::View*, platform::Ref<CDRXV2Control>> mControlHashIDDicP;
};
