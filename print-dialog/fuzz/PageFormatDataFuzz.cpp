// A page format read back from its flattened form: any bytes either become a page format whose values
// all have the forms its readers take (and which flattens again to the same page format), or are refused
// with the page format left as it was.
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPaper.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    if (format->createPageFormat() != kDRXNoErr)
        std::abort();
    const auto before = format->getPageFormat().deepCopy();
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    if (format->createWithDataRepresentation(document) != kDRXNoErr) {
        if (format->getPageFormat() != before)
            std::abort(); // a refused document changed the page format
        return 0;
    }
    std::uint16_t orientation = 0;
    double scale = 0;
    if (format->getOrientation(orientation) != kDRXNoErr || orientation < 1 || orientation > 4
        || format->getScale(scale) != kDRXNoErr || !std::isfinite(scale) || scale <= 0)
        std::abort();
    auto finite = [](const PMRect& r) {
        return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right);
    };
    PMRect paper, page;
    if (format->getUnadjustedPaperRect(paper, page) == kDRXNoErr && (!finite(paper) || !finite(page)))
        std::abort();
    format->getAdjustedPaperRect(&paper, &page);
    auto held = platform::makeRef<CDRXV2PMPaper>();
    format->getPaper(*held);
    platform::Value dictionary;
    format->copyAsDictionary(dictionary);

    std::string flattened;
    if (format->createDataRepresentation(flattened) != kDRXNoErr)
        std::abort();
    // What it wrote it must read back whole (compared as written: a value that is no number equals nothing).
    auto again = platform::makeRef<CDRXV2PMPageFormat>();
    std::string twice;
    if (again->createWithDataRepresentation(flattened) != kDRXNoErr || again->createDataRepresentation(twice) != kDRXNoErr
        || twice != flattened)
        std::abort();
    return 0;
}
