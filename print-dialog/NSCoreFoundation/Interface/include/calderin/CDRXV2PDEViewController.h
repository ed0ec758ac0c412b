// Base of the pane and dialog view controllers.
//
// A controller owns the control container of its view, tells it which control class and setting code
// each nib view gets (the pane's tag table first, then the class rule), refreshes the controls, passes
// clicks on and may have child controllers, which share its view but have their own containers; a
// child's clicks are handled by its parent. The view owns its controller; the controller's link back to
// the view, and a child's to its parent, are plain pointers. Main thread only.
#pragma once

#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2EventHandler.h>

#include <platform/ui/Geometry.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::ui {
class View;
class Window;
} // namespace platform::ui
class CDRXV2CocoaPDESystem;
class CDRXV2ControlContainer;
class CDRXV2PDEDataManager;
class CDRXV2PDEDialogView;
class CDRXV2PDEPanelObject;
class CDRXV2PDESuperView;

class CDRXV2PDEViewController : public CDRXV2EventHandler {
public:
    // The pane's heights in points; the alert setting is a setting code, so it is not kept as a height.
    struct HeightInfo {
        double mCollapsePDEViewHeight = 0;
        double mExpandPDEViewHeight = 0;
        double mAlertControlHeight = 0;
        DataID mAlertDataID = 0;
    };

    CDRXV2PDEViewController();
    ~CDRXV2PDEViewController() override;

    // EventHandlerMethod
    virtual OSStatus onInitialize(CDRXV2PDESuperView* view);
    virtual OSStatus onInitializeWithParentPDEViewController(CDRXV2PDEViewController* parent);
    virtual OSStatus onInitializeChildPDEViewControllers();
    virtual OSStatus onInitializeFloatControlsP();
    virtual OSStatus onInitializeControl();
    virtual OSStatus onSetupPDEViewHeightInfo();
    virtual OSStatus onUpdateControls(std::int32_t reason);
    // Builds the controls of the view tree; with `topControl`, also finds the wrapper of the view itself.
    virtual OSStatus onCreateControlContainerControls(const std::shared_ptr<platform::ui::View>& view,
        CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>* topControl);

    // SetupControlMethod: the pane's links, states and images; the base does nothing.
    virtual OSStatus initializeControls() { return kDRXNoErr; }

    // PrinterStatusMethod: shows the printer-status result of the pane's update; the base has nothing
    // to show.
    virtual OSStatus updateWithPrinterStatusReply() { return kDRXNoErr; }

    // ControlCreationDataMethod. `record.mPaneID` holds the view's tag on entry.
    virtual OSStatus getControlCreationData(platform::ui::View* view, SNSControlCreationData& record);
    // The pane's tag table; the base has none (-50).
    virtual OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSTextFieldClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSSliderClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSStepperClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSPopUpButtonClass(
        platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSButtonClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSImageViewClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSMatrixClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSBoxClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSScrollerClass(platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSSegmentedControllClass(
        platform::ui::View* view, SNSControlCreationData& record);
    virtual OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record);
    OSStatus resetControlCreationData(SNSControlCreationData& record);

    // ControlContainerMethod: the base makes a plain container.
    virtual OSStatus createControlContainer(platform::Ref<CDRXV2ControlContainer>& outContainer);

    // ControlEventMethod
    OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray) override;

    // A write a control wants while it is being refreshed. Written at once, it would pass by the controls
    // refreshed before it; so it waits for the refresh to end and is then written as a click is, with one
    // refresh (reason 3) for all that waited. A setting queued twice is written once, with the later value;
    // a value the setting holds by then is not written. Queued on a child, it waits on its parent.
    OSStatus queueChangeDataAfterRefresh(DataID dataID, std::int64_t value);
    // The same for a write whose value only another model knows when it is made (the printer status
    // applying the roll width it reports): `write` runs in its turn, answers whether it wrote the setting,
    // and the refresh carries what it changed. Queued again for that setting, it replaces what waited.
    OSStatus queueChangeDataAfterRefresh(DataID dataID, std::function<bool()> write);
    // Writes what waits now (nothing when nothing does).
    OSStatus writeQueuedChangeData();
    // Writes the values as a click does and refreshes the pane once (reason 3) with every setting that
    // changed; values the settings already hold are skipped, and nothing changed refreshes nothing.
    OSStatus changeDataAndUpdateControls(const CDRXV2DataArray& values);

    // ChildPDEViewControllerMethod
    OSStatus addChildPDEViewController(const platform::Ref<CDRXV2PDEViewController>& child);
    // None for an index at or beyond the count.
    CDRXV2PDEViewController* getChildPDEViewControllerAt(std::size_t index) const;

    // DialogViewMethod and FloatWiondowMethod: the base ignores what it is given.
    virtual OSStatus setDialogView(CDRXV2PDEDialogView* dialogView);
    virtual OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window);
    OSStatus closeFloatWindows();

    // Whether an edit field of the class at the pane IDs, walked in order, holds a value beyond its limits;
    // a pane ID without such a field is passed over.
    bool isLimitOverInputWithEditTextControlWithPaneIDs(const std::int32_t* paneIDs, std::size_t count,
        std::string_view className = "CDRXV2EditingEditTextField") const;

    // MemberAccessorMethod
    CDRXV2PDESuperView* getPDEView() const { return mPDEViewP; }
    CDRXV2ControlContainer* getControlContainer() const { return mControlContainerP.get(); }
    const std::vector<platform::Ref<CDRXV2PDEViewController>>& getChildPDEViewControllers() const
    {
        return mChildPDEViewControllersP;
    }
    CDRXV2PDEViewController* getParentPDEViewController() const { return mParentPDEViewControllerP; }
    HeightInfo* getPDEViewHeightInfo() { return &mPDEViewHeightInfo; }
    const HeightInfo& getPDEViewHeightInfo() const { return mPDEViewHeightInfo; }
    std::vector<platform::Ref<CDRXV2Control>>& getFloatControls() { return mFloatControlsP; }
    CDRXV2PDEPanelObject* getPDEPanelObject() const;
    CDRXV2CocoaPDESystem* getPDESystem() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;
    double getViewWidth() const;
    double getViewHeight() const;
    platform::ui::Rect getPDEViewFrame() const;
    // The parent controller when there is one, else this controller.
    CDRXV2EventHandler* getEventHandler();

    // ViewSizeMethod: the rectangle the pane wants for its view; the base answers the view's frame.
    virtual platform::ui::Rect frame() const { return getPDEViewFrame(); }

protected:
    OSStatus initializeClass_CDRXPDEViewController();
    OSStatus cleanUpClass_CDRXPDEViewController();

private:
    CDRXV2PDESuperView* mPDEViewP = nullptr;
    HeightInfo mPDEViewHeightInfo {};
    platform::Ref<CDRXV2ControlContainer> mControlContainerP;
    CDRXV2PDEViewController* mParentPDEViewControllerP = nullptr;
    std::vector<platform::Ref<CDRXV2PDEViewController>> mChildPDEViewControllersP;
    std::vector<platform::Ref<CDRXV2Control>> mFloatControlsP;
    // A setting's value, or the write that makes it when `mWrite` is set.
    struct QueuedChange {
        DataID mDataID = 0;
        std::int64_t mValue = 0;
        std::function<bool()> mWrite;
    };
    OSStatus queueChange(QueuedChange change);
    OSStatus writeChangesAndUpdateControls(const std::vector<QueuedChange>& changes);
    std::vector<QueuedChange> mQueuedChanges;
    // The posted write holds this weakly, so a controller gone before it runs is left alone.
    std::shared_ptr<CDRXV2PDEViewController*> mSelfP = std::make_shared<CDRXV2PDEViewController*>(this);
};
