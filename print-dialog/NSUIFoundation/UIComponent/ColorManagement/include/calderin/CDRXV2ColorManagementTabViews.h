// The tab views that switch whole areas of the colour-management pane: the ZELO area by the ink mode,
// the colour or black panel, the advanced colour controls, and the page of the colour-matching mode's
// options. Each is recognised by the identifier of
// its first item, decides from the current settings at every refresh, and resizes the pane when the
// height it wants changes.
#pragma once

#include <calderin/CDRXV2TabView.h>

#include <initializer_list>
#include <string_view>

namespace platform::ui {
class View;
}

// Yes when the tab view's first item has one of the identifiers.
bool drxIsTabViewWithFirstItem(const platform::ui::View* view, std::initializer_list<std::string_view> identifiers);

class CDRXV2ColorManagementSwitchTabView : public CDRXV2TabView {
protected:
    // Takes the current and the wanted frame of the pane, runs `change`, and resizes the pane to the
    // wanted height when the two differ.
    OSStatus switchWithResize(const std::function<OSStatus()>& change);
};

class CDRXV2InkSwitchTabView : public CDRXV2ColorManagementSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view) { return drxIsTabViewWithFirstItem(view, { "InSw.0", "InSw.1" }); }
    // Under the application's colour matching the item "InSw.1000" shows and the advanced settings close.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2ColorBlackSwitchTabView : public CDRXV2ColorManagementSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view) { return drxIsTabViewWithFirstItem(view, { "CoPn", "BlPn" }); }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2AdvancedColorControlTabView : public CDRXV2ColorManagementSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view)
    {
        return drxIsTabViewWithFirstItem(view, { "AvSt", "AvSt.CMOp.0" });
    }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2GlintAdvancedColorControlTabView : public CDRXV2ColorManagementSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view) { return drxIsTabViewWithFirstItem(view, { "AvSt.Glint" }); }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The page of the chosen colour-matching mode. An item "CCor.9" stands for the intent 9 under colour
// controls; where the driver allows colour controls under no colour adjustment, the item of value 0 shows
// for no colour adjustment while the vendor matches colours.
class CDRXV2ColorControlOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view)
    {
        return drxIsTabViewWithFirstItem(view, { "CMOp.0", "CMOp.1", "CMOp.2.3", "CCor.9" });
    }
    // The first matching item is shown and selected without a click; with none, the plain tab view's rule.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The large-format print-setting pane's page of the ink mode: a plain tab view switched by "Ink_".
class CDRXV2LFPV2ColorControlOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view)
    {
        return drxIsTabViewWithFirstItem(view, { "NLIn.1", "NLIn.0", "NLIn.3", "NLIn.0.5", "NLIn.1.6" });
    }
};
