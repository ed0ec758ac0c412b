// The extension-setting pane: on/off options, their alert, and the hard-disk option area that is enabled
// only while the printer has its hard-disk unit. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2TabView.h>

class CDRXV2ExtensionSettingView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2ExtensionSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // The pane ID of the hard-disk option area.
    static constexpr std::int32_t kHDDOptionTabViewPaneID = 100;

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
};

// The hard-disk option area: what the printer's last status reply says of the unit where it says it, else
// the driver's attribute "HDDOptionUnitState". It selects nothing and sets no state word.
class CDRXV2HDDOptionTabView : public CDRXV2TabView {
public:
    // Yes for a tab view whose first item is "HDOp"; a tab view without items is none.
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    // -50, the area left as it was, when the attribute is needed and cannot be read.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
