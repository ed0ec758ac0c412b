/*
 * Wraps a platform Paper as a PMPaper object: createPaper builds one and attaches it, and the
 * getters read the attached paper. A getter returns kDRXParamErr when no paper is attached, or
 * when the text asked for is empty, and then leaves its output unwritten. getPaperID builds on
 * getPPDPaperName, so a paper's PPD name counts as its ID before its own id does.
 */
#include <calderin/CDRXV2PMPaper.h>

#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/UDRXV2PMRect.h>

using platform::print::Paper;

OSStatus CDRXV2PMPaper::createPaper(const CDRXV2PMPrinter*, std::string_view paperID, std::string_view paperName,
    const PMRect& paperSize, const PMPaperMargins& margin)
{
    return drxStatus([&] {
        // Released first, so a failed make leaves this object without a paper rather than with the
        // old one.
        releasePMObject();
        auto paper = Paper::make(std::string(paperID), {}, std::string(paperName), UDRXV2PMRect::width(paperSize),
            UDRXV2PMRect::height(paperSize), Paper::Margins { margin.top, margin.left, margin.bottom, margin.right },
            true);
        DRX_REQUIRE(paper, kDRXMemFullErr);
        // leak() gives up the reference, so it goes in with false; CDRXV2PMPaperList passes true
        // for papers it keeps holding itself.
        attach(paper->leak(), false);
    });
}

OSStatus CDRXV2PMPaper::createPageFormat(CDRXV2PMPageFormat& pageFormat) const
{
    return pageFormat.createPageFormatWithPMPaper(*this);
}

OSStatus CDRXV2PMPaper::getPPDPaperName(std::string& outName) const
{
    const Paper* paper = getPMPaper();
    if (!paper || paper->ppdName().empty())
        return kDRXParamErr;
    outName = paper->ppdName();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPaper::getPaperID(std::string& outID) const
{
    if (getPPDPaperName(outID) == kDRXNoErr)
        return kDRXNoErr;
    const Paper* paper = getPMPaper();
    if (!paper || paper->id().empty())
        return kDRXParamErr;
    outID = paper->id();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPaper::getPaperSize(PMRect& outSize) const
{
    const Paper* paper = getPMPaper();
    if (!paper)
        return kDRXParamErr;
    // PMRect runs top, left, bottom, right, so height comes before width: a paper 612 wide and 792
    // high gives { 0, 0, 792, 612 }.
    outSize = PMRect { 0, 0, paper->height(), paper->width() };
    return kDRXNoErr;
}

OSStatus CDRXV2PMPaper::getPaperName(const CDRXV2PMPrinter*, std::string& outName) const
{
    const Paper* paper = getPMPaper();
    if (!paper || paper->localizedName().empty())
        return kDRXParamErr;
    outName = paper->localizedName();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPaper::getPaperMargin(PMPaperMargins& outMargin) const
{
    const Paper* paper = getPMPaper();
    if (!paper)
        return kDRXParamErr;
    const auto& margins = paper->margins();
    outMargin = PMPaperMargins { margins.top, margins.left, margins.bottom, margins.right };
    return kDRXNoErr;
}

bool CDRXV2PMPaper::isCustomPaper() const
{
    const Paper* paper = getPMPaper();
    return paper && paper->isCustom();
}
