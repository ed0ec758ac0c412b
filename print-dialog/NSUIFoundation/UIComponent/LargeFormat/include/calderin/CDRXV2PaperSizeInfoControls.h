// Read-only text of the large-format panes: the input paper, the output paper it is enlarged or reduced
// onto, the zoom, their captions and the arrow between input and output. None holds a setting: each
// refresh asks the settings model, which has the driver work the output paper out. Main thread only.
#pragma once

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2TextField.h>

#include <string>

struct PMRect;

class CDRXV2InputPaperSizeTextField : public CDRXV2TextField {
public:
    CDRXV2InputPaperSizeTextField() { initializeClass_CDRXInputPaperSizeTextField(); }
    ~CDRXV2InputPaperSizeTextField() override { cleanUpClass_CDRXInputPaperSizeTextField(); }
    // The settings model's localized name of the current paper.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    OSStatus showInputPaperName();
    // Width x height of the output paper and the unit's caption, as the settings model writes a size.
    OSStatus showPaperSize(const PMRect& paperRect);
    // Hidden exactly when enlargement ("ExpaPage") is off.
    OSStatus hideWithoutEnlargement();

private:
    void initializeClass_CDRXInputPaperSizeTextField() { }
    void cleanUpClass_CDRXInputPaperSizeTextField() { }
};

class CDRXV2OutputPaperSizeTextField : public CDRXV2InputPaperSizeTextField {
public:
    // Under "FY12LFPNewUI" the input paper when the driver says so, else the output paper's name; the
    // size otherwise. Shown under "FY17LFPUI", else only while enlargement is on.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2OutputPaperSizeFY17UITextField : public CDRXV2InputPaperSizeTextField {
public:
    // Same size and banner show the input paper; fit to output size leaves the text to the switch tab's
    // popup; any other choice shows the output paper's name or size. The visibility is left alone.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2OutputPaperSizeTitleTextField : public CDRXV2InputPaperSizeTextField {
public:
    // Under "FY12LFPNewUI" hidden exactly when enlargement is off; shown otherwise. The text is the layout's.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2ZoomPaperSizeTextField : public CDRXV2TextField {
public:
    // The zoom times the scaling factor with two fraction digits; hidden while enlargement is off.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2ZoomPaperSizeUnitTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2PaperSizeInfoArrowImageView : public CDRXV2ImageView {
public:
    static constexpr const char* kArrowImageFileName = "BottomArrow.png";

    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // Under "FY12LFPNewUI" hidden exactly when enlargement is off; a failed refresh removes the image.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
