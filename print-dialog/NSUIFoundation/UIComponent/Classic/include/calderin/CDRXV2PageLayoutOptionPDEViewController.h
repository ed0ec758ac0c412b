// The page-layout option pane: the roll-paper options and the margin expansion in one pane. Its nib holds
// the roll-paper area (a tab view whose first item is "RPET") and the expansion area ("ExMg"); the container
// hands each to a child controller of the matching single pane, which builds and refreshes the controls
// inside with its own tag table. Main thread only.
#pragma once

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2ExpandMarginPDEViewController;
class CDRXV2RollPaperOptionPDEViewController;

class CDRXV2PageLayoutOptionView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2PageLayoutOptionPDEViewController : public CDRXV2PDEViewController {
public:
    // The print-setting switch tab view's pane ID in this pane.
    static constexpr std::int32_t kPrintSettingSwitchPaneID = 2000;

    // The base step, then the roll-paper option child (index 0) and the expand-margin child (index 1).
    OSStatus onInitializeChildPDEViewControllers() override;
    CDRXV2RollPaperOptionPDEViewController* getRollPaperOptionPDEViewController() const;
    CDRXV2ExpandMarginPDEViewController* getExpandMarginPDEViewController() const;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus createControlContainer(platform::Ref<CDRXV2ControlContainer>& outContainer) override;
};

class CDRXV2PageLayoutOptionControlContainer : public CDRXV2ControlContainer {
public:
    // A tab view of one of the two areas is built by its child, which hands back the area's control; this
    // container then walks no further into it. Every other view as the base does.
    OSStatus onCreateControl(const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl,
        platform::Ref<CDRXV2Control>* outControl, bool& isCreated) override;
    CDRXV2PageLayoutOptionPDEViewController* getPageLayoutOptionPDEViewController() const;
    CDRXV2RollPaperOptionPDEViewController* getRollPaperOptionPDEViewController() const;
    CDRXV2ExpandMarginPDEViewController* getExpandMarginPDEViewController() const;
};
