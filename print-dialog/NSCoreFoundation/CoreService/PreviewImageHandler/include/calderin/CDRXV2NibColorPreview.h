// The nib view a colour preview draws in: its data source (the preview control, not owned) draws
// each requested rectangle.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/View.h>

class CDRXV2NibColorPreview;

// What a preview control offers the view it draws in.
class CDRXV2NibColorPreviewDataSource {
public:
    virtual ~CDRXV2NibColorPreviewDataSource() = default;
    virtual void nibColorPreview(CDRXV2NibColorPreview* view, platform::ui::Rect rect) = 0;
};

class CDRXV2NibColorPreview : public platform::ui::View {
public:
    CDRXV2NibColorPreview() = default;
    explicit CDRXV2NibColorPreview(platform::ui::Rect frame)
        : View(frame)
    {
    }

    OSStatus setPreviewDataSource(CDRXV2NibColorPreviewDataSource* dataSource)
    {
        mColorPreviewP = dataSource;
        return kDRXNoErr;
    }
    CDRXV2NibColorPreviewDataSource* getPreviewDataSource() const { return mColorPreviewP; }
    // Nothing without a data source.
    void drawRect(platform::ui::Rect dirtyRect) override
    {
        if (mColorPreviewP)
            mColorPreviewP->nibColorPreview(this, dirtyRect);
    }

protected:
    std::string_view kitClassName() const override { return "CDRXV2NibColorPreview"; }

private:
    CDRXV2NibColorPreviewDataSource* mColorPreviewP = nullptr;
};
