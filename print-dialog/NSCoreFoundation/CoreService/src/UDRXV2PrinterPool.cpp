#include <calderin/UDRXV2PrinterPool.h>

#include <cups/cups.h>

#include <cstdlib>

bool UDRXV2PrinterPool::isPrinterPool(std::string_view queueName)
{
    if (auto cached = mPrinterCache.find(queueName); cached != mPrinterCache.end())
        return cached->second;
    auto answer = getPrinterPoolStatus(queueName);
    // A failed question is no answer: it would hide the queue's status for the dialog's whole life.
    if (!answer)
        return true;
    mPrinterCache.emplace(std::string(queueName), *answer);
    return *answer;
}

std::optional<bool> UDRXV2PrinterPool::getPrinterPoolStatus(std::string_view queueName)
{
    if (queueName.empty() || queueName.find('\0') != std::string_view::npos)
        return std::nullopt;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::optional<bool> answer;
    if (count > 0) {
        const std::string name(queueName);
        if (cups_dest_t* dest = cupsGetDest(name.c_str(), nullptr, count, dests)) {
            if (const char* type = cupsGetOption("printer-type", dest->num_options, dest->options)) {
                char* end = nullptr;
                const unsigned long value = std::strtoul(type, &end, 0);
                if (end != type)
                    answer = (value & CUPS_PRINTER_CLASS) != 0;
            }
        }
    }
    cupsFreeDests(count, dests);
    return answer;
}
