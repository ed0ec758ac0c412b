// The double-sided printing pane's own controls: the tab views that follow double-sided printing
// ("DSPr") and face-down output ("FDwn") and open their advanced areas ("OpAv"), the density controls
// that give way when the paper size allows no density, the face-down check box that only reverse output
// order keeps off, and the document-type popup with its pictures. A control never writes inside a
// refresh: what it must change waits for the refresh to end (the view controller's queue).
#pragma once

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/CDRXV2TextField.h>

#include <platform/ui/Image.h>

namespace platform::ui {
class View;
}

// Enabled exactly while double-sided printing is on.
class CDRXV2DoubleSideSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// "OPVw.0" while double-sided printing is on, "OPVw.1" while only face-down output is (hidden under
// reverse output order), hidden otherwise.
class CDRXV2OutputSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The print settings' output order is reverse; no when it cannot be read.
    bool isReversOrder() const;
};

// The advanced area of one mode: enabled while its mode is on, shown while "OpAv" is on, closed
// (after the refresh) when both modes are off; it resizes the pane and refreshes its disclosure.
class CDRXV2OutputAdvancedControlTabView : public CDRXV2TabView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Resizes the pane to its wanted height when that differs from the present one.
    OSStatus updatePDEViewSize();

protected:
    virtual DataID modeDataID() const = 0;
    virtual DataID otherModeDataID() const = 0;
    virtual std::int32_t disclosurePaneID() const = 0;
};

class CDRXV2DoubleSideAdvancedControlTabView : public CDRXV2OutputAdvancedControlTabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);

protected:
    DataID modeDataID() const override { return drxDataID("DSPr"); }
    DataID otherModeDataID() const override { return drxDataID("FDwn"); }
    std::int32_t disclosurePaneID() const override { return 205; }
};

class CDRXV2FaceDownAdvancedControlTabView : public CDRXV2OutputAdvancedControlTabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);

protected:
    DataID modeDataID() const override { return drxDataID("FDwn"); }
    DataID otherModeDataID() const override { return drxDataID("DSPr"); }
    std::int32_t disclosurePaneID() const override { return 405; }
};

class CDRXV2OutputOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

// Shows the default density while the paper size allows no density ("IkDt").
class CDRXV2DoubleSidePrintDensitySlider : public CDRXV2Slider {
public:
    OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range) override;
};

// Hidden while the paper size allows no density.
class CDRXV2DoubleSidePrintDensityEditTextField : public CDRXV2EditTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2DoubleSidePrintDensityUnitTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// Enabled while face-down output can be switched and the output order is normal; otherwise cleared,
// disabled and "FDwn" turned off after the refresh. Left as the check box has it under "AppleUI_WW".
class CDRXV2FaceDownCheckBox : public CDRXV2CheckBox {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    bool isReversOrder() const;
};

// The document types' menu items (tags 0 to 3) carry their 16-point pictures.
class CDRXV2DocTypeIconPopupButton : public CDRXV2PopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateDocTypeMenu();
    // -108 when the picture is not in the UI resources or cannot be read.
    OSStatus getImageByFileNameWithSystemBundle(std::string_view fileName, platform::ui::ImageRef& outImage) const;
};
