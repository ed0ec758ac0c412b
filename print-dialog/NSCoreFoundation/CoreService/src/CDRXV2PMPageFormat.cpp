/*
 * Keeps a page format as one dictionary, mPageFormat, and reads paper, orientation, scale and
 * rectangles out of it. The dictionary is built from a paper, from a printer's paper list, from
 * another format or from flattened data, and most getters fail while there is none. Only the
 * unadjusted rectangles are stored on creation; the adjusted ones are worked out on request from
 * those, the orientation and the scale. Flattened data, whether from memory or from a file, passes
 * one form check before it replaces the dictionary.
 */
#include <calderin/CDRXV2PMPageFormat.h>

#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPaperInfo.h>
#include <calderin/CDRXV2PMPaperList.h>
#include <calderin/UDRXV2FlattenedTicket.h>
#include <calderin/UDRXV2PMRect.h>

#include <algorithm>
#include <cmath>

using platform::Value;

namespace {

bool isRectangle(const Value& value)
{
    // The edges are checked one by one for being finite numbers; how they relate to each other is
    // not looked at here.
    if (!value.isArray() || value.size() != 4)
        return false;
    for (const auto& edge : value.asArray())
        if (!edge.isNumber() || !std::isfinite(edge.toReal()))
            return false;
    return true;
}

// Whether the known values of a page format have the forms the wrapper reads them in.
bool isWellFormedPageFormat(const Value& ticket)
{
    if (!ticket.isDictionary())
        return false;
    // Only keys that are present are checked, and unknown keys pass. An empty dictionary is
    // therefore well formed, and the getters deal with what is missing.
    for (const auto& [key, value] : ticket.asDictionary()) {
        if (key == CDRXV2PMPageFormat::orientationKey) {
            // The range matters because getOrientation narrows the number to 16 bits: 65537 would
            // otherwise be read as 1.
            if (!value.isInteger() || value.asInteger() < 1 || value.asInteger() > 4)
                return false;
        } else if (key == CDRXV2PMPageFormat::scalingKey || key == CDRXV2PMPageFormat::verticalScalingKey) {
            // Zero must not get through, since getAdjustedPaperRect divides by the scale.
            if (!value.isNumber() || !std::isfinite(value.toReal()) || value.toReal() <= 0)
                return false;
        } else if (key == CDRXV2PMPaperInfo::paperNameKey || key == CDRXV2PMPaperInfo::ppdPaperNameKey
            || key == CDRXV2PMPageFormat::formattingPrinterKey) {
            if (!value.isString())
                return false;
        } else if (key == CDRXV2PMPageFormat::customPaperKey) {
            if (!value.isBoolean() && !value.isInteger())
                return false;
        } else if (key == CDRXV2PMPaperInfo::unadjustedPaperRectKey || key == CDRXV2PMPaperInfo::unadjustedPageRectKey
            || key == CDRXV2PMPaperInfo::adjustedPaperRectKey || key == CDRXV2PMPaperInfo::adjustedPageRectKey) {
            if (!isRectangle(value))
                return false;
        }
    }
    return true;
}

// The margins of a page rectangle inside a paper rectangle; a page reaching past the paper has none there.
PMRect marginsOf(const PMRect& paper, const PMRect& page)
{
    // A paper of 0, 0, 792, 612 with a page of 18, 18, 774, 594 gives 18 on each side. With the
    // page's top at -5 the top margin is 0, not -5.
    return PMRect { std::max(page.top - paper.top, 0.0), std::max(page.left - paper.left, 0.0),
        std::max(paper.bottom - page.bottom, 0.0), std::max(paper.right - page.right, 0.0) };
}

} // namespace

OSStatus CDRXV2PMPageFormat::attach(Value pageFormat)
{
    // A value that is no dictionary is refused and the format held so far stays. The entries are
    // not examined here; the getters test the type of each one they read.
    if (!pageFormat.isDictionary())
        return kDRXParamErr;
    mPageFormat = std::move(pageFormat);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::createPageFormat()
{
    // Orientation alone is enough to start with: getScale answers 100 for the missing scale, while
    // getPaper fails until there are a name and rectangles.
    mPageFormat = Value::dictionary({ { orientationKey, Value::integer(1) } });
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::createPageFormat(const CDRXV2PMPageFormat& source)
{
    if (!source.mPageFormat.isDictionary())
        return kDRXParamErr;
    // A new dictionary is built from the source's entries, so a key set on one format later does
    // not appear in the other.
    mPageFormat = Value::dictionary(source.mPageFormat.asDictionary());
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::createPageFormatWithPMPaper(const CDRXV2PMPaper& paper)
{
    return drxStatus([&] {
        // Cleared first, so a paper that cannot be read leaves no format at all instead of the
        // previous one. A caller that still needs the old values has to save them beforehand, as
        // setFormattingPrinterName does.
        mPageFormat = Value();
        std::string id;
        PMRect size;
        PMPaperMargins margins;
        DRX_CHECK(paper.getPaperID(id));
        DRX_CHECK(paper.getPaperSize(size));
        DRX_CHECK(paper.getPaperMargin(margins));
        // The paper is taken to start at 0, 0, so the top and left margins serve directly as
        // edges. A size of 842 by 595 with margins of 10 gives 10, 10, 832, 585.
        const PMRect page { margins.top, margins.left, size.bottom - margins.bottom, size.right - margins.right };
        auto format = Value::dictionary({
            { orientationKey, Value::integer(1) },
            { scalingKey, Value::real(100) },
            { verticalScalingKey, Value::real(100) },
            { CDRXV2PMPaperInfo::paperNameKey, Value::string(id) },
            { customPaperKey, Value::boolean(paper.isCustomPaper()) },
            { CDRXV2PMPaperInfo::unadjustedPaperRectKey, UDRXV2PMRect::arrayWithPMRect(size) },
            { CDRXV2PMPaperInfo::unadjustedPageRectKey, UDRXV2PMRect::arrayWithPMRect(page) },
        });
        // The PPD name is optional, but storing it has an effect: getPaper does not report a paper
        // with such a name as custom.
        if (std::string ppdName; paper.getPPDPaperName(ppdName) == kDRXNoErr)
            format.set(CDRXV2PMPaperInfo::ppdPaperNameKey, Value::string(ppdName));
        mPageFormat = std::move(format);
    });
}

OSStatus CDRXV2PMPageFormat::createPageFormatWithPMPaper(const CDRXV2PMPrinter& printer, std::string_view paperID)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2PMPaperList> list(new CDRXV2PMPaperList, platform::adoptRef);
        DRX_CHECK(list->createPaperList(printer));
        DRX_REQUIRE(list->getCount() > 0, kDRXParamErr);
        platform::Ref<CDRXV2PMPaper> paper(new CDRXV2PMPaper, platform::adoptRef);
        // An empty list or an unknown ID fails before the format is touched, so the previous one
        // survives these two errors.
        DRX_REQUIRE(list->findPMPaper(paperID, *paper), kDRXParamErr);
        DRX_CHECK(createPageFormatWithPMPaper(*paper));
    });
}

OSStatus CDRXV2PMPageFormat::getPaper(CDRXV2PMPaper& outPaper) const
{
    return drxStatus([&] {
        std::string name;
        PMRect paper, page;
        DRX_CHECK(getPaperName(name));
        DRX_CHECK(getUnadjustedPaperRect(paper, page));
        std::string ppdName;
        CDRXV2PMPaperInfo info;
        info.attach(mPageFormat);
        // An empty PPD name counts as none.
        const bool fromPPD = info.getPPDPaperName(ppdName) == kDRXNoErr && !ppdName.empty();
        const PMRect margins = marginsOf(paper, page);
        // The stored name serves as both the ID and the display name. Only a paper without a PPD
        // name can be custom, and it is taken as custom when the ticket has no custom flag.
        auto made
            = platform::print::Paper::make(name, fromPPD ? ppdName : std::string(), name, UDRXV2PMRect::width(paper),
                UDRXV2PMRect::height(paper), { margins.top, margins.left, margins.bottom, margins.right },
                !fromPPD && mPageFormat.get(customPaperKey).toBoolean(true));
        DRX_REQUIRE(made, kDRXParamErr);
        // leak() gives up the reference to the new paper and attach takes it over. Passing true
        // would add a second reference that nobody releases.
        outPaper.attach(made->leak(), false);
    });
}

OSStatus CDRXV2PMPageFormat::getOrientation(std::uint16_t& outOrientation) const
{
    const auto value = mPageFormat.isDictionary() ? mPageFormat.get(orientationKey) : Value();
    // A missing format, a missing key or a value of the wrong type all read as 1, so this getter
    // does not fail, unlike getScale.
    outOrientation = value.isInteger() ? static_cast<std::uint16_t>(value.asInteger()) : 1;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::setOrientation(std::uint16_t orientation)
{
    if (!mPageFormat.isDictionary())
        return kDRXParamErr;
    mPageFormat.set(orientationKey, Value::integer(orientation));
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::getScale(double& outScale) const
{
    if (!mPageFormat.isDictionary())
        return kDRXParamErr;
    // Only this one of the two scaling keys is read; setScale writes the same number to both so
    // that they agree.
    const auto value = mPageFormat.get(scalingKey);
    outScale = value.isNumber() ? value.toReal() : 100;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::setScale(double scale)
{
    if (!mPageFormat.isDictionary() || !std::isfinite(scale) || scale <= 0)
        return kDRXParamErr;
    mPageFormat.set(scalingKey, Value::real(scale));
    mPageFormat.set(verticalScalingKey, Value::real(scale));
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::unadjustedRectsOf(const Value& ticket, PMRect& outPaperRect, PMRect& outPageRect)
{
    // Read into locals, so the caller's rectangles change only when both are found.
    PMRect paper, page;
    if (CDRXV2PMPaperInfo::rectOf(ticket, CDRXV2PMPaperInfo::unadjustedPaperRectKey, paper) != kDRXNoErr
        || CDRXV2PMPaperInfo::rectOf(ticket, CDRXV2PMPaperInfo::unadjustedPageRectKey, page) != kDRXNoErr)
        return kDRXParamErr;
    outPaperRect = paper;
    outPageRect = page;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect) const
{
    return unadjustedRectsOf(mPageFormat, outPaperRect, outPageRect);
}

// The results are measured from the top left corner of the printable area, so the page starts at
// 0, 0 and the paper's top and left are zero or negative. Either pointer may be null when that
// rectangle is not wanted.
OSStatus CDRXV2PMPageFormat::getAdjustedPaperRect(PMRect* outPaperRect, PMRect* outPageRect) const
{
    return drxStatus([&] {
        PMRect paper, page;
        DRX_CHECK(getUnadjustedPaperRect(paper, page));
        std::uint16_t orientation = 1;
        double scale = 100;
        DRX_CHECK(getOrientation(orientation));
        DRX_CHECK(getScale(scale));
        // Checked here because setOrientation stores whatever number it is given.
        DRX_REQUIRE(orientation >= 1 && orientation <= 4, kDRXParamErr);
        DRX_REQUIRE(std::isfinite(scale) && scale > 0, kDRXParamErr);
        const PMRect m = marginsOf(paper, page);
        double width = UDRXV2PMRect::width(paper), height = UDRXV2PMRect::height(paper);
        // The edges of the sheet as the turned page sees them: landscape turns it a quarter
        // anticlockwise, so the page's top lies along the sheet's left edge.
        PMRect turned = m;
        // Take a sheet 600 wide and 800 high with margins of top 10, left 20, bottom 30, right 40.
        // Orientation 2 turns them into 20, 30, 40, 10 and the sheet into 800 by 600. At scale 100
        // the page is then 0, 0, 540, 760 and the paper -20, -30, 580, 770.
        switch (orientation) {
        case 2:
            turned = PMRect { m.left, m.bottom, m.right, m.top };
            std::swap(width, height);
            break;
        // Upside down: opposite margins change places, while width and height stay.
        case 3:
            turned = PMRect { m.bottom, m.right, m.top, m.left };
            break;
        // The quarter turn the other way from case 2, so the page's top lies along the sheet's
        // right edge.
        case 4:
            turned = PMRect { m.right, m.top, m.left, m.bottom };
            std::swap(width, height);
            break;
        default:
            break;
        }
        // The inverse of the scale: at 50 percent the factor is 2, as twice as much content fits
        // on the same sheet.
        const double factor = 100.0 / scale;
        // Margins that use up the whole sheet are refused, because the page would have no area
        // left. This has to be tested on the turned values, after width and height have been
        // swapped.
        DRX_REQUIRE(width > turned.left + turned.right && height > turned.top + turned.bottom, kDRXParamErr);
        const PMRect adjustedPage { 0, 0, (height - turned.top - turned.bottom) * factor,
            (width - turned.left - turned.right) * factor };
        const PMRect adjustedPaper { -turned.top * factor, -turned.left * factor, (height - turned.top) * factor,
            (width - turned.left) * factor };
        // Edges far out of range, or a scale near zero, give no rectangles at all.
        for (double edge : { adjustedPage.bottom, adjustedPage.right, adjustedPaper.top, adjustedPaper.left,
                 adjustedPaper.bottom, adjustedPaper.right })
            DRX_REQUIRE(std::isfinite(edge), kDRXParamErr);
        // Written only after all the checks, so a failure leaves the caller's rectangles as they
        // were.
        if (outPageRect)
            *outPageRect = adjustedPage;
        if (outPaperRect)
            *outPaperRect = adjustedPaper;
    });
}

OSStatus CDRXV2PMPageFormat::getPaperName(std::string& outName) const
{
    const auto name = mPageFormat.isDictionary() ? mPageFormat.get(CDRXV2PMPaperInfo::paperNameKey) : Value();
    // An empty name is treated like a missing one, which also makes getPaper fail.
    if (!name.isString() || name.asString().empty())
        return kDRXParamErr;
    outName = name.asString();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::getPrinterID(std::string& outPrinterID) const
{
    const auto id = mPageFormat.isDictionary() ? mPageFormat.get(formattingPrinterKey) : Value();
    if (!id.isString() || id.asString().empty())
        return kDRXParamErr;
    outPrinterID = id.asString();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::copyPageFormatSetting(const CDRXV2PMPageFormat& source)
{
    return drxStatus([&] {
        // Only orientation and scale are carried over; paper name and rectangles remain those of
        // this format.
        std::uint16_t orientation = 1;
        double scale = 100;
        DRX_CHECK(source.getOrientation(orientation));
        DRX_CHECK(setOrientation(orientation));
        DRX_CHECK(source.getScale(scale));
        DRX_CHECK(setScale(scale));
    });
}

OSStatus CDRXV2PMPageFormat::setFormattingPrinterName(const CDRXV2PMPrinter& printer)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2PMPageFormat> kept(new CDRXV2PMPageFormat, platform::adoptRef);
        // The old ticket is set aside because createPageFormatWithPMPaper replaces it as a whole.
        // When there was none, the new format keeps its starting values, orientation 1 and scale
        // 100.
        const bool hadOne = kept->attach(mPageFormat) == kDRXNoErr;
        platform::Ref<CDRXV2PMPaperList> list(new CDRXV2PMPaperList, platform::adoptRef);
        DRX_CHECK(list->createPaperList(printer));
        DRX_REQUIRE(list->getCount() > 0, kDRXParamErr);
        platform::Ref<CDRXV2PMPaper> paper(new CDRXV2PMPaper, platform::adoptRef);
        // The new format takes the first paper on the printer's list, whatever paper was set
        // before. The count check above makes index 0 valid.
        DRX_CHECK(list->getPMPaperAt(0, *paper));
        DRX_CHECK(createPageFormatWithPMPaper(*paper));
        if (hadOne)
            DRX_CHECK(copyPageFormatSetting(*kept));
    });
}

OSStatus CDRXV2PMPageFormat::copyAsDictionary(Value& outDictionary) const
{
    return drxStatus([&] {
        double horizontal = 0, vertical = 0, scale = 100;
        std::uint16_t orientation = 1;
        DRX_CHECK(getResolution(horizontal, vertical));
        DRX_CHECK(getOrientation(orientation));
        DRX_CHECK(getScale(scale));
        platform::Ref<CDRXV2PMPaper> paper(new CDRXV2PMPaper, platform::adoptRef);
        // Going through getPaper gives the custom flag as worked out there, with its PPD rule and
        // its default, not the raw entry in the ticket.
        DRX_CHECK(getPaper(*paper));
        std::string paperID;
        DRX_CHECK(paper->getPaperID(paperID));
        PMRect adjustedPaper, adjustedPage, unadjustedPaper, unadjustedPage;
        // A format that lacks rectangles, or whose orientation is outside 1 to 4, fails here and
        // yields no dictionary.
        DRX_CHECK(getAdjustedPaperRect(&adjustedPaper, &adjustedPage));
        DRX_CHECK(getUnadjustedPaperRect(unadjustedPaper, unadjustedPage));
        auto dictionary = Value::dictionary({
            { "com.apple.print.PageFormat.PMHorizontalRes", Value::real(horizontal) },
            { "com.apple.print.PageFormat.PMVerticalRes", Value::real(vertical) },
            { orientationKey, Value::integer(orientation) },
            { scalingKey, Value::real(scale) },
            { verticalScalingKey, Value::real(scale) },
            { CDRXV2PMPaperInfo::paperNameKey, Value::string(paperID) },
            { customPaperKey, Value::boolean(paper->isCustomPaper()) },
            { CDRXV2PMPaperInfo::adjustedPaperRectKey, UDRXV2PMRect::arrayWithPMRect(adjustedPaper) },
            { CDRXV2PMPaperInfo::adjustedPageRectKey, UDRXV2PMRect::arrayWithPMRect(adjustedPage) },
            { CDRXV2PMPaperInfo::unadjustedPaperRectKey, UDRXV2PMRect::arrayWithPMRect(unadjustedPaper) },
            { CDRXV2PMPaperInfo::unadjustedPageRectKey, UDRXV2PMRect::arrayWithPMRect(unadjustedPage) },
        });
        // A format without a printer ID is still complete, so the key is simply left out.
        if (std::string printerID; getPrinterID(printerID) == kDRXNoErr)
            dictionary.set(formattingPrinterKey, Value::string(printerID));
        outDictionary = std::move(dictionary);
    });
}

OSStatus CDRXV2PMPageFormat::createDataRepresentation(std::string& outData) const
{
    return UDRXV2FlattenedTicket::write(mPageFormat, outData);
}

OSStatus CDRXV2PMPageFormat::createWithDataRepresentation(std::string_view data)
{
    Value ticket;
    // The ticket is read into a local and its form checked before it is stored, so bad data leaves
    // the current format in place.
    if (UDRXV2FlattenedTicket::read(data, ticket) != kDRXNoErr || !isWellFormedPageFormat(ticket))
        return kDRXParamErr;
    mPageFormat = std::move(ticket);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::flattenPageFormat(std::string_view systemPath) const
{
    return UDRXV2FlattenedTicket::writeFile(mPageFormat, systemPath);
}

OSStatus CDRXV2PMPageFormat::unflattenPageFormat(std::string_view systemPath)
{
    std::string data;
    // Whatever stopped the file from being read, the caller sees kDRXParamErr, the same status as
    // for malformed contents.
    if (UDRXV2FlattenedTicket::readFile(systemPath, data) != kDRXNoErr)
        return kDRXParamErr;
    return createWithDataRepresentation(data);
}
