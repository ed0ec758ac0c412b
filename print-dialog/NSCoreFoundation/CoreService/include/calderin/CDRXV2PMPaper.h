// The wrapper of one paper a printer offers (its PPD's sizes) or a custom paper of the dialog's making.
// Statuses follow the wrapper family: 0, or -50 for any failure. Main thread only.
#pragma once

#include <calderin/CDRXV2PMObject.h>
#include <calderin/PMRect.h>

#include <platform/print/Paper.h>

#include <string>
#include <string_view>

class CDRXV2PMPageFormat;
class CDRXV2PMPrinter;

// The printing system's paper margins: the distances of the printable area from the sheet's edges.
using PMPaperMargins = PMRect;

class CDRXV2PMPaper : public CDRXV2PMObject {
public:
    platform::print::Paper* getPMPaper() const { return getPMObjectAs<platform::print::Paper>(); }

    // Releases the held paper and makes a custom one of the rectangle's width and height. A size or
    // margins the paper rules refuse (nothing printable) fail and leave the wrapper empty. `printer` may be
    // none: a custom paper belongs to no queue's list.
    OSStatus createPaper(const CDRXV2PMPrinter* printer, std::string_view paperID, std::string_view paperName,
        const PMRect& paperSize, const PMPaperMargins& margin);
    // A page format made from the held paper, attached to the caller's wrapper.
    OSStatus createPageFormat(CDRXV2PMPageFormat& pageFormat) const;
    // The PPD's choice name; -50 for a custom paper.
    OSStatus getPPDPaperName(std::string& outName) const;
    // The PPD's choice name when there is one, else the paper's own ID.
    OSStatus getPaperID(std::string& outID) const;
    // Top 0, left 0, bottom the height, right the width.
    OSStatus getPaperSize(PMRect& outSize) const;
    // The name a person reads; -50 when the paper has none.
    OSStatus getPaperName(const CDRXV2PMPrinter* printer, std::string& outName) const;
    OSStatus getPaperMargin(PMPaperMargins& outMargin) const;
    // No on any failure.
    bool isCustomPaper() const;
    void dumpPaperInfo() const { }
};
