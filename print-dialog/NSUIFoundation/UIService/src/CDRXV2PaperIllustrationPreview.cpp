/*
 * Draws a small picture of the sheet with its print area, N-up cells, sample pages and expansion
 * marks. An update reads the print settings into the control's mGeometry and asks the nib view to
 * redraw; drawRect then calls back into the control, which runs prepareImageRect on the view's
 * bounds and, if that succeeds, drawPreviewImage. The original paper and page frames are in points
 * with y growing downwards, while the image frames are in picture units with y growing upwards.
 * The layout is rebuilt from the originals at each draw, so a redraw does not build on the last
 * one.
 */
#include <calderin/CDRXV2PaperIllustrationPreview.h>

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2PMRect.h>

#include <platform/graphics/Context.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Rect = platform::ui::Rect;
using Transform = platform::ui::AffineTransform;

// Lengths in points on the real sheet; nUpLayout multiplies them by mMagnification before using
// them in the picture.
constexpr double kEdge = 8.4;        // about 3 mm
constexpr double kBottomEdge = 39.6; // about 14 mm
constexpr double kCellInset = 3.6;

Transform translation(double dx, double dy)
{
    Transform shift;
    shift.tx = static_cast<float>(dx);
    shift.ty = static_cast<float>(dy);
    return shift;
}

// `transform` followed by the shift.
Transform thenShift(const Transform& transform, double dx, double dy)
{
    return translation(dx, dy).concat(transform);
}

bool finiteRect(const Rect& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

// A view is a few hundred points across; a frame far beyond that (a printable area many times its
// paper) cannot be drawn, and the drawing layer works in single precision.
constexpr double kLayoutLimit = 1e6;

bool drawableRect(const Rect& rect)
{
    // Sizes are tested by magnitude, so zero and negative ones pass here; visibleRect is the test
    // that rejects them.
    return finiteRect(rect) && std::abs(rect.x) <= kLayoutLimit && std::abs(rect.y) <= kLayoutLimit
        && std::abs(rect.width) <= kLayoutLimit && std::abs(rect.height) <= kLayoutLimit;
}

// What is drawn into must have some size: a printable area that vanishes in the picture (or whose cell
// insets leave nothing) is no layout, and a degenerate rectangle upsets the drawing layer.
constexpr double kSmallestDrawn = 1e-3;

bool visibleRect(const Rect& rect)
{
    return drawableRect(rect) && rect.width >= kSmallestDrawn && rect.height >= kSmallestDrawn;
}

} // namespace

// ---- settings -----------------------------------------------------------------------------------------

OSStatus CDRXV2PaperIllustrationGeometry::convertBordersFrame()
{
    if (!mIsCustomPaper)
        return kDRXNoErr;
    double sideMin = 0, topMin = 0, bottomMin = 0;
    switch (mPaperSource) {
    case 5:
    case 47: sideMin = kEdge, topMin = kEdge, bottomMin = kBottomEdge; break;
    case 14: sideMin = kEdge, topMin = kEdge, bottomMin = kEdge; break;
    case 16: sideMin = kEdge; break;
    default: break;
    }
    auto& paper = mOriginalPaperFrame;
    auto& page = mOriginalPageFrame;
    const double left = std::abs(paper.x - page.x);
    const double right = std::abs((paper.x + paper.width) - (page.x + page.width));
    const double top = std::abs(paper.y - page.y);
    const double bottom = std::abs((paper.y + paper.height) - (page.y + page.height));
    // A left margin of 5 is 3.4 short of 8.4: paper.x drops by 3.4, which moves the whole paper
    // left, and page.width loses 3.4 so the right margin stays as it was. The top works the same
    // way; right and bottom just shorten the page. Margins that are already wide enough are left
    // alone.
    if (sideMin > left) {
        paper.x -= sideMin - left;
        page.width -= sideMin - left;
    }
    if (sideMin > right)
        page.width -= sideMin - right;
    if (topMin > top) {
        paper.y -= topMin - top;
        page.height -= topMin - top;
    }
    if (bottomMin > bottom)
        page.height -= bottomMin - bottom;
    return kDRXNoErr;
}

// Adapts the frames of non-custom paper for borderless printing, by paper source. The frames are
// changed in place, so a second call would add up; setPaperAndPageFrameData reads fresh frames
// before it calls this.
OSStatus CDRXV2PaperIllustrationGeometry::convertBorderlessFrame()
{
    if (mIsCustomPaper)
        return kDRXNoErr;
    auto& paper = mOriginalPaperFrame;
    auto& page = mOriginalPageFrame;
    switch (mPaperSource) {
    case 5:
    case 16:
    case 47: paper.x = 0, page.width += 2 * kEdge; break;
    case 6:
    case 8:
    case 17:
    case 19:
    case 20: paper.width -= 2 * kEdge, page.width -= 2 * kEdge; break;
    // The paper moves up by 8.4 and the page loses 48, so the top margin grows by 8.4 and the
    // bottom one by 39.6.
    case 7: paper.y -= kEdge, page.height -= kBottomEdge + kEdge; break;
    case 14: paper.x = 0, paper.y = 0, page.width += 2 * kEdge, page.height += 2 * kEdge; break;
    default: break;
    }
    return kDRXNoErr;
}

void CDRXV2PaperIllustrationGeometry::setNUpData(
    std::uint32_t first, std::uint32_t second, std::int64_t direction, bool border)
{
    // The order of the two counts does not matter; the sheet's shape decides. For 2-up on tall
    // paper the counts 1 and 2 give 2 rows and 1 column, and in landscape 1 row and 2 columns.
    // Needs mIsLandscape and mOriginalPaperFrame to be set already.
    const std::int64_t larger = std::max(first, second), smaller = std::min(first, second);
    const bool tall = mOriginalPaperFrame.height > mOriginalPaperFrame.width;
    const bool rowsLarger = (!mIsLandscape && tall) || (mIsLandscape && !tall);
    mNupRows = rowsLarger ? larger : smaller;
    mNupColumns = rowsLarger ? smaller : larger;
    mNupLayoutDirection = direction;
    mIsEmphasizeNupFrame = mNupRows * mNupColumns >= 2 && border;
}

// ---- layout -------------------------------------------------------------------------------------------

bool CDRXV2PaperIllustrationGeometry::isKnownDirection() const
{
    return mNupLayoutDirection == 1 || mNupLayoutDirection == 3 || mNupLayoutDirection == 5
        || mNupLayoutDirection == 6;
}

// Works out where everything goes in the view. The steps depend on their order: nUpLayout needs
// the paper at 0,0 and not yet turned, then landscape turns the sheet, then one shift centres the
// result. On failure the image frames may be half updated and must not be drawn, so the caller
// checks the status first.
OSStatus CDRXV2PaperIllustrationGeometry::prepareImageRect(Rect bounds)
{
    return drxStatus([&] {
        const auto& paper = mOriginalPaperFrame;
        const auto& page = mOriginalPageFrame;
        // A zero or broken size would divide by zero below: such a sheet has no layout to draw.
        DRX_REQUIRE(finiteRect(paper) && finiteRect(page) && drawableRect(bounds), kDRXParamErr);
        DRX_REQUIRE(paper.width > 0 && paper.height > 0 && page.width > 0 && page.height > 0, kDRXParamErr);
        DRX_REQUIRE(mNupRows > 0 && mNupColumns > 0 && mNupRows <= kMaxNupSide && mNupColumns <= kMaxNupSide,
            kDRXParamErr);
        DRX_REQUIRE(isKnownDirection(), kDRXParamErr);

        const double W = paper.width, H = paper.height;
        // The longer side becomes 100 units: 595 by 842 gives m = 100 / 842, about 0.119, and a
        // paper of about 70.7 by 100. The bounds do not scale the picture, they just centre it.
        if (H > W) {
            mPaperImageFrame = { 0, 0, 100 * W / H, 100 };
            mMagnification = 100 / H;
        } else {
            mPaperImageFrame = { 0, 0, 100, 100 * H / W };
            mMagnification = 100 / W;
        }
        const double m = mMagnification;
        // The y axis turns over here: the page's y becomes its bottom margin, because the picture
        // counts upwards from the paper's lower edge.
        mPageImageFrame = { (page.x - paper.x) * m, ((paper.y + paper.height) - (page.y + page.height)) * m,
            page.width * m, page.height * m };
        DRX_CHECK(nUpLayout());
        if (mIsLandscape) {
            // Taken before the frames are overwritten: the gap above the upright page becomes the
            // gap to its left once the sheet is turned.
            const double top = mPaperImageFrame.maxY() - mPageImageFrame.maxY();
            mPaperImageFrame = rotateRect(mPaperImageFrame);
            mPageImageFrame = rotateRect(mPageImageFrame);
            mPageImageFrame.x = top;
        }
        mPaperImageFrame = mPaperImageFrame.offsetBy(
            (bounds.width - mPaperImageFrame.width) / 2, (bounds.height - mPaperImageFrame.height) / 2);
        // The N-up frames were laid out against a paper at 0,0, so they get the same shift; the
        // cell pitches are distances and need none.
        const double ox = mPaperImageFrame.x, oy = mPaperImageFrame.y;
        mPageImageFrame = mPageImageFrame.offsetBy(ox, oy);
        mNUpPaperImageFrame = mNUpPaperImageFrame.offsetBy(ox, oy);
        mNUpPageImageFrame = mNUpPageImageFrame.offsetBy(ox, oy);

        const auto& cell = mNUpPageImageFrame;
        // The sample picture is square: it takes the cell's shorter side and sits in the middle of
        // the longer one. A 40 by 60 cell gets a 40 by 40 square raised by 10.
        if (cell.height > cell.width)
            mPrintCharactorImageFrame = { cell.x, cell.y + (cell.height - cell.width) / 2, cell.width, cell.width };
        else
            mPrintCharactorImageFrame = { cell.x + (cell.width - cell.height) / 2, cell.y, cell.height, cell.height };
        if (mIsPageRotate) {
            const auto& c = mNUpPaperImageFrame;
            auto& square = mPrintCharactorImageFrame;
            // Reflects the square through the centre of its cell, as a half turn would. With c
            // from 10 to 50, a square from 12 to 32 moves to 28 to 48.
            square.x = 2 * c.x + c.width - (square.x + square.width);
            square.y = 2 * c.y + c.height - (square.y + square.height);
        }
        // Sizes far apart in scale overflow or vanish on the way: no layout either.
        DRX_REQUIRE(visibleRect(mPaperImageFrame) && visibleRect(mPageImageFrame)
                && visibleRect(mNUpPaperImageFrame) && visibleRect(mNUpPageImageFrame)
                && visibleRect(mPrintCharactorImageFrame) && std::abs(mNUpOffsetWidth) <= kLayoutLimit
                && std::abs(mNUpOffsetHeight) <= kLayoutLimit && mMagnification > 0,
            kDRXParamErr);
    });
}

// Fits the grid into the sheet and computes the first cell; the drawing loops reach the others by
// stepping with mNUpOffsetWidth and mNUpOffsetHeight. A 1 by 1 grid takes the same path, so a
// single page is shrunk into the margin too.
OSStatus CDRXV2PaperIllustrationGeometry::nUpLayout()
{
    return drxStatus([&] {
        const double m = mMagnification;
        Rect area = mPaperImageFrame.insetBy(kEdge * m, kEdge * m);
        if (mIsLandscape)
            area = rotateRect(area);
        Rect cell = mPaperImageFrame;
        Rect printable = mPageImageFrame;
        // Decides whether pages lie crosswise compared with the upright paper. A 2 by 1 grid turns
        // them in portrait, a 1 by 1 or 2 by 2 grid in landscape. The page's top margin then
        // becomes its left one.
        if ((mNupRows == mNupColumns && mIsLandscape) || (mNupRows != mNupColumns && !mIsLandscape)) {
            cell = rotateRect(mPaperImageFrame);
            printable = rotateRect(mPageImageFrame);
            printable.x = mPaperImageFrame.maxY() - mPageImageFrame.maxY();
        }
        const double rows = static_cast<double>(mNupRows), columns = static_cast<double>(mNupColumns);
        // The tighter direction sets the scale, so cells keep their proportions. For an area of 60
        // by 98, a cell of 100 by 70, 2 rows and 1 column, it is min(60 / 100, 98 / 140) = 0.6.
        const double s = std::min(area.width / (columns * cell.width), area.height / (rows * cell.height));
        DRX_REQUIRE(isKnownDirection(), kDRXParamErr);
        mNUpOffsetWidth = area.width / columns;
        mNUpOffsetHeight = area.height / rows;
        // Numbering starts in the top row, which has the highest y here, hence rows - 1 pitches
        // up; filling from the right starts at the last column.
        Rect first { area.x + (fillsFromRight() ? (columns - 1) * mNUpOffsetWidth : 0),
            area.y + (rows - 1) * mNUpOffsetHeight, cell.width * s, cell.height * s };
        first = first.offsetBy((mNUpOffsetWidth - first.width) / 2, (mNUpOffsetHeight - first.height) / 2);
        mNUpPaperImageFrame = first.insetBy(kCellInset * m, kCellInset * m);
        // printable is still relative to the paper's corner, so it is scaled first and then moved
        // to the cell's own corner.
        Rect page { printable.x * s, printable.y * s, printable.width * s, printable.height * s };
        mNUpPageImageFrame
            = page.insetBy(kCellInset * m, kCellInset * m).offsetBy(mNUpPaperImageFrame.x, mNUpPaperImageFrame.y);
    });
}

// ---- transforms ---------------------------------------------------------------------------------------

Transform CDRXV2PaperIllustrationGeometry::insetPaperFrame(Transform transform) const
{
    // Adds the shift that puts the paper's centre back where it was before the transform. width
    // and height keep their sign: under a half turn, a paper from 10 to 80 maps to -10 to -80 with
    // centre -45, so the shift is 90 and the paper covers 10 to 80 again.
    const auto& p = mPaperImageFrame;
    const auto origin = transform.apply({ static_cast<float>(p.x), static_cast<float>(p.y) });
    const double width = transform.a * p.width + transform.c * p.height;
    const double height = transform.b * p.width + transform.d * p.height;
    transform = thenShift(transform, 0, (p.y + p.height / 2) - (origin.y + height / 2));
    return thenShift(transform, (p.x + p.width / 2) - (origin.x + width / 2), 0);
}

Transform CDRXV2PaperIllustrationGeometry::insetPageFrame(Transform transform) const
{
    transform = insetPaperFrame(transform);
    // Mirroring reverses the columns, so the first cell must land at the far end of the row. With
    // 2 columns at a pitch of 40 and the first centred at 20, it goes to 60 and the second to 20.
    const double rowShift = (fillsFromRight() ? -1.0 : 1.0) * static_cast<double>(mNupColumns - 1) * mNUpOffsetWidth;
    const auto centreOnto = [&](const Rect& target) {
        const auto& page = mNUpPageImageFrame;
        const double x0 = transform.apply({ static_cast<float>(page.x), static_cast<float>(page.y) }).x;
        const double w0 = std::abs(transform.a * page.width + transform.c * page.height) / 2;
        // The half width is subtracted because a mirrored rectangle extends to the left of x0.
        // This holds for transforms with a negative horizontal scale, such as the one
        // flipHorizontallyForPage passes.
        transform = thenShift(transform, (target.x + target.width / 2) - (x0 - w0), 0);
        transform = thenShift(transform, rowShift, 0);
    };
    centreOnto(mNUpPaperImageFrame);
    // This second pass measures from the shifted position, so its target replaces the first one
    // instead of adding to it.
    if (mIsPageRotate)
        centreOnto(mPrintCharactorImageFrame);
    return transform;
}

Transform CDRXV2PaperIllustrationGeometry::rotate180() const
{
    Transform turn;
    turn.a = -1;
    turn.d = -1;
    return insetPaperFrame(turn);
}

Transform CDRXV2PaperIllustrationGeometry::flipHorizontallyForPage() const
{
    Transform mirror;
    mirror.a = -1;
    return insetPageFrame(mirror);
}

Transform CDRXV2PaperIllustrationGeometry::printAreaTransform() const
{
    // Applies to the outlines and marks. The sample pictures are not turned, as prepareImageRect
    // has already moved their squares.
    return mIsPageRotate ? rotate180() : Transform::identity();
}

// ---- drawing ------------------------------------------------------------------------------------------

std::string CDRXV2PaperIllustrationGeometry::getPrintCharactorImageName(std::int64_t n) const
{
    // The colour setting shows in page 1 alone: n = 2 gives Nup_2.png, while n = 1 with mColor 0
    // gives Nup_1_Mono.png in a grid and A_Mono.png on a single page.
    if (n != 1)
        return "Nup_" + std::to_string(n) + ".png";
    const char* kind = (mColor == 0 || mColor == 3) ? "Mono" : mColor == 5 ? "Duotone" : "Color";
    return (mNupRows * mNupColumns >= 2 ? std::string("Nup_1_") : std::string("A_")) + kind + ".png";
}

void CDRXV2PaperIllustrationGeometry::drawPaperImage() const
{
    auto* context = platform::ui::GraphicsContext::current();
    DRX_REQUIRE(context, kDRXParamErr);
    context->setFillColor(platform::ui::Color::grey(0.5));
    // The shadow goes first, 3 units right and 3 down, so the white sheet covers all but its edge.
    context->fillRect(mPaperImageFrame.offsetBy(3, -3));
    context->setFillColor(platform::ui::Color::white());
    context->fillRect(mPaperImageFrame);
}

void CDRXV2PaperIllustrationGeometry::drawPrintCharactorImage(const PictureSource& pictures) const
{
    const auto draw = [&](std::int64_t n, const Rect& square) {
        const auto picture = pictures ? pictures(getPrintCharactorImageName(n)) : nullptr;
        DRX_REQUIRE(picture, kDRXParamErr);
        picture->drawInRect(square, 1);
    };
    const double step = fillsFromRight() ? -mNUpOffsetWidth : mNUpOffsetWidth;
    std::int64_t k = 1;
    // Directions 1 and 3 number along the rows, 5 and 6 down the columns. In a grid of 2 rows and
    // 3 columns the top row shows 1 2 3 for the former and 1 3 5 for the latter, counted from the
    // starting side.
    if (mNupLayoutDirection == 1 || mNupLayoutDirection == 3) {
        for (std::int64_t r = 0; r < mNupRows; ++r, k += mNupColumns) {
            Rect square = mPrintCharactorImageFrame.offsetBy(0, -static_cast<double>(r) * mNUpOffsetHeight);
            for (std::int64_t c = 0; c < mNupColumns; ++c, square = square.offsetBy(step, 0))
                draw(k + c, square);
        }
    } else if (mNupLayoutDirection == 5 || mNupLayoutDirection == 6) {
        for (std::int64_t c = 0; c < mNupColumns; ++c, k += mNupRows) {
            Rect square = mPrintCharactorImageFrame.offsetBy(static_cast<double>(c) * step, 0);
            for (std::int64_t r = 0; r < mNupRows; ++r, square = square.offsetBy(0, -mNUpOffsetHeight))
                draw(k + r, square);
        }
    } else {
        DRX_THROW(kDRXParamErr);
    }
}

void CDRXV2PaperIllustrationGeometry::drawNUpPrintAreaImage() const
{
    DRX_REQUIRE(isKnownDirection(), kDRXParamErr);
    const double step = fillsFromRight() ? -mNUpOffsetWidth : mNUpOffsetWidth;
    for (std::int64_t r = 0; r < mNupRows; ++r) {
        Rect frame = mNUpPageImageFrame.offsetBy(0, -static_cast<double>(r) * mNUpOffsetHeight);
        for (std::int64_t c = 0; c < mNupColumns; ++c, frame = frame.offsetBy(step, 0)) {
            auto path = platform::ui::BezierPath::withRect(frame);
            path.setLineWidth(0.1);
            path.stroke();
        }
    }
}

void CDRXV2PaperIllustrationGeometry::drawPrintAreaImage() const
{
    auto path = platform::ui::BezierPath::withRect(mPageImageFrame);
    path.setLineWidth(0.5);
    path.setLineDash({ 2, 2 }, 0);
    path.stroke();
}

void CDRXV2PaperIllustrationGeometry::drawExpandMark(const PictureSource& pictures) const
{
    const auto width = pictures ? pictures("Expand_W.png") : nullptr;
    const auto height = pictures ? pictures("Expand_H.png") : nullptr;
    // Both pictures are required before the first is drawn, so a missing one leaves no half set of
    // marks.
    DRX_REQUIRE(width && height, kDRXParamErr);
    const auto& p = mPageImageFrame;
    constexpr double side = 16;
    // The marks touch the print area's edges from the inside, halfway along: with p.width 70 the
    // right one starts at p.x + 54.
    width->drawInRect({ p.x, p.y + p.height / 2 - side / 2, side, side }, 1);
    width->drawInRect({ p.x + p.width - side, p.y + p.height / 2 - side / 2, side, side }, 1);
    height->drawInRect({ p.x + p.width / 2 - side / 2, p.y + p.height - side, side, side }, 1);
    height->drawInRect({ p.x + p.width / 2 - side / 2, p.y, side, side }, 1);
}

OSStatus CDRXV2PaperIllustrationGeometry::drawPreviewImage(const PictureSource& pictures) const
{
    using platform::ui::GraphicsContext;
    // Each step runs in a state of its own, so no transform or antialiasing change outlives it.
    const auto inState = [](auto&& step) {
        GraphicsContext::saveGraphicsState();
        // The failure is caught so that the saved state is restored first; DRX_CHECK then passes
        // it on and ends the drawing.
        const OSStatus status = drxCaught(step);
        GraphicsContext::restoreGraphicsState();
        DRX_CHECK(status);
    };
    const auto context = [] {
        auto* current = GraphicsContext::current();
        DRX_REQUIRE(current, kDRXParamErr);
        return current;
    };
    return drxStatus([&] {
        drawPaperImage();
        inState([&] {
            if (mIsFlipHorizontal)
                context()->concat(flipHorizontallyForPage());
            drawPrintCharactorImage(pictures);
        });
        if (mNupRows * mNupColumns >= 2)
            inState([&] {
                auto* current = context();
                current->graphicsContext().setShouldAntialias(false);
                current->concat(printAreaTransform());
                current->setStrokeColor(
                    mIsEmphasizeNupFrame ? platform::ui::Color::black() : platform::ui::Color::grey(2.0 / 3.0));
                drawNUpPrintAreaImage();
            });
        inState([&] {
            auto* current = context();
            current->graphicsContext().setShouldAntialias(false);
            current->concat(printAreaTransform());
            current->setStrokeColor(platform::ui::Color::black());
            drawPrintAreaImage();
        });
        if (mIsExpandPage)
            inState([&] {
                context()->concat(printAreaTransform());
                drawExpandMark(pictures);
            });
    });
}

// ---- nib view -----------------------------------------------------------------------------------------

CDRXV2NibPaperIllustrationPreview::CDRXV2NibPaperIllustrationPreview() = default;

CDRXV2NibPaperIllustrationPreview::CDRXV2NibPaperIllustrationPreview(platform::ui::Rect frame)
    : platform::ui::View(frame)
{
}

OSStatus CDRXV2NibPaperIllustrationPreview::setPreviewDataSource(CDRXV2PaperIllustrationPreview* dataSource)
{
    // A plain pointer with no ownership; the control clears it in its destructor.
    mPaperIllustrationPreviewP = dataSource;
    return kDRXNoErr;
}

void CDRXV2NibPaperIllustrationPreview::drawRect(platform::ui::Rect dirtyRect)
{
    if (mPaperIllustrationPreviewP)
        (void)mPaperIllustrationPreviewP->nibPaperIllustrationPreview(this, dirtyRect);
}

// ---- control ------------------------------------------------------------------------------------------

CDRXV2PaperIllustrationPreview::~CDRXV2PaperIllustrationPreview()
{
    // The nib view may outlive the control; it must not call back into it.
    if (auto* view = getNibPaperIllustrationPreview())
        view->setPreviewDataSource(nullptr);
}

CDRXV2NibPaperIllustrationPreview* CDRXV2PaperIllustrationPreview::getNibPaperIllustrationPreview() const
{
    return dynamic_cast<CDRXV2NibPaperIllustrationPreview*>(getNibControl());
}

OSStatus CDRXV2PaperIllustrationPreview::setupDataSource()
{
    auto* view = getNibPaperIllustrationPreview();
    if (!view)
        return kDRXMemFullErr;
    return view->setPreviewDataSource(this);
}

OSStatus CDRXV2PaperIllustrationPreview::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        DRX_CHECK(setupPreviewInputData());
        if (auto* view = getNibPaperIllustrationPreview())
            view->setNeedsDisplay();
    });
}

OSStatus CDRXV2PaperIllustrationPreview::setupPreviewInputData()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        auto& g = mGeometry;
        std::int64_t expand = 0, borderless = 0, colour = 0, orientation = 0, rotate = 0;
        DRX_CHECK(data->getDataByDataID(drxDataID("PSrc"), g.mPaperSource));
        DRX_CHECK(data->getDataByDataID(drxDataID("ExpaPage"), expand));
        DRX_CHECK(data->getDataByDataID(drxDataID("Bdls"), borderless));
        DRX_CHECK(data->getDataByDataID(drxDataID("Ink_"), colour));
        DRX_CHECK(data->getDataByDataID(drxDataID("OSOr"), orientation));
        DRX_CHECK(data->getDataByDataID(drxDataID("OS18"), rotate));
        g.mIsCustomPaper = data->isCustomPaper();
        g.mIsExpandPage = expand == 1;
        g.mIsBorderless = borderless == 1;
        g.mIsLandscape = orientation == 1;
        g.mIsPageRotate = rotate == 1;
        g.mColor = colour;
        g.mScalling = 1.0;
        // Order matters: the frames need the paper source and the custom and borderless flags, and
        // the grid needs the finished frames and mIsLandscape.
        DRX_CHECK(setPaperAndPageFrameData());
        DRX_CHECK(setNUpData());
        DRX_CHECK(setFlipHorizontalData());
    });
}

OSStatus CDRXV2PaperIllustrationPreview::setPaperAndPageFrameData()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data && data->getNVIJDataManager(), kDRXMemFullErr);
        bool flag = false;
        double zoom = 0;
        PMRect paper, page;
        platform::Value name;
        DRX_CHECK(data->getNVIJDataManager()->getOutputPaperSizeInfo(flag, zoom, paper, page, name));
        // Fresh frames replace the corrected ones here, so the margin corrections below do not
        // pile up from update to update.
        mGeometry.mOriginalPaperFrame = UDRXV2PMRect::nSRectWithPMRect(paper);
        mGeometry.mOriginalPageFrame = UDRXV2PMRect::nSRectWithPMRect(page);
        DRX_CHECK(mGeometry.mIsBorderless ? mGeometry.convertBorderlessFrame() : mGeometry.convertBordersFrame());
    });
}

OSStatus CDRXV2PaperIllustrationPreview::setNUpData()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        bool nUp = false, border = false;
        std::uint32_t rows = 1, columns = 1;
        std::uint16_t direction = 1;
        if (auto* settings = data->getPMPrintSettings()) {
            // When N-up is off or cannot be read, the preview falls back to one page with
            // direction 1 instead of failing.
            if (settings->getNUp(nUp, rows, columns, direction) != kDRXNoErr || !nUp)
                rows = 1, columns = 1, direction = 1;
            if (settings->getIsPMBorder(border) != kDRXNoErr)
                border = false;
        }
        mGeometry.setNUpData(rows, columns, direction, border);
    });
}

OSStatus CDRXV2PaperIllustrationPreview::setFlipHorizontalData()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t hori = 0, osfh = 0;
        // Either setting is enough to mirror, and one that cannot be read counts as off, unlike
        // the reads in setupPreviewInputData, which stop the update.
        const bool hasHori = data->getDataByDataID(drxDataID("Hori"), hori) == kDRXNoErr;
        const bool hasOsfh = data->getDataByDataID(drxDataID("OSFH"), osfh) == kDRXNoErr;
        mGeometry.mIsFlipHorizontal = (hasHori && hori == 1) || (hasOsfh && osfh == 1);
    });
}

OSStatus CDRXV2PaperIllustrationPreview::nibPaperIllustrationPreview(
    CDRXV2NibPaperIllustrationPreview* view, platform::ui::Rect)
{
    return drxStatus([&] {
        DRX_REQUIRE(view, kDRXMemFullErr);
        DRX_CHECK(mGeometry.prepareImageRect(view->bounds()));
        DRX_CHECK(mGeometry.drawPreviewImage([this](const std::string& name) { return getNSImageWithName(name); }));
    });
}

platform::ui::ImageRef CDRXV2PaperIllustrationPreview::getNSImageWithName(const std::string& name) const
{
    return CDRXV2IllustrationPictures::pictureNamed(*this, name);
}
