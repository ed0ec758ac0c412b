// The ZELO preview: the sample picture as the monochrome tint of the tone circle prints it, recomputed by
// the ZELO handler at every refresh (which processes only after a change) and drawn over the nib view's
// bounds. The nib view draws nothing itself; it hands its drawing to the preview, which it does not own.
#pragma once

#include <calderin/CDRXV2CGImage.h>
#include <calderin/CDRXV2View.h>
#include <calderin/CDRXV2ZELOPreviewHandler.h>

#include <platform/ui/View.h>

class CDRXV2ZELOPreview;

// Draws the picture scaled to the view's whole bounds into the current context; nothing without a valid
// picture or context, and a failed draw shows nothing for that pass.
void drxDrawPreviewImage(platform::ui::View* view, CDRXV2CGImage* image);

class CDRXV2NibZELOPreview : public platform::ui::View {
public:
    using View::View;
    OSStatus setPreviewDataSource(CDRXV2ZELOPreview* dataSource)
    {
        mZELOPreviewP = dataSource;
        return kDRXNoErr;
    }
    void drawRect(platform::ui::Rect dirtyRect) override;

protected:
    std::string_view kitClassName() const override { return "CDRXV2NibZELOPreview"; }

private:
    CDRXV2ZELOPreview* mZELOPreviewP = nullptr;
};

class CDRXV2ZELOPreview : public CDRXV2View {
public:
    ~CDRXV2ZELOPreview() override;
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setupDataSource() override;
    // Recomputes and shows the picture; any failure answers -50 and leaves the shown picture.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The picture becomes a copy of the bitmap's pixels; -108 without an image object.
    OSStatus setPreviewCGContext(CGContextRef context);
    // Draws the picture scaled to the view's whole bounds; nothing before the first refresh.
    OSStatus nibZELOPreview(CDRXV2NibZELOPreview* view, platform::ui::Rect rect);
    CDRXV2NibZELOPreview* getNibZELOPreview() const;
    CDRXV2CGImage* getPreviewImage() const { return mPreviewImageP.get(); }

private:
    platform::Ref<CDRXV2CGImage> mPreviewImageP;
    platform::Ref<CDRXV2ZELOPreviewHandler> mZELOPreviewHandlerP;
};
