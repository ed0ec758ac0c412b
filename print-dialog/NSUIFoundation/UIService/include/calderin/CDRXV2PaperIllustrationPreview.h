// The paper illustration: the sheet that will be printed, with its drop shadow, one sample picture per
// page where the pages-per-sheet layout puts it, the page frames, the dashed printable area and the
// arrows of an expanded page. The settings are read at every refresh; the layout is made afresh from
// the view's bounds at every draw.
#pragma once

#include <calderin/CDRXV2View.h>

#include <platform/ui/Geometry.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Image.h>
#include <platform/ui/View.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

// What the illustration shows and where: the settings read, then the layout in view coordinates.
class CDRXV2PaperIllustrationGeometry {
public:
    using Rect = platform::ui::Rect;
    using PictureSource = std::function<platform::ui::ImageRef(const std::string& name)>;

    // A grid larger than this on a side is no pages-per-sheet layout the print system makes.
    static constexpr std::int64_t kMaxNupSide = 16;

    // Paper and printable area in points: x the left edge, y the top edge measured downwards.
    Rect mOriginalPaperFrame;
    Rect mOriginalPageFrame;
    std::int64_t mPaperSource = std::numeric_limits<std::int64_t>::min();
    bool mIsCustomPaper = false;
    bool mIsPageRotate = false;
    bool mIsFlipHorizontal = false;
    bool mIsExpandPage = false;
    bool mIsBorderless = false;
    std::int64_t mColor = 1;
    bool mIsLandscape = false;
    std::int64_t mNupRows = 0;
    std::int64_t mNupColumns = 0;
    std::int64_t mNupLayoutDirection = 0;
    bool mIsEmphasizeNupFrame = false;
    bool mIsFlipVertical = false;
    double mRotateAngle = 0;
    double mScalling = 1.0;

    double mMagnification = 0;
    Rect mPaperImageFrame;
    Rect mPageImageFrame;
    Rect mPrintCharactorImageFrame;
    Rect mNUpPaperImageFrame;
    Rect mNUpPageImageFrame;
    double mNUpOffsetWidth = 0;
    double mNUpOffsetHeight = 0;

    // The smallest margins of a user-defined size on the paper source.
    OSStatus convertBordersFrame();
    OSStatus convertBorderlessFrame();
    // Rows and columns of the grid from the layout's two numbers and the sheet's orientation.
    void setNUpData(std::uint32_t first, std::uint32_t second, std::int64_t direction, bool border);

    // The layout in `bounds`; -50 (and no layout) for a paper or printable area that is empty,
    // negative or not finite, a grid of no rows or columns or too many, or a bad direction.
    OSStatus prepareImageRect(Rect bounds);
    // Draws the laid-out illustration into the current graphics context; a failing step stops the
    // rest and answers -50.
    OSStatus drawPreviewImage(const PictureSource& pictures) const;
    // The sample picture of page `n` ("A_Color.png", "Nup_1_Mono.png", "Nup_3.png", ...).
    std::string getPrintCharactorImageName(std::int64_t n) const;

    static Rect rotateRect(Rect rect) { return { rect.y, rect.x, rect.height, rect.width }; }

    // The transforms about the paper picture and about the grid's page cells.
    platform::ui::AffineTransform insetPaperFrame(platform::ui::AffineTransform transform) const;
    platform::ui::AffineTransform insetPageFrame(platform::ui::AffineTransform transform) const;
    platform::ui::AffineTransform rotate180() const;
    platform::ui::AffineTransform flipHorizontallyForPage() const;

private:
    OSStatus nUpLayout();
    bool fillsFromRight() const { return mNupLayoutDirection == 3 || mNupLayoutDirection == 6; }
    bool isKnownDirection() const;
    void drawPaperImage() const;
    void drawPrintCharactorImage(const PictureSource& pictures) const;
    void drawNUpPrintAreaImage() const;
    void drawPrintAreaImage() const;
    void drawExpandMark(const PictureSource& pictures) const;
    platform::ui::AffineTransform printAreaTransform() const;
};

class CDRXV2PaperIllustrationPreview;

// The nib view: it draws what its data source lays out.
class CDRXV2NibPaperIllustrationPreview : public platform::ui::View {
public:
    CDRXV2NibPaperIllustrationPreview();
    explicit CDRXV2NibPaperIllustrationPreview(platform::ui::Rect frame);
    OSStatus setPreviewDataSource(CDRXV2PaperIllustrationPreview* dataSource);
    void drawRect(platform::ui::Rect dirtyRect) override;

private:
    CDRXV2PaperIllustrationPreview* mPaperIllustrationPreviewP = nullptr;
};

class CDRXV2PaperIllustrationPreview : public CDRXV2View {
public:
    ~CDRXV2PaperIllustrationPreview() override;
    OSStatus setupDataSource() override;
    CDRXV2NibPaperIllustrationPreview* getNibPaperIllustrationPreview() const;
    // Reads the settings and marks the nib view for display.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus setupPreviewInputData();
    OSStatus setPaperAndPageFrameData();
    OSStatus setNUpData();
    OSStatus setFlipHorizontalData();
    OSStatus nibPaperIllustrationPreview(CDRXV2NibPaperIllustrationPreview* view, platform::ui::Rect rect);
    // A sample picture among the UI resources, cached by path and modification time.
    virtual platform::ui::ImageRef getNSImageWithName(const std::string& name) const;

    CDRXV2PaperIllustrationGeometry& geometry() { return mGeometry; }
    const CDRXV2PaperIllustrationGeometry& geometry() const { return mGeometry; }

private:
    CDRXV2PaperIllustrationGeometry mGeometry;
};
