// The papers a printer offers, as its queue's PPD lists them. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/print/Paper.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CDRXV2PMPaper;
class CDRXV2PMPrinter;

class CDRXV2PMPaperList : public platform::Object {
public:
    // Drops the held list and reads the printer's anew; without a printer or its PPD it fails and holds
    // none.
    OSStatus createPaperList(const CDRXV2PMPrinter& printer);
    // 0 when no list is held.
    std::uint32_t getCount() const;
    // An index not below the count fails and leaves the caller's wrapper as it was.
    OSStatus getPMPaperAt(std::uint32_t index, CDRXV2PMPaper& outPaper) const;
    // The first paper whose ID (CDRXV2PMPaper::getPaperID) is exactly `paperID`; no when none is.
    bool findPMPaper(std::string_view paperID, CDRXV2PMPaper& outPaper) const;

private:
    std::optional<std::vector<platform::Ref<platform::print::Paper>>> mArrayP;
};
