// The expand-margin pane: how far a borderless print runs over the paper's edges ("exmg", "OMAL"), the
// pictures of the least and the most expansion and the margin alert. The same controller builds the
// expansion area of the page-layout option pane. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2TabView.h>

class CDRXV2ExpandMarginView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2ExpandMarginPDEViewController : public CDRXV2PDEViewController {
public:
    // The pane ID of the expansion area.
    static constexpr std::int32_t kSettingTabViewPaneID = 1;

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
};

// The expansion area: enabled only for a paper source that expands the page on its own, the disc and
// manual sources (12, 22) excepted. It selects nothing and sets no state word.
class CDRXV2ExpandMarginSettingTabView : public CDRXV2TabView {
public:
    // Yes for a tab view whose first item is "ExMg".
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
