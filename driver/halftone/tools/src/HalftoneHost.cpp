// The halftoning host.
#include <halftone/tools/HalftoneHost.h>

#include <halftone/Stipplex.h>

#include <algorithm>
#include <cstring>

namespace stipplex::tools {

namespace {

// Runs an image through the halftoning library page by page and unpacks its output into one level
// per byte for each ink. fromJson checks the job, whose fields choose the ink set and buffer sizes
// in runHalftone; the result can then go to compositePreview for a rough colour picture. The
// library calls keep a fixed order: VemtInit, Halftone for line pairs from the top down,
// HalftonePageEnd, the counter reads, and VemtEnd after the last page. Failures come back as job
// errors with a code and message.
platform::Error jobError(int code, const std::string& message)
{
    return platform::Error("stipplex.job", code, message);
}

} // namespace

platform::Expected<HalftoneJob> HalftoneJob::fromJson(const platform::Value& value)
{
    if (!value.isDictionary())
        return jobError(1, "the job is not a JSON object");
    HalftoneJob job;
    const platform::Value method = value.get("method");
    if (!method.isNull()) {
        const std::string name = method.isString() ? method.asString() : "";
        if (name == "dither")
            job.method = 3;
        else if (name == "ed")
            job.method = 1;
        else if (name == "line-art")
            job.method = 5;
        else
            return jobError(2, "method is one of \"dither\", \"ed\", \"line-art\"");
    }
    // A missing or null key keeps the default and counts as success; false means a wrong type or a
    // value outside low to high, both ends included.
    auto integer = [&](const char* key, int64_t low, int64_t high, auto& target) -> bool {
        const platform::Value v = value.get(key);
        if (v.isNull())
            return true;
        if (!v.isInteger() || v.asInteger() < low || v.asInteger() > high)
            return false;
        target = static_cast<std::remove_reference_t<decltype(target)>>(v.asInteger());
        return true;
    };
    static const char* kAdjust[6] = {"brightness", "contrast", "saturation", "red", "green", "blue"};
    bool ok = integer("inks", 1, 10, job.inks) && integer("dotMode", 0, 255, job.dotMode)
        && integer("hConvType", -1, 4096, job.hConvType) && integer("colorMode", 0, 7, job.colorMode)
        && integer("pages", 1, 16, job.pages);
    for (int i = 0; i < 6 && ok; ++i)
        ok = integer(kAdjust[i], -50, 50, job.adjust[i]);
    const platform::Value resolution = value.get("resolution");
    if (ok && !resolution.isNull()) {
        ok = resolution.isArray() && resolution.asArray().size() == 2 && resolution.at(0).isInteger()
            && resolution.at(1).isInteger();
        if (ok) {
            // Unlike the other numbers, a resolution out of range is clamped, not refused: 0
            // becomes 1.
            job.resolutionX = static_cast<int>(std::clamp<int64_t>(resolution.at(0).asInteger(), 1, 1 << 20));
            job.resolutionY = static_cast<int>(std::clamp<int64_t>(resolution.at(1).asInteger(), 1, 1 << 20));
        }
    }
    const bool mono = job.colorMode == 7;
    // The permitted ink count depends on the colour mode, so it is judged after both are read:
    // mode 7 takes 8 or 10 inks, the other modes 1, 4 or 6.
    if (!ok || (!mono && job.inks != 1 && job.inks != 4 && job.inks != 6) || (mono && job.inks != 8 && job.inks != 10))
        return jobError(3, "a job value is out of range (inks 1, 4 or 6, in colour mode 7 8 or 10; adjustments -50..50)");
    return job;
}

uint32_t HalftoneJob::inkSetCode() const
{
    switch (inks) {
    case 1: return 0;
    case 6: return 3;
    case 8: return 9;
    case 10: return 16;
    default: return 1;
    }
}

// For 8 and 10 inks this is the ink-set code (9 and 16), but 6 inks give 6 here, where
// inkSetCode() gives 3.
uint32_t HalftoneJob::searchA() const
{
    return inks >= 8 ? inkSetCode() : inks == 6 ? 6 : 0;
}

platform::Expected<HalftoneResult> runHalftone(const ResourceSet& resources, const HalftoneJob& job, const Image& image)
{
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3))
        return jobError(4, "empty image");
    // info below holds raw pointers into this value and to cmm and ht, so all three are kept alive
    // until after VemtEnd.
    const platform::Value dictionary = resources.dictionary();
    CMM_INFO cmm{};
    cmm.colorMode = job.colorMode;
    cmm.searchA = job.searchA();
    cmm.brightness = job.adjust[0];
    cmm.contrast = job.adjust[1];
    cmm.saturation = job.adjust[2];
    cmm.red = job.adjust[3];
    cmm.green = job.adjust[4];
    cmm.blue = job.adjust[5];
    const bool mono = job.colorMode == 7;
    if (mono)
        cmm.monoAdjust = &job.tone;
    HT_INFO ht{};
    ht.method = job.method;
    ht.inputKind = job.inks == 1 ? 0 : 1;
    ht.inkSetCode = job.inkSetCode();
    ht.resolutionX = job.resolutionX;
    ht.resolutionY = job.resolutionY;
    ht.dotMode = job.dotMode;
    ht.hConvType = job.hConvType;
    // Type -1 halves the width, 0 to 15 multiply it by 1 to 16, and larger types keep it. A width
    // of 100 becomes 400 with type 3 and 50 with type -1; a width of 1 halved gives 0 and is
    // refused.
    const int factor = job.hConvType == -1 ? 0 : job.hConvType >= 0 && job.hConvType <= 15 ? job.hConvType + 1 : 1;
    const int outWidth = job.hConvType == -1 ? image.width / 2 : image.width * factor;
    if (outWidth <= 0)
        return jobError(4, "image too narrow for the conversion type");
    ht.lineCapacity = static_cast<uint32_t>(outWidth);
    HALFTONE_INIT_INFO info{};
    info.cmm1 = &cmm;
    info.ht = &ht;
    info.resources = dictionary.object();

    HalftoneHandle* handle = nullptr;
    if (int32_t status = VemtInit(&handle, 1, &info); status != 0)
        return jobError(status, "VemtInit failed with " + std::to_string(status));
    const int inks = HalftoneOutColorNum(static_cast<int>(ht.inkSetCode));
    uint8_t order[10] = {};
    HalftoneOutColorOrder(order, 10, 1, &info);

    const int bits = static_cast<int>(job.dotMode);
    // Each plane line is rounded up to whole bytes: 101 dots of 2 bits take 26.
    const size_t stride = (size_t(outWidth) * bits + 7) / 8;
    const int sourceBytes = job.inks == 1 ? 1 : 4;
    // Both buffers hold two lines. The second source line starts at half the buffer, and each half
    // has 32 spare bytes.
    std::vector<uint8_t> source(size_t(image.width) * sourceBytes * 2 + 64);
    std::vector<uint8_t> out(stride * inks * 2);
    HalftoneResult result;
    result.width = outWidth;
    result.height = image.height;
    std::vector<std::vector<uint8_t>> first;
    // From here on library errors are carried in status instead of returned at once, so that the
    // loops end and VemtEnd still runs.
    int32_t status = 0;
    for (int page = 0; page < job.pages && status == 0; ++page) {
        std::vector<std::vector<uint8_t>> levels(size_t(inks), std::vector<uint8_t>(size_t(outWidth) * image.height));
        for (int y = 0; y < image.height && status == 0; y += 2) {
            // An odd height leaves a last call with one line.
            const unsigned lines = y + 1 < image.height ? 2 : 1;
            for (unsigned l = 0; l < lines; ++l) {
                const uint8_t* row = image.pixels.data() + size_t(y + l) * image.width * image.channels;
                uint8_t* dst = source.data() + l * (source.size() / 2);
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = row + size_t(x) * image.channels;
                    if (sourceBytes == 1) {
                        // The weights add up to 256, so white stays 255; 200, 100, 50 gives 31850
                        // >> 8 = 124.
                        dst[x] = image.channels == 1 ? p[0] : static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
                    } else {
                        const uint8_t r = p[0], g = image.channels == 3 ? p[1] : p[0], b = image.channels == 3 ? p[2] : p[0];
                        dst[4 * x] = r;
                        dst[4 * x + 1] = g;
                        dst[4 * x + 2] = b;
                        dst[4 * x + 3] = 0;
                    }
                }
            }
            // Cleared for each pair so that dots of the previous lines cannot show through where
            // the call leaves a byte unwritten.
            std::fill(out.begin(), out.end(), 0);
            const uint8_t* input[2] = {source.data(), source.data() + source.size() / 2};
            uint8_t* output[2] = {out.data(), out.data() + stride * inks};
            status = Halftone(handle, input, output, stride, 0, static_cast<unsigned>(outWidth), 0, lines,
                static_cast<unsigned>(y), 0, nullptr);
            for (unsigned l = 0; l < lines && status == 0; ++l) {
                for (int k = 0; k < inks; ++k) {
                    const uint8_t* plane = output[l] + k * stride;
                    uint8_t* target = levels[size_t(k)].data() + size_t(y + l) * outWidth;
                    for (int x = 0; x < outWidth; ++x) {
                        const int bit = x * bits;
                        // Dots are packed from the high bits down: with 2 bits, dot 5 starts at
                        // bit 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                        target[x] = static_cast<uint8_t>((plane[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
                    }
                }
            }
        }
        if (status == 0)
            status = HalftonePageEnd(handle);
        if (status != 0)
            break;
        if (page == 0) {
            first = levels;
            // The monochrome-photo path keeps no counts.
            if (!mono) {
                result.dotCounts.assign(size_t(inks) * 3, 0);
                status = HalftoneGenerateDotCount(handle, result.dotCounts.data(), 0);
            }
        } else {
            // Every page gets the same input, and one differing page is enough to make this false
            // for good.
            result.pagesRepeat = result.pagesRepeat && levels == first;
            if (page == 1 && !mono) {
                // Each read clears the counters, so the weight is read from the repeated page.
                result.inkWeights.assign(size_t(inks), 0);
                status = HalftoneGenerateInkWeight(handle, result.inkWeights.data(), 0);
            }
        }
    }
    VemtEnd(handle);
    if (status != 0)
        return jobError(status, "halftoning failed with " + std::to_string(status));
    // The planes come from page 0, so this relies on job.pages being at least 1.
    for (int k = 0; k < inks; ++k)
        result.planes.push_back({order[k], std::move(first[size_t(k)])});
    return result;
}

Image compositePreview(const HalftoneResult& result, uint32_t dotMode)
{
    Image image;
    image.width = result.width;
    image.height = result.height;
    image.channels = 3;
    image.pixels.assign(size_t(image.width) * image.height * 3, 255);
    // Share of red, green and blue each ink absorbs, in 1/256.
    auto absorb = [](int code, int channel) -> int {
        static const int kInk[6][3] = {{235, 235, 235}, {230, 40, 10}, {30, 230, 40}, {10, 30, 220}, {110, 15, 5},
            {15, 110, 15}};
        if (code == 7 || code == 11)  // grey and light grey
            return code == 7 ? 120 : 60;
        return code >= 0 && code < 6 ? kInk[code][channel] : 0;
    };
    const int full = dotMode == 2 ? 3 : 1;
    for (const InkPlane& plane : result.planes) {
        for (size_t i = 0; i < plane.levels.size(); ++i) {
            const int level = plane.levels[i];
            if (level == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                uint8_t& v = image.pixels[3 * i + c];
                // Inks multiply like filters over white, so their order matters only through
                // rounding. Ink code 1 at level 2 of 3 absorbs 230 * 2 / 3 = 153 of red, leaving
                // 255 * 103 / 256 = 102.
                v = static_cast<uint8_t>(v * (256 - absorb(plane.inkCode, c) * level / full) / 256);
            }
        }
    }
    return image;
}

} // namespace stipplex::tools
