// Whether a print queue is a printer pool (a CUPS class), asked once per queue for the settings model.
// Main thread only.
#pragma once

#include <platform/core/Object.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

class UDRXV2PrinterPool : public platform::Object {
public:
    // The cached answer, else the server's, which is then cached. A queue that cannot be judged (no
    // destinations, no such queue, no type) answers yes, and is asked again next time.
    bool isPrinterPool(std::string_view queueName);
    // The server's answer, uncached; none when it cannot be judged.
    static std::optional<bool> getPrinterPoolStatus(std::string_view queueName);

private:
    std::map<std::string, bool, std::less<>> mPrinterCache;
};
