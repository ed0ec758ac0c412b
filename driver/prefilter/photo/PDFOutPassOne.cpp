// The pass-one device.
#include "photo/PDFOutPassOne.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxState.h"
#include "interface/CColorSyncTransform.h"
#include "interface/CPassManager.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"
#include "pdf/Dict.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"
#include "pdf/ScopedObject.h"
#include "photo/TwoPass.h"

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFData.h>
#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/CException.h>
#include <driver/utility/UEnv.h>

#include <platform/graphics/ColorProfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace {

// The largest image whose pixels pass one decodes (the platform draws no larger one either).
constexpr std::uint64_t kMaxPixels = 1ull << 28;

// Collects a page's placed images for the photo passes and starts those passes on destruction.
// drawImage screens each image; DoProcessGlintPreSampling turns an accepted one into a record of
// placement, angle, source rectangle and RGB pixels, which TwoPass groups with its neighbours. The
// colour helpers read the image's ICC profile, decide by its description whether to convert, and
// keep the unconverted pixels when that fails. TwoPass holds the shared state: its stop and
// soft-mask flags carry over between draw calls, so drawing order matters.
FPoint transformed(const double* m, double x, double y) { return FPoint{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]}; }

// The bound of the corners, flipped to a downward y from the page top and scaled to output pixels.
FRect deviceRect(const FRectangleVertex& corners, double pageHeight, double h, double v)
{
    FRect bound;
    GetBoundRect(corners, false, &bound);
    // PDF units are 1/72 inch: at 300 dpi on a page 792 high, x = 36 becomes 150 and y = 720
    // becomes (792 - 720) * 300 / 72 = 300.
    return FRect{bound.x0 * h / 72, (pageHeight - bound.y0) * v / 72, bound.x1 * h / 72, (pageHeight - bound.y1) * v / 72};
}

FPoint rotated(FPoint p, double radians)
{
    return FPoint{p.x * std::cos(radians) - p.y * std::sin(radians), p.x * std::sin(radians) + p.y * std::cos(radians)};
}

// Maps 16.16 fixed point, where 65536 is full intensity, to a rounded byte: 32768 gives 128 and
// 65536 gives 255.
std::uint8_t byteOf(int component) { return std::uint8_t(std::clamp((component * 255 + 32768) >> 16, 0, 255)); }

} // namespace

PDFOutPassOne::PDFOutPassOne(PrintParameter* parameters, TwoPass* twoPass) : m_parameters(parameters), m_twoPass(twoPass) {}

PDFOutPassOne::~PDFOutPassOne()
{
    CPassManager* passes = m_parameters ? m_parameters->GetPassManager() : nullptr;
    if (!passes || !m_twoPass)
        return;
    const auto word2 = std::uint32_t(passes->GetNPassMode(2));
    if (!(word2 & (CPassManager::kGlint | CPassManager::kRedEye)) || m_twoPass->IsStopped())
        return;
    // Merging comes first because RecalcSrcRect makes each piece's source rectangle relative to
    // its group's origin; groups merged afterwards would mix pieces measured from different
    // origins.
    m_twoPass->PMRestructImageGroup();
    m_twoPass->RecalcSrcRect();
    // Red eye goes before glint: while the glint bit is set, RedEyeAccess leaves the corrected
    // pixels in sourcePixels; without that bit it moves them to outputPixels.
    if (word2 & CPassManager::kRedEye)
        m_twoPass->ProcessRedEye(m_parameters);
    if (word2 & CPassManager::kGlint)
        m_twoPass->ProcessGlint(m_parameters);
}

void PDFOutPassOne::startPage(int page, GfxState* state)
{
    PDFOut::startPage(page, state);
    if (m_twoPass)
        m_twoPass->BeginPage();
}

void PDFOutPassOne::drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
    bool invert, bool inlineImage)
{
    // Nothing is collected; the base still consumes an inline image's data.
    PDFOut::drawImageMask(state, xObject, stream, width, height, invert, inlineImage);
}

void PDFOutPassOne::drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
    GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind)
{
    // Comes before the exits below, so images that are not collected are counted too.
    m_twoPass->CountImage();
    if (inlineImage || width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxPixels) {
        PDFOut::drawImage(state, xObject, stream, width, height, colorMap, maskColors, inlineImage, kind);
        return;
    }
    // A false result drops the image without calling the base; for a soft mask, the check may by
    // then have stored its finding for the image that follows.
    if (m_twoPass->isGlintDataCheck(width, height, colorMap, state, stream, maskColors, kind, 0, 0))
        DoProcessGlintPreSampling(state, stream, width, height, colorMap);
}

void PDFOutPassOne::DoProcessGlintPreSampling(GfxState* state, PDFStream* stream, int width, int height,
    GfxImageColorMap* colorMap)
{
    const double* ctm = state->getCTM();
    // The unit square's corners on the page, in the order the lengths below rely on: p0 to p2 runs
    // along the image's width, p0 to p1 along its height.
    FRectangleVertex corners {transformed(ctm, 0, 0), transformed(ctm, 0, 1), transformed(ctm, 1, 0), transformed(ctm, 1, 1)};
    std::int32_t h = 72, v = 72;
    if (CPrintModeManager* modes = m_parameters ? m_parameters->GetPrintModeManager() : nullptr)
        modes->GetInputResolution(&h, &v);
    if (h <= 0 || v <= 0)
        h = v = 72;
    const double pageHeight = state->getPageHeight();
    PMSampInfoRecord record {};
    record.deviceBox = deviceRect(corners, pageHeight, h, v);
    record.unrotatedRect = record.deviceBox;
    // A half turn has b = c = 0, so it skips this branch and keeps both angles at zero.
    if (ctm[1] != 0 || ctm[2] != 0) {
        const double t = std::hypot(corners.p2.x - corners.p0.x, corners.p2.y - corners.p0.y);
        const double m = std::hypot(corners.p1.x - corners.p0.x, corners.p1.y - corners.p0.y);
        double a = ctm[0], b = ctm[1];
        if (t != 0 && m != 0) {
            a /= t;
            b /= t;
        }
        // The clamp keeps rounding just past 1 from producing NaN. The arc cosine gives the size
        // of the turn, the arc sine its direction: for the matrix [0 200 -100 0 e f], a = 0 and b
        // = 1, so both angles are 90 and the turn back is -90 degrees. One angle alone is
        // ambiguous: 30 and 150 degrees share the arc sine 30.
        const double ax = std::acos(std::clamp(a, -1.0, 1.0)), ay = std::asin(std::clamp(b, -1.0, 1.0));
        record.angleX = ax * 180 / std::numbers::pi;
        record.angleY = ay * 180 / std::numbers::pi;
        const double turn = ay < 0 ? ax : -ax;
        // This turns about the page origin, so the image moves as well, but pieces with the same
        // angle move alike and keep the relative positions that grouping depends on.
        FRectangleVertex back {rotated(corners.p0, turn), rotated(corners.p1, turn), rotated(corners.p2, turn),
            rotated(corners.p3, turn)};
        record.unrotatedRect = deviceRect(back, pageHeight, h, v);
    }
    const float w = GetFRectWidth(&record.unrotatedRect), hh = GetFRectHeight(&record.unrotatedRect);
    // Places the image in a plane measured in its own pixels, so tiles of one photograph line up.
    // A 600-pixel tile drawn 300 output pixels wide from x = 150 runs from 600 * 150 / 300 = 300
    // to 900; its neighbour drawn from 450 starts at 900. A zero extent leaves the rectangle at
    // zero.
    if (w != 0 && hh != 0) {
        record.sourceRect.x0 = width * record.unrotatedRect.x0 / w;
        record.sourceRect.y0 = height * record.unrotatedRect.y0 / hh;
        record.sourceRect.x1 = record.sourceRect.x0 + width;
        record.sourceRect.y1 = record.sourceRect.y0 + height;
    }
    record.bitmap = _StrBitmapInfo {width, height, 24, 4, width * 3, {0, 0, 0}};
    bool samples = false;
    record.pixels = GetRGBImage(stream, colorMap, width, height, &samples);
    // 1 means sRGB; ConvertedPixels sets another code only after a successful conversion or where
    // none was needed.
    record.colorSpace = 1;
    // Pixels that came through the colour map are device RGB already; only samples still in their own
    // profile are brought into the framework's working space.
    if (record.pixels && samples && m_twoPass->IsAboveGlintVersion(15) && UEnv::IsAboveOSVersion(kOSVersion10_6))
        record.pixels = ConvertedPixels(record.pixels, stream->getDict(), width, height, &record.colorSpace);
    record.softMask = m_twoPass->GetSoftMaskFlag();
    // Ownership of record.pixels passes here: TwoPass either keeps the buffer in a piece or frees
    // it.
    m_twoPass->ProcessGlintPreSampling(&record);
}

bool PDFOutPassOne::IsPlainRGB(const GfxImageColorMap* colorMap)
{
    if (!colorMap || colorMap->getBits() != 8)
        return false;
    const int components = colorMap->getNumPixelComps();
    const GfxColorSpaceMode mode = colorMap->getColorSpace()->getMode();
    if (!(mode == csDeviceRGB && components == 3) && !(mode == csICCBased && (components == 3 || components == 1)))
        return false;
    // Any Decode other than [0 1], such as the inverting [1 0], has to be applied by the colour
    // map.
    for (int i = 0; i < components; ++i) {
        if (colorMap->getDecodeLow(i) != 0 || colorMap->getDecodeHigh(i) != 1)
            return false;
    }
    return true;
}

std::uint8_t* PDFOutPassOne::GetRGBImage(PDFStream* stream, GfxImageColorMap* colorMap, int width, int height,
    bool* samples)
{
    if (samples)
        *samples = false;
    if (!stream || !colorMap || width <= 0 || height <= 0)
        return nullptr;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // The owners release this with std::free, so it must come from the C allocator; calloc also
    // checks the product for overflow.
    auto* out = static_cast<std::uint8_t*>(std::calloc(pixels, 3));
    if (!out)
        return nullptr;
    try {
        if (IsPlainRGB(colorMap)) {
            stream->reset();
            const std::uint8_t* bytes = stream->GetBytePtr();
            const int perPixel = stream->IsImageFormatConverted() ? stream->GetBytesPerPixel() : colorMap->getNumPixelComps();
            // The whole image must be present before the direct copy starts; a short or absent
            // buffer falls through to the sample-by-sample path below.
            if (bytes && perPixel >= 1 && std::uint64_t(stream->GetLength()) >= std::uint64_t(pixels) * std::uint64_t(perPixel)) {
                for (int row = 0; row < height; ++row) {
                    std::uint8_t* line = out + std::size_t(height - 1 - row) * std::size_t(width) * 3;
                    for (int x = 0; x < width; ++x) {
                        const std::uint8_t* p = bytes + (std::size_t(row) * std::size_t(width) + std::size_t(x)) * std::size_t(perPixel);
                        line[3 * x] = p[0];
                        // Fewer than three bytes per pixel are treated as grey, the first byte
                        // filling all three channels; a fourth byte is ignored.
                        line[3 * x + 1] = perPixel >= 3 ? p[1] : p[0];
                        line[3 * x + 2] = perPixel >= 3 ? p[2] : p[0];
                    }
                }
                stream->close();
                if (samples)
                    *samples = true;
                return out;
            }
            stream->close();
        }
        ImageStream image(stream, width, colorMap->getNumPixelComps(), colorMap->getBits());
        image.Reset();
        std::uint8_t pixel[gfxColorMaxComps] = {};
        for (int row = 0; row < height; ++row) {
            std::uint8_t* line = out + std::size_t(height - 1 - row) * std::size_t(width) * 3;
            for (int x = 0; x < width; ++x) {
                // Missing samples count as zero and the loop goes on, so truncated data still
                // yields a full-sized image.
                if (!image.GetPixel(pixel))
                    std::memset(pixel, 0, sizeof pixel);
                GfxRGB rgb {0, 0, 0};
                colorMap->getRGB(pixel, &rgb);
                line[3 * x] = byteOf(rgb.r);
                line[3 * x + 1] = byteOf(rgb.g);
                line[3 * x + 2] = byteOf(rgb.b);
            }
        }
        stream->close();
    } catch (...) {
        std::free(out);
        return nullptr;
    }
    return out;
}

std::uint8_t* PDFOutPassOne::ConvertedPixels(std::uint8_t* rgb, Dict* dictionary, int width, int height, std::uint32_t* code)
{
    std::string name;
    if (GetColorSpaceName(dictionary, &name) != 0)
        return rgb;
    const std::uint32_t space = GetGlintColorSpace(name);
    if (HasColorSyncProfile(dictionary) && IsNeedColorSpaceConversion(name)) {
        CBuffer pixels, converted;
        // The pixels are lent to the buffer for this one call and detached right after it, on
        // failure too, so ownership stays with this method.
        pixels.Attach(rgb, std::uint32_t(std::size_t(width) * std::size_t(height) * 3));
        const int status = ConvertToSupportedColorSpace(pixels, dictionary, width, height, space, &converted);
        rgb = pixels.Detach();
        if (status != 0)
            return rgb;
        // The converted copy replaces the input, so the caller must go on with the returned
        // pointer only.
        std::free(rgb);
        rgb = converted.Detach();
    }
    *code = space;
    return rgb;
}

bool PDFOutPassOne::HasColorSyncProfile(Dict* dictionary)
{
    if (!dictionary)
        return false;
    ScopedObject space;
    // Only the shape is tested: an Indexed array passes as well as an ICCBased one, and
    // GetColorSpaceData later checks that element 1 is a stream.
    return dictionary->lookup("ColorSpace", space.get())->isArray() && space->arrayGetLength() > 1;
}

int PDFOutPassOne::GetColorSpaceData(Dict* dictionary, CCFData* data)
{
    if (!dictionary || !data)
        return kDriverMemFullErr;
    ScopedObject space, element;
    if (!dictionary->lookup("ColorSpace", space.get())->isArray() || space->arrayGetLength() < 2
        || !space->arrayGet(1, element.get())->isStream() || !element->getStream())
        return kDriverParamErr;
    PDFStream* stream = element->getStream();
    try {
        stream->reset();
        const std::uint8_t* bytes = stream->GetBytePtr();
        const long length = stream->GetLength();
        DriverStatus status = kDriverParamErr;
        if (bytes && length > 0 && std::size_t(length) <= platform::graphics::ColorProfile::maxProfileSize)
            status = data->CreateData(bytes, std::int32_t(length));
        stream->close();
        return status;
    } catch (...) {
        return kDriverParamErr;
    }
}

int PDFOutPassOne::GetColorSyncProfileWithPDFArray(Dict* dictionary, CColorSyncProfile* profile)
{
    CCFData data;
    if (GetColorSpaceData(dictionary, &data) != kDriverNoErr)
        return kDriverMemFullErr;
    return profile->OpenProfile(data) == kDriverNoErr ? kDriverNoErr : kDriverMemFullErr;
}

int PDFOutPassOne::GetColorSpaceNameWithColorSyncProfile(const CColorSyncProfile& profile, std::string* name)
{
    // A textDescription tag: type 'desc', four reserved bytes, the ASCII count (with its NUL), the text.
    CCFData tag;
    if (profile.GetProfileTag(0x64657363, &tag) != kDriverNoErr || !tag.IsValid())
        return kDriverParamErr;
    const std::uint8_t* bytes = tag.GetBytePtr();
    // A negative length would otherwise become a huge size_t and pass the size check below.
    const std::size_t size = std::size_t(std::max(tag.GetLength(), 0));
    if (!bytes || size < 12 || std::memcmp(bytes, "desc", 4) != 0)
        return kDriverParamErr;
    const std::uint32_t count = std::uint32_t(bytes[8]) << 24 | std::uint32_t(bytes[9]) << 16 | std::uint32_t(bytes[10]) << 8 | bytes[11];
    // A count of 1 is just the NUL, an empty text. For "sRGB IEC61966-2.1" the count is 18 and 17
    // characters are taken, so the tag needs at least 12 + 17 = 29 bytes.
    if (count < 2 || count - 1 > size - 12)
        return kDriverParamErr;
    name->assign(reinterpret_cast<const char*>(bytes + 12), count - 1);
    return kDriverNoErr;
}

int PDFOutPassOne::GetColorSpaceName(Dict* dictionary, std::string* name)
{
    if (!dictionary || !name)
        return kDriverMemFullErr;
    if (HasColorSyncProfile(dictionary)) {
        CColorSyncProfile profile;
        int status = GetColorSyncProfileWithPDFArray(dictionary, &profile);
        return status != kDriverNoErr ? status : GetColorSpaceNameWithColorSyncProfile(profile, name);
    }
    ScopedObject space;
    dictionary->lookup("ColorSpace", space.get());
    name->assign(space->isName() ? space->getName() : "");
    return kDriverNoErr;
}

std::uint32_t PDFOutPassOne::GetGlintColorSpace(const std::string& name)
{
    // The match is exact. "ProPhoto RGB" gives 0 and is converted to Adobe RGB (1998); an unlisted
    // description gives 1 and is converted to sRGB.
    return name == "Adobe RGB (1998)" || name == "ProPhoto RGB" || name == "ColorMatch RGB" ? 0 : 1;
}

bool PDFOutPassOne::IsNeedColorSpaceConversion(const std::string& name)
{
    // These two are the conversion targets themselves, so such pixels are already where they need
    // to be.
    return name != "sRGB IEC61966-2.1" && name != "Adobe RGB (1998)";
}

int PDFOutPassOne::ConvertToSupportedColorSpace(const CBuffer& pixels, Dict* dictionary, int width, int height,
    std::uint32_t code, CBuffer* out)
{
    CCFData data;
    if (GetColorSpaceData(dictionary, &data) != kDriverNoErr)
        return kDriverParamErr;
    CColorSyncProfile source, destination;
    DriverStatus status = source.OpenProfile(data);
    if (status != kDriverNoErr)
        return status;
    const char* target = GetDefinePointer(code != 0 ? "kColorSyncSRGBProfile" : "kColorSyncAdobeRGB1998Profile");
    status = destination.OpenProfile(target);
    if (status != kDriverNoErr)
        return status;
    return ConvertImageToSupportedColorSpace(pixels, width, height, source, destination, out);
}

int PDFOutPassOne::ConvertImageToSupportedColorSpace(const CBuffer& pixels, int width, int height,
    const CColorSyncProfile& source, const CColorSyncProfile& destination, CBuffer* out)
{
    if (!out)
        return kDriverMemFullErr;
    const std::size_t size = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 3;
    // The transform reads size bytes from the input, so a smaller buffer is refused.
    if (size == 0 || pixels.GetSize() < size || size > UINT32_MAX)
        return kDriverParamErr;
    // The result is built in a local buffer, so *out keeps its content if a later step fails.
    CBuffer converted;
    if (converted.Allocate(std::uint32_t(size), 1) != kDriverNoErr)
        return kDriverMemFullErr;
    const char* intent = GetDefinePointer("kColorSyncRenderingIntentPerceptual");
    CColorSyncTransform transform;
    // The order matters: the source profile leads from device values to the profile connection
    // space, the destination profile from there back to device values.
    if (transform.CreateTransform({{&source, intent, GetDefinePointer("kColorSyncTransformDeviceToPCS")},
                                      {&destination, intent, GetDefinePointer("kColorSyncTransformPCSToDevice")}},
            nullptr)
        != kDriverNoErr)
        return kDriverParamErr;
    const unsigned rowBytes = unsigned(width) * 3;
    if (!transform.Convert(pixels.GetBuffer(), unsigned(width), unsigned(height), rowBytes, kColorSync8BitInteger,
            kColorSyncDefaultLayout, converted.GetBuffer(), rowBytes, kColorSync8BitInteger, kColorSyncDefaultLayout, nullptr))
        return kDriverParamErr;
    // Whatever *out held is freed before it takes over the new buffer; detaching from converted
    // leaves a single owner.
    std::free(out->Detach());
    out->Attach(converted.Detach(), std::uint32_t(size));
    return kDriverNoErr;
}

const char* PDFOutPassOne::GetDefinePointer(const char* name)
{
    struct Constant {
        const char* symbol;
        const char* value;
    };
    static constexpr Constant constants[] = {{"kColorSyncSRGBProfile", kColorSyncSRGBProfile},
        {"kColorSyncAdobeRGB1998Profile", kColorSyncAdobeRGB1998Profile}, {"kColorSyncProfile", kColorSyncProfile},
        {"kColorSyncRenderingIntent", kColorSyncRenderingIntent},
        {"kColorSyncRenderingIntentPerceptual", kColorSyncRenderingIntentPerceptual},
        {"kColorSyncTransformTag", kColorSyncTransformTag},
        {"kColorSyncTransformDeviceToPCS", kColorSyncTransformDeviceToPCS},
        {"kColorSyncTransformPCSToDevice", kColorSyncTransformPCSToDevice}};
    for (const Constant& constant : constants) {
        if (name && std::strcmp(name, constant.symbol) == 0)
            return constant.value;
    }
    return nullptr;
}
