// Print settings read back from their flattened form: any bytes either become a ticket whose getters all
// answer within their contracts, or are refused with the ticket left as it was. The same ticket read as a
// paper-information ticket and as a page format gives rectangles only of four finite numbers, and adjusted
// rectangles only where the page lies inside the paper.
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPrintSettings.h>

#include <cmath>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto settings = platform::makeRef<CDRXV2PMPrintSettings>();
    if (settings->createPrintSettings() != kDRXNoErr)
        std::abort();
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    if (settings->createWithDataRepresentation(document) != kDRXNoErr) {
        if (settings->getPrintSettings().size() != 0)
            std::abort(); // a refused document changed the ticket
        return 0;
    }
    if (!settings->getPrintSettings().isDictionary())
        std::abort();
    std::uint32_t copies = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool flag = false;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint16_t direction = 0;
    if (settings->getCopies(copies) != kDRXNoErr || copies < 1 || settings->getFirstPage(&first, &last) != kDRXNoErr
        || first < 1 || settings->getNUp(flag, rows, columns, direction) != kDRXNoErr)
        std::abort();
    std::int32_t number = 0;
    double real = 0;
    for (const auto& [key, value] : settings->getPrintSettings().asDictionary()) {
        settings->getValue(key, number);
        settings->getValue(key, real);
    }
    std::string flattened;
    if (settings->createDataRepresentation(flattened) != kDRXNoErr)
        std::abort();

    auto finite = [](const PMRect& r) {
        return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right);
    };
    platform::Ref<CDRXV2PMPaperInfo> info;
    settings->getPaperInfoDictionary(info);
    PMRect rect;
    if (!info || (info->getUnadjustedPaperRect(rect) == kDRXNoErr && !finite(rect)))
        std::abort();
    auto format = platform::makeRef<CDRXV2PMPageFormat>();
    if (format->attach(settings->getPrintSettings()) != kDRXNoErr)
        std::abort();
    PMRect paper, page;
    if (format->getAdjustedPaperRect(&paper, &page) == kDRXNoErr) {
        if (!finite(paper) || !finite(page) || page.top != 0 || page.left != 0 || page.bottom <= 0 || page.right <= 0
            || paper.top > 0 || paper.left > 0 || paper.bottom < page.bottom || paper.right < page.right)
            std::abort();
    }
    auto held = platform::makeRef<CDRXV2PMPaper>();
    if (format->getPaper(*held) == kDRXNoErr) {
        PMPaperMargins margins;
        if (held->getPaperMargin(margins) != kDRXNoErr || margins.top < 0 || margins.left < 0)
            std::abort();
    }
    return 0;
}
