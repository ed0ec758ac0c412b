// The printer illustration: one transparent layer picture per printer option the driver lists for the
// picture, chosen by the option's current choice (whose localized text names the file), stacked in the
// driver's order and each stretched to the whole view. Read afresh at every draw.
#pragma once

#include <calderin/CDRXV2View.h>

#include <platform/ui/Image.h>
#include <platform/ui/View.h>

#include <string>
#include <vector>

class CDRXV2PrinterIllustrationPreview;

class CDRXV2NibPrinterIllustrationPreview : public platform::ui::View {
public:
    CDRXV2NibPrinterIllustrationPreview();
    explicit CDRXV2NibPrinterIllustrationPreview(platform::ui::Rect frame);
    OSStatus setPreviewDataSource(CDRXV2PrinterIllustrationPreview* dataSource);
    void drawRect(platform::ui::Rect dirtyRect) override;

private:
    CDRXV2PrinterIllustrationPreview* mPrinterIllustrationPreviewP = nullptr;
};

class CDRXV2PrinterIllustrationPreview : public CDRXV2View {
public:
    ~CDRXV2PrinterIllustrationPreview() override;
    OSStatus setupDataSource() override;
    CDRXV2NibPrinterIllustrationPreview* getNibPrinterIllustrationPreview() const;
    // Marks the nib view for display.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus nibPrinterIllustrationPreview(CDRXV2NibPrinterIllustrationPreview* view, platform::ui::Rect rect);
    // The file names of the layers, bottom first; -50 when the driver lists none or a lookup fails.
    OSStatus getLayerImageFileNameArray(std::vector<std::string>& outNames);
    // An empty name, one that is not a plain file name, or a missing file: no picture.
    virtual platform::ui::ImageRef getNSImageWithName(const std::string& name) const;
};
