// A tab view of the large-format print-setting pane (first item's identifier "SyMv.<bits>.<x>.<y>") that
// moves by minus its offset where status replies are not offered, so the controls it holds take the
// room the status controls leave. It moves whether or not it has a setting; the condition bits are not
// read.
#pragma once

#include <calderin/CDRXV2TabView.h>

class CDRXV2LFPV2_PrintSettingPanelObject;

class CDRXV2SystemVersionMoveTabView : public CDRXV2MoveTabView {
public:
    static constexpr std::string_view kIdentifierField = "SyMv";

    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Yes without status replies, also without the large-format print-setting pane object.
    bool isMoveCondition() const override;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
};
