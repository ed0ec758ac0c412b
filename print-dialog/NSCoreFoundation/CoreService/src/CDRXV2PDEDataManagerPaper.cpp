// The settings model's paper information: what it pushes to the driver data manager and the paper
// questions of the panes.
#include <calderin/CDRXV2PDEDataManager.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Formatter.h>
#include <calderin/UDRXV2Math.h>
#include <calderin/UDRXV2PMRect.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Names with this prefix carry their size in points, as in "Custom.612x792";
// getLocalizedPaperSizeName takes them apart.
constexpr std::string_view kCustomPrefix = "Custom.";

// With the user's decimal separator, as the panes show numbers.
std::string fixed(double value, int digits)
{
    return UDRXV2Formatter::formattedStringWithDoubleValue(value, static_cast<std::uint32_t>(digits));
}

} // namespace

// The type steers the next setPaperSizeInfo: 0 and 3 take the plain driver call, other values the
// one that also receives the paper info's name. Type 1 besides keeps PSrc out of what
// isNeedSyncOption lets through. The value holds until setPaperSizeInfo succeeds and puts it back
// to 0.
OSStatus CDRXV2PDEDataManager::setPaperSizeInfoChangedEventType(std::int32_t type)
{
    mPaperSizeInfoChangedEventType = type;
    return recordCall("setPaperSizeInfoChangedEventType:" + std::to_string(type));
}

// The print settings' media name wins; the page format's paper name stands in when that one fails
// or is empty. outName is written only once a name has been obtained.
OSStatus CDRXV2PDEDataManager::getPaperSizeName(std::string& outName)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mPMPageFormatP, kDRXMemFullErr);
        std::string name;
        if (mPMPrintSettingsP->getPageToPaperMediaName(name) != kDRXNoErr || name.empty())
            DRX_CHECK(mPMPageFormatP->getPaperName(name));
        outName = name;
    });
}

// Both rectangles are read into locals first, so a failure on the second cannot leave the caller
// with a new paper rectangle beside an old page rectangle.
OSStatus CDRXV2PDEDataManager::getPaperInfoUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP, kDRXMemFullErr);
        platform::Ref<CDRXV2PMPaperInfo> paperInfo;
        DRX_CHECK(mPMPrintSettingsP->getPaperInfoDictionary(paperInfo));
        PMRect paper, page;
        DRX_CHECK(paperInfo->getUnadjustedPaperRect(paper));
        DRX_CHECK(paperInfo->getUnadjustedPageRect(page));
        outPaperRect = paper;
        outPageRect = page;
    });
}

OSStatus CDRXV2PDEDataManager::getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mPMPageFormatP, kDRXMemFullErr);
        bool suggested = true;
        // A failed question counts as suggested. The page format's rectangles are then tried
        // first; the paper info's serve when the paper is not suggested or the page format cannot
        // answer.
        if (mPMPrintSettingsP->getPaperInfoIsSuggested(suggested) != kDRXNoErr)
            suggested = true;
        if (suggested && mPMPageFormatP->getUnadjustedPaperRect(outPaperRect, outPageRect) == kDRXNoErr)
            return;
        DRX_CHECK(getPaperInfoUnadjustedPaperRect(outPaperRect, outPageRect));
    });
}

// Hands the paper to the driver, copies the resulting paper source to the print settings, then
// remembers the paper for isChangedPaperSize. A failure before that last step leaves the
// remembered paper and the event type untouched, so a later call takes the same route.
OSStatus CDRXV2PDEDataManager::setPaperSizeInfo()
{
    return drxStatus([&] {
        DRX_CHECK(recordCall("setPaperSizeInfo"));
        std::string name;
        PMResolution resolution;
        PMRect paperRect;
        PMRect pageRect;
        // A paper that cannot be read is not handed over, and the caller is told so.
        DRX_REQUIRE(getPaperSizeName(name) == kDRXNoErr && mPMPageFormatP
                && mPMPageFormatP->getResolution(resolution.hRes, resolution.vRes) == kDRXNoErr
                && getUnadjustedPaperRect(paperRect, pageRect) == kDRXNoErr,
            kDRXParamErr);
        if (mPaperSizeInfoChangedEventType == 0 || mPaperSizeInfoChangedEventType == 3) {
            DRX_CHECK(bridge().setPaperSizeInfo(name, resolution, paperRect, pageRect));
        } else {
            // mPMPrintSettingsP is known to be set here, since getPaperSizeName above fails
            // without it.
            platform::Ref<CDRXV2PMPaperInfo> paperInfo;
            DRX_CHECK(mPMPrintSettingsP->getPaperInfoDictionary(paperInfo));
            std::string paperName;
            DRX_CHECK(paperInfo->getPaperName(paperName));
            DRX_CHECK(bridge().setPaperSizeInfoWithUpdateRecommendPaperSourceV2(
                name, resolution, paperRect, pageRect, paperName));
        }
        // Read after the hand-over, so the print settings get the source that holds once the
        // driver has the paper. Going through the numeric value and back gives the text the form
        // that getStringFromDataValue writes.
        std::string source;
        DRX_CHECK(getStringDataByDataID(drxDataID("PSrc"), source));
        DRX_CHECK(mPMPrintSettingsP->setString(
            UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("PSrc")),
            UDRXV2DataTranslation::getStringFromDataValue(UDRXV2DataTranslation::getDataValueFromString(source)),
            false));
        mLastPaperSizeNameP = name;
        mLastPaperRect = paperRect;
        mLastPageRect = pageRect;
        DRX_CHECK(updateDataValueWithPrinterStatusReply("NVIJ_PageSize"));
        // The event type serves one successful hand-over; the next takes the plain route unless it
        // is set again.
        mPaperSizeInfoChangedEventType = 0;
    });
}

// In doubt the answer is true: a paper that cannot be read, or nothing remembered from
// setPaperSizeInfo yet, counts as changed. Otherwise a difference in the name or in either
// rectangle is enough.
bool CDRXV2PDEDataManager::isChangedPaperSize()
{
    std::string name;
    PMRect paperRect;
    PMRect pageRect;
    if (getPaperSizeName(name) != kDRXNoErr || getUnadjustedPaperRect(paperRect, pageRect) != kDRXNoErr)
        return true;
    if (!mLastPaperSizeNameP || UDRXV2PMRect::isRectEmpty(mLastPaperRect) || UDRXV2PMRect::isRectEmpty(mLastPageRect))
        return true;
    return name != *mLastPaperSizeNameP || !UDRXV2PMRect::isEqualRect(paperRect, mLastPaperRect)
        || !UDRXV2PMRect::isEqualRect(pageRect, mLastPageRect);
}

// A null paperName asks about the current paper. That name comes from the print settings only,
// without the page format fallback of getPaperSizeName.
OSStatus CDRXV2PDEDataManager::getPaperSizeInfo(const std::string* paperName, PMRect& outPaperRect, PMRect& outPageRect)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mPMPageFormatP, kDRXMemFullErr);
        std::string name;
        if (paperName)
            name = *paperName;
        else
            DRX_CHECK(mPMPrintSettingsP->getPageToPaperMediaName(name));
        PMResolution resolution;
        DRX_CHECK(mPMPageFormatP->getResolution(resolution.hRes, resolution.vRes));
        DRX_CHECK(bridge().getPaperSizeInfo(name, resolution, outPaperRect, outPageRect));
    });
}

bool CDRXV2PDEDataManager::isCustomPaper()
{
    return drxBool([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mPMPageFormatP, kDRXMemFullErr);
        std::string name;
        DRX_CHECK(mPMPrintSettingsP->getPageToPaperMediaName(name));
        PMResolution resolution;
        DRX_CHECK(mPMPageFormatP->getResolution(resolution.hRes, resolution.vRes));
        PMRect paperRect;
        PMRect pageRect;
        DRX_CHECK(getUnadjustedPaperRect(paperRect, pageRect));
        bool custom = false;
        DRX_CHECK(bridge().isCustomPaper(name, resolution, paperRect, pageRect, custom));
        return custom;
    });
}

bool CDRXV2PDEDataManager::isSupportPaperSize()
{
    std::int64_t value = 0;
    // The unsigned cast folds two tests into one: 0 and 1 pass, while -1 turns into a huge number
    // and fails just as 2 does.
    return getDataByPPDOption("NVIJCurrentPaperInfo", value) == kDRXNoErr && static_cast<std::uint64_t>(value) <= 1;
}

OSStatus CDRXV2PDEDataManager::getCurrentScalingFactor(double& outFactor)
{
    return drxStatus([&] { DRX_CHECK(bridge().getScalingFactor(platform::Value(), platform::Value(), outFactor)); });
}

OSStatus CDRXV2PDEDataManager::getPhysicalPaperRect(std::string_view paperName, PMRect& outPaperRect)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPageFormatP, kDRXMemFullErr);
        PMResolution resolution;
        DRX_CHECK(mPMPageFormatP->getResolution(resolution.hRes, resolution.vRes));
        DRX_CHECK(bridge().getPhysicalPaperRect(paperName, resolution, outPaperRect));
    });
}

OSStatus CDRXV2PDEDataManager::getOutputPaperSizeInfo(
    bool& outFlag, double& outZoom, PMRect& outPaperRect, PMRect& outPageRect, std::string& outPaperName)
{
    return drxStatus([&] {
        platform::Value name;
        DRX_CHECK(bridge().getOutputPaperSizeInfo(outFlag, outZoom, outPaperRect, outPageRect, name));
        // A name that is no string is not an error; outPaperName then keeps what the caller had in
        // it.
        if (name.isString())
            outPaperName = name.asString();
    });
}

// The result is both localisation key and fallback text for
// getCustomPaperSizeFormattedStringWithWidth. That method repeats the same two tests for its
// arithmetic, so changing one alone would put the wrong unit behind the numbers.
std::string CDRXV2PDEDataManager::getMesurementUnit()
{
    if (isUIType("FY17LFPUI") && UDRXV2Env::isCentimetersAppleMeasurementUnits())
        return "Millimeters";
    // Sizes are reckoned in inches unless the user's unit is centimetres, so a system that names no unit
    // (or another one) has its sizes shown in inches, and named so.
    if (!UDRXV2Env::isCentimetersAppleMeasurementUnits())
        return "Inches";
    return "Centimeters";
}

// Takes sizes in points, 72 to the inch. A width of 612 is 8.5 inches, or 21.59 centimetres, or
// 215.9 millimetres for FY17LFPUI, which shows one decimal instead of two.
OSStatus CDRXV2PDEDataManager::getCustomPaperSizeFormattedStringWithWidth(double width, double height, std::string& outString)
{
    return drxStatus([&] {
        const auto unit = getMesurementUnit();
        std::string title;
        if (!mLocalizeManagerP || mLocalizeManagerP->getLocalizeStringWithType(1, unit, title) != kDRXNoErr)
            title = unit;
        std::string widthText;
        std::string heightText;
        if (UDRXV2Env::isCentimetersAppleMeasurementUnits()) {
            double w = UDRXV2Math::pixelToCM(width, 72);
            double h = UDRXV2Math::pixelToCM(height, 72);
            const bool millimetres = isUIType("FY17LFPUI");
            if (millimetres) {
                w *= 10;
                h *= 10;
            }
            widthText = fixed(w, millimetres ? 1 : 2);
            heightText = fixed(h, millimetres ? 1 : 2);
        } else {
            widthText = fixed(UDRXV2Math::pixelToInch(width, 72), 2);
            heightText = fixed(UDRXV2Math::pixelToInch(height, 72), 2);
        }
        outString = widthText + " x " + heightText + " " + title;
    });
}

// A Size of 0 or more is named by the localisation manager; a negative one sends the method to the
// paper's own name, shown as measures for custom papers. outName may be null, and then only the
// status tells anything.
OSStatus CDRXV2PDEDataManager::getLocalizedPaperSizeName(std::string* outName)
{
    return drxStatus([&] {
        std::int64_t size = 0;
        DRX_CHECK(getDataByDataID(drxDataID("Size"), size));
        std::string answer;
        if (size >= 0) {
            DRX_REQUIRE(mLocalizeManagerP, kDRXMemFullErr);
            DRX_CHECK(mLocalizeManagerP->getLocalizeStringWithType(2, "NVIJ_Size", answer));
        } else {
            std::string name;
            DRX_CHECK(getPaperSizeName(name));
            if (name.starts_with(kCustomPrefix)) {
                platform::Ref<CDRXV2PMPaperInfo> paperInfo;
                DRX_CHECK(mPMPrintSettingsP->getPaperInfoDictionary(paperInfo));
                std::string infoName;
                DRX_CHECK(paperInfo->getPaperName(infoName));
                // When the paper info merely repeats the coded name, the measures are shown
                // instead; a differing name is shown as it is.
                if (infoName == name) {
                    // "Custom.612x792" leaves "612x792"; the x is at index 3, giving width 612 and
                    // height 792. Text without an x ends in kDRXParamErr.
                    const auto size = name.substr(kCustomPrefix.size());
                    const auto cross = size.find('x');
                    DRX_REQUIRE(cross != std::string::npos, kDRXParamErr);
                    const double width = std::strtod(size.substr(0, cross).c_str(), nullptr);
                    const double height = std::strtod(size.substr(cross + 1).c_str(), nullptr);
                    DRX_CHECK(getCustomPaperSizeFormattedStringWithWidth(width, height, answer));
                } else {
                    answer = infoName;
                }
            } else if (name == "Custom") {
                PMRect paperRect;
                PMRect pageRect;
                // The bare name carries no measures, so they come from the page format's
                // rectangle, or from the paper info's if that fails.
                if (mPMPageFormatP->getUnadjustedPaperRect(paperRect, pageRect) != kDRXNoErr)
                    DRX_CHECK(getPaperInfoUnadjustedPaperRect(paperRect, pageRect));
                DRX_CHECK(getCustomPaperSizeFormattedStringWithWidth(
                    UDRXV2PMRect::width(paperRect), UDRXV2PMRect::height(paperRect), answer));
            } else {
                answer = name;
            }
        }
        if (outName)
            *outName = answer;
    });
}
