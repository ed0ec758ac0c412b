// Paper geometry as the paper illustration lays it out and draws it: paper and printable area (any
// doubles, zero, negative, NaN), the grid, its direction and the flags. Nothing may crash, divide by
// zero into a layout, or loop without bound; an accepted layout has finite frames.
#include <calderin/CDRXV2PaperIllustrationPreview.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Takes values off the front of the input. A read never fails: once the bytes run out it gives
// zero, so an input of any length, even an empty one, fills the whole geometry.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    template <class T> T next()
    {
        T value {};
        // A short tail fills only the first bytes of the value and the rest keep the zero set
        // above. With 3 bytes left, a double takes those 3 and size drops to 0.
        const std::size_t n = std::min(sizeof(T), size);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

bool finite(const platform::ui::Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in { data, size };
    CDRXV2PaperIllustrationGeometry g;
    // Braced lists are evaluated left to right, so the eight doubles are bytes 0 to 63 in order,
    // the four grid and source numbers bytes 64 to 67, and the flags byte 68. Reordering these
    // reads changes what a saved input means.
    g.mOriginalPaperFrame = { in.next<double>(), in.next<double>(), in.next<double>(), in.next<double>() };
    g.mOriginalPageFrame = { in.next<double>(), in.next<double>(), in.next<double>(), in.next<double>() };
    // Signed, so zero and negative grids down to -128 get through to the layout.
    g.mNupRows = in.next<std::int8_t>();
    g.mNupColumns = in.next<std::int8_t>();
    g.mNupLayoutDirection = in.next<std::int8_t>();
    g.mPaperSource = in.next<std::int8_t>();
    const auto flags = in.next<std::uint8_t>();
    g.mIsLandscape = flags & 1;
    g.mIsFlipHorizontal = flags & 2;
    g.mIsPageRotate = flags & 4;
    g.mIsExpandPage = flags & 8;
    g.mIsCustomPaper = flags & 16;
    g.mIsEmphasizeNupFrame = flags & 32;
    // Bit 6 picks the conversion and bit 7 is ignored: 0x41 is a landscape sheet through the
    // borderless one.
    if (flags & 64)
        g.convertBorderlessFrame();
    else
        g.convertBordersFrame();

    // Built on the first input and kept; being static, it can be used by the captureless lambda
    // below.
    static const auto picture = [] {
        auto rep = *platform::ui::BitmapImageRep::create(2, 2);
        rep->setColor(platform::ui::Color::rgb(1, 0, 0), 0, 0);
        return platform::ui::Image::withRepresentations({ 2, 2 }, { rep });
    }();
    auto rep = *platform::ui::BitmapImageRep::create(48, 48);
    if (g.prepareImageRect({ 0, 0, 48, 48 }) != kDRXNoErr)
        return 0;
    // The grid is judged after the layout, not as read: rows of -128 may come in, but an accepted
    // layout must have brought them to 1 or more.
    if (!finite(g.mPaperImageFrame) || !finite(g.mNUpPageImageFrame) || !finite(g.mPrintCharactorImageFrame)
        || g.mNupRows < 1 || g.mNupColumns < 1 || g.mNupRows > CDRXV2PaperIllustrationGeometry::kMaxNupSide
        || g.mNupColumns > CDRXV2PaperIllustrationGeometry::kMaxNupSide)
        std::abort();
    platform::ui::GraphicsContext::setCurrent(platform::ui::GraphicsContext::withBitmapImageRep(rep));
    g.drawPreviewImage([](const std::string&) { return picture; });
    // The current context outlives this call, so it is cleared before the next input.
    platform::ui::GraphicsContext::setCurrent(nullptr);
    return 0;
}
