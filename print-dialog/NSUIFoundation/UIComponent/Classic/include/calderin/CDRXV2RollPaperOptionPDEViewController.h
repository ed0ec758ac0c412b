// The roll-paper option pane: the options of printing on roll paper, their alert with its caution icon,
// and the roll width. Which paper sources are rolls the settings model decides. The same controller builds
// the roll-paper area of the page-layout option pane. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2RollPaperOptionView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2RollPaperOptionPDEViewController : public CDRXV2PDEViewController {
public:
    // The driver names only the settings a write changed besides the written one; the roll width asks
    // whether the click ticked "ARot", so the refresh of a click carries the clicked setting as well. As
    // the page-layout pane's child it is handed each click by its parent, and does the same.
    OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray) override;
    // The array with the bound control's setting and value first, when the driver did not name it; the
    // array itself otherwise (none for none).
    static platform::Ref<CDRXV2DataArray> withClickedSetting(CDRXV2Control* control, CDRXV2DataArray* dataArray);

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus initializeControls() override;
};

// The whole roll-paper option area ("RPET"), pane ID 6.
class CDRXV2RollPaperOptionEntireTabView : public CDRXV2TabView {
public:
    static constexpr std::int32_t kPaneID = 6;
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

// The area switched by the paper source ("PSrc.11", "PSrc.3.12", "PSrc.13"), pane ID 100: for a roll source
// the tab of that source, enabled; for any other the tab "PSrc.11", disabled.
class CDRXV2RollPaperOptionPaperSourceTabView : public CDRXV2TabView {
public:
    static constexpr std::int32_t kPaneID = 100;
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The area of the roll-paper option ("RPOp"), pane ID 4: shown and enabled by the number of its setting's
// allowed values; it never changes its selected item.
class CDRXV2RollPaperOptionTabView : public CDRXV2TabView {
public:
    static constexpr std::int32_t kPaneID = 4;
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The area's title, enabled only for a roll-paper source.
class CDRXV2RollPaperOptionTitleTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
