// The small-print layout of the print-setting pane: paper source, one enhancement box, the colour option
// picture, the expansion options for borderless printing and an alert message. Its two tables come before
// the classic ones, and its height follows only the expansion alert ("ExMgnAlK").
#pragma once

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingView.h>
#include <calderin/CDRXV2TabView.h>

class CDRXV2SmallPrintPrintSettingView : public CDRXV2PrintSettingView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2SmallPrintPrintSettingPDEViewController : public CDRXV2PrintSettingPDEViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Each -50 for a tag outside its table.
    OSStatus getControlCreationDataByTagIDForSmallPrintPrintSettingView(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForExpandMarginOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus onSetupPDEViewHeightInfo() override;
    platform::ui::Rect frame() const override;
};

// The picture of the current colour option, framed by one point.
class CDRXV2ColorOptionPreview : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The expansion options, shown only for a paper source whose borderless printing expands automatically.
class CDRXV2SmallPrintMarginTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
