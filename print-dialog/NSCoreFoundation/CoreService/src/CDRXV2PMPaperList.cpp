/*
 * Takes a printer's paper list and hands its papers out by index or by ID. createPaperList must
 * succeed first; until then getCount is 0, so getPMPaperAt refuses each index and findPMPaper
 * finds nothing.
 */
#include <calderin/CDRXV2PMPaperList.h>

#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPrinter.h>

OSStatus CDRXV2PMPaperList::createPaperList(const CDRXV2PMPrinter& printer)
{
    // Dropped before the printer is asked, so a failure leaves an empty list, not the last
    // printer's papers.
    mArrayP.reset();
    const auto* queue = printer.getPMPrinter();
    if (!queue)
        return kDRXParamErr;
    auto papers = queue->paperList();
    if (!papers)
        return kDRXParamErr;
    mArrayP = std::move(*papers);
    return kDRXNoErr;
}

std::uint32_t CDRXV2PMPaperList::getCount() const
{
    return mArrayP ? static_cast<std::uint32_t>(mArrayP->size()) : 0;
}

OSStatus CDRXV2PMPaperList::getPMPaperAt(std::uint32_t index, CDRXV2PMPaper& outPaper) const
{
    if (index >= getCount())
        return kDRXParamErr;
    outPaper.attach((*mArrayP)[index].get(), true);
    return kDRXNoErr;
}

bool CDRXV2PMPaperList::findPMPaper(std::string_view paperID, CDRXV2PMPaper& outPaper) const
{
    for (std::uint32_t index = 0; index < getCount(); ++index) {
        platform::Ref<CDRXV2PMPaper> candidate(new CDRXV2PMPaper, platform::adoptRef);
        std::string id;
        if (getPMPaperAt(index, *candidate) != kDRXNoErr || candidate->getPaperID(id) != kDRXNoErr)
            return false;
        // getPaperID prefers the PPD name, so paperID must be that name for a paper that has one.
        if (id == paperID) {
            outPaper.attach((*mArrayP)[index].get(), true);
            return true;
        }
    }
    return false;
}
