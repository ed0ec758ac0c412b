// The photo-enhancement stand-in: a tone curve made from each photo's own levels for enhancement, and
// red-eye correction that desaturates small round blobs of flash red, both on exactly the pixels it is
// handed.
#include <imagelift/ImageliftToneCurve.h>
#include <imagelift/ImageliftTypes.h>

#include <platform/core/PropertyList.h>
#include <platform/core/Value.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#define IMAGELIFT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using imagelift::ImageliftToneCurve;

// A red far above its green and blue is what a flash makes of an eye.
bool flashRed(const std::uint8_t* pixel)
{
    const int r = pixel[0], g = pixel[1], b = pixel[2];
    return r >= 150 && r > 2 * g && r > 2 * b;
}

// Pupils lit by the flash: blobs of flash red (pixels joined side by side) that are small beside the
// image (at most a quarter of its shorter side across), round (at most twice as long as wide) and solid
// (filling at least half of their box). Each of their pixels takes the grey of its green and blue; every
// other red of the image stays.
void correctEyes(std::uint8_t* pixels, unsigned long width, unsigned long height, unsigned long bytesPerRow)
{
    auto at = [&](unsigned long x, unsigned long y) { return pixels + y * bytesPerRow + x * 3; };
    const unsigned long largest = std::max(1ul, std::min(width, height) / 4);
    std::vector<std::uint8_t> seen(width * height, 0);
    std::vector<std::pair<unsigned long, unsigned long>> blob, pending;
    for (unsigned long y0 = 0; y0 < height; ++y0) {
        for (unsigned long x0 = 0; x0 < width; ++x0) {
            if (seen[y0 * width + x0] || !flashRed(at(x0, y0)))
                continue;
            blob.clear();
            pending.assign(1, {x0, y0});
            seen[y0 * width + x0] = 1;
            unsigned long left = x0, right = x0, top = y0, bottom = y0;
            while (!pending.empty()) {
                auto [x, y] = pending.back();
                pending.pop_back();
                blob.push_back({x, y});
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                const std::pair<long, long> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto [dx, dy] : steps) {
                    const long nx = long(x) + dx, ny = long(y) + dy;
                    if (nx < 0 || ny < 0 || nx >= long(width) || ny >= long(height))
                        continue;
                    std::uint8_t& mark = seen[std::size_t(ny) * width + std::size_t(nx)];
                    if (mark || !flashRed(at(std::size_t(nx), std::size_t(ny))))
                        continue;
                    mark = 1;
                    pending.push_back({std::size_t(nx), std::size_t(ny)});
                }
            }
            const unsigned long w = right - left + 1, h = bottom - top + 1;
            const bool small = w <= largest && h <= largest;
            const bool round = w <= 2 * h && h <= 2 * w;
            const bool solid = 2 * blob.size() >= w * h;
            if (!small || !round || !solid)
                continue;
            for (auto [x, y] : blob) {
                std::uint8_t* pixel = at(x, y);
                pixel[0] = std::uint8_t((pixel[1] + pixel[2]) / 2);
            }
        }
    }
}

// What a test asks of this copy of the framework, from "Imagelift.plist" in the Resources folder beside
// it (read once): a file to which every call appends its entry point's name ("CallLog"), the answer of
// PhotoInit ("PhotoInit", 0x10000 for the fast path) and the call of a photo's PhotoSrcAdd that fails
// ("PhotoSrcAddFailsAt", counted from 1). Without the file it behaves as described above.
struct Fixture {
    std::string callLog;
    int32_t photoInit = 0;
    long srcAddFailsAt = 0;
};

const Fixture& fixture()
{
    static const Fixture loaded = [] {
        Fixture read;
        Dl_info info {};
        if (!dladdr(reinterpret_cast<void*>(&fixture), &info) || !info.dli_fname)
            return read;
        const auto file = std::filesystem::path(info.dli_fname).parent_path().parent_path() / "Resources" / "Imagelift.plist";
        auto value = platform::PropertyList::readFile(file);
        if (!value || !value->isDictionary())
            return read;
        if (value->get("CallLog").isString())
            read.callLog = value->get("CallLog").asString();
        read.photoInit = int32_t(value->get("PhotoInit").toInteger(0));
        read.srcAddFailsAt = long(value->get("PhotoSrcAddFailsAt").toInteger(0));
        return read;
    }();
    return loaded;
}

void logCall(const char* name)
{
    if (!fixture().callLog.empty())
        std::ofstream(fixture().callLog, std::ios::app) << name << "\n";
}

struct Job {
    int mediaID = 0;
};

// A photo's canvas: the group's pixels as the pieces were added, and the curve of the whole canvas, made
// when its enhanced pixels are first asked for.
struct Photo {
    int width = 0, height = 0;
    std::vector<std::uint8_t> canvas;
    long added = 0;
    std::optional<ImageliftToneCurve> curve;
};

bool validBitmap(const _StrBitmapInfo* bitmap)
{
    return bitmap && bitmap->width > 0 && bitmap->height > 0 && bitmap->width <= (1 << 15) && bitmap->height <= (1 << 15);
}

// Half-open copy between a piece at (x, y) and the canvas, clipped to both.
template <class Copy>
void overlap(Photo* photo, int x, int y, int width, int height, Copy copy)
{
    for (int row = 0; row < height; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= photo->height)
            continue;
        for (int column = 0; column < width; ++column) {
            const int cx = x + column;
            if (cx < 0 || cx >= photo->width)
                continue;
            copy(&photo->canvas[(std::size_t(cy) * std::size_t(photo->width) + std::size_t(cx)) * 3],
                std::size_t(row) * std::size_t(width) + std::size_t(column));
        }
    }
}

} // namespace

IMAGELIFT_EXPORT int32_t PhotoGetSupportInfo(int32_t* format, int32_t* supportMask, int32_t* further, int32_t* enhanceOut,
    int32_t* stretchOut, void*, int32_t enhance, int32_t stretch, _GlintInfo* info)
{
    logCall("PhotoGetSupportInfo");
    if (!format || !supportMask || !further || !enhanceOut || !stretchOut || !info || info->size != sizeof(_GlintInfo))
        return -50;
    *format = 1;
    *supportMask = 1;
    *further = 0;
    *enhanceOut = enhance;
    *stretchOut = stretch;
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoCreateJob(int32_t, int32_t, _GlintInfo* info, _PrtInfo2* printer, void** job, void*)
{
    logCall("PhotoCreateJob");
    if (!info || !printer || !job || printer->kind != 1)
        return -50;
    auto* created = new (std::nothrow) Job;
    if (!created)
        return -108;
    created->mediaID = printer->mediaID;
    *job = created;
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoDestroyJob(void* job)
{
    logCall("PhotoDestroyJob");
    delete static_cast<Job*>(job);
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoCreate(void* job, SPhotoParameter* parameter, void** photo, void*)
{
    logCall("PhotoCreate");
    if (!job || !photo || (parameter && parameter->size != sizeof(SPhotoParameter)))
        return -50;
    *photo = new (std::nothrow) Photo;
    return *photo ? 0 : -108;
}

IMAGELIFT_EXPORT int32_t PhotoInit(void* photo, int32_t, _StrBitmapInfo* source, _StrBitmapInfo* destination, int32_t*,
    int32_t, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int32_t*, uint32_t, int32_t)
{
    logCall("PhotoInit");
    auto* p = static_cast<Photo*>(photo);
    if (!p || !validBitmap(source) || !destination || !left || !top || !right || !bottom)
        return -50;
    *left = *top = *right = *bottom = 0;
    p->width = source->width;
    p->height = source->height;
    p->canvas.assign(std::size_t(p->width) * std::size_t(p->height) * 3, 0);
    return fixture().photoInit;
}

IMAGELIFT_EXPORT int32_t PhotoDoSamp(void* photo, int32_t, int32_t, _StrBitmapInfo* bitmap, uint8_t* pixels, int32_t last)
{
    logCall("PhotoDoSamp");
    if (!photo || !validBitmap(bitmap) || !pixels)
        return -50;
    return last ? kImageliftSampleDone : 0;
}

IMAGELIFT_EXPORT int32_t PhotoGetSizeInfo(void* photo, int32_t, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1)
{
    logCall("PhotoGetSizeInfo");
    return photo && x0 && y0 && x1 && y1 ? 0 : -50;
}

IMAGELIFT_EXPORT int32_t PhotoSrcAdd(void* photo, int32_t x, int32_t y, _StrBitmapInfo* bitmap, uint8_t* pixels)
{
    logCall("PhotoSrcAdd");
    auto* p = static_cast<Photo*>(photo);
    if (!p || !validBitmap(bitmap) || !pixels)
        return -50;
    if (++p->added == fixture().srcAddFailsAt)
        return -1;
    p->curve.reset();
    overlap(p, x, y, bitmap->width, bitmap->height,
        [&](std::uint8_t* at, std::size_t index) { std::memcpy(at, pixels + index * 3, 3); });
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoDestGet(void* photo, int32_t x, int32_t y, int32_t width, int32_t height, _StrBitmapInfo* bitmap,
    uint8_t* pixels, int32_t, int32_t)
{
    logCall("PhotoDestGet");
    auto* p = static_cast<Photo*>(photo);
    if (!p || !bitmap || !pixels || width <= 0 || height <= 0 || bitmap->width != width || bitmap->height != height)
        return -50;
    if (!p->curve)
        p->curve = ImageliftToneCurve::of(p->canvas.data(), p->canvas.size() / 3);
    overlap(p, x, y, width, height, [&](std::uint8_t* at, std::size_t index) {
        std::memcpy(pixels + index * 3, at, 3);
        p->curve->apply(pixels + index * 3, 3);
    });
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoSrcRelease(void* photo, int32_t, int32_t, int32_t, int32_t)
{
    logCall("PhotoSrcRelease");
    return photo ? 0 : -50;
}

IMAGELIFT_EXPORT int32_t PhotoDestroy(void* photo)
{
    logCall("PhotoDestroy");
    delete static_cast<Photo*>(photo);
    return 0;
}

IMAGELIFT_EXPORT int32_t PhotoDoEnhance(void* photo, _StrBitmapInfo* source, uint8_t* sourcePixels, _StrBitmapInfo* destination,
    uint8_t* destinationPixels, void*)
{
    logCall("PhotoDoEnhance");
    if (!photo || !validBitmap(source) || !sourcePixels || !destination || !destinationPixels)
        return -50;
    const std::size_t count = std::size_t(source->width) * std::size_t(source->height) * 3;
    if (destinationPixels != sourcePixels)
        std::memcpy(destinationPixels, sourcePixels, count);
    ImageliftToneCurve::of(destinationPixels, count / 3).apply(destinationPixels, count);
    return 0;
}

#ifndef IMAGELIFT_WITHOUT_COLOR_SPACE
IMAGELIFT_EXPORT int32_t PhotoSetColorSpace(void* job, int32_t code)
{
    logCall("PhotoSetColorSpace");
    return job && (code == 0 || code == 1) ? 0 : -50;
}
#endif

IMAGELIFT_EXPORT int32_t DRVRedEye_InitializeJob(void*)
{
    logCall("DRVRedEye_InitializeJob");
    return 0;
}

IMAGELIFT_EXPORT int32_t DRVRedEye_TerminateJob(void*)
{
    logCall("DRVRedEye_TerminateJob");
    return 0;
}

namespace {
struct RedEye {
    unsigned long width, height;
};
} // namespace

IMAGELIFT_EXPORT int32_t DRVRedEye_Start(void** handle, unsigned long width, unsigned long height, int32_t, int32_t)
{
    logCall("DRVRedEye_Start");
    if (!handle || width == 0 || height == 0)
        return -50;
    *handle = new (std::nothrow) RedEye {width, height};
    return *handle ? 0 : -108;
}

IMAGELIFT_EXPORT int32_t DRVRedEye_SetImage(void* handle, unsigned long, unsigned long, unsigned long width, unsigned long height,
    unsigned long bytesPerRow, uint8_t* pixels)
{
    logCall("DRVRedEye_SetImage");
    if (!handle || !pixels || width == 0 || height == 0 || bytesPerRow < width * 3 || width > (1ul << 15) || height > (1ul << 15))
        return -50;
    correctEyes(pixels, width, height, bytesPerRow);
    return 0;
}

#ifndef IMAGELIFT_WITHOUT_AUTO_REMOVE
IMAGELIFT_EXPORT int32_t DRVRedEye_AutoRemove(void* handle)
{
    logCall("DRVRedEye_AutoRemove");
    return handle ? 0 : -50;
}
#endif

IMAGELIFT_EXPORT int32_t DRVRedEye_End(void** handle)
{
    logCall("DRVRedEye_End");
    if (handle) {
        delete static_cast<RedEye*>(*handle);
        *handle = nullptr;
    }
    return 0;
}
