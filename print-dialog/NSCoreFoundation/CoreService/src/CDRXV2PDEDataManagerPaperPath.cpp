// The settings model's paper paths and its link between the printer-status model and the driver data
// manager.
#include <calderin/CDRXV2PDEDataManager.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2PrinterPool.h>
#include <calderin/UDRXV2Env.h>

#include <algorithm>
#include <initializer_list>

namespace {

bool isIn(std::int64_t code, std::initializer_list<std::int64_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// This list and the one in isRetainSizeBorderless share no code. Keep them apart, or
// getLFPPaperPathAttribute would set 0x0040 and 0x0080 together.
bool CDRXV2PDEDataManager::isAutoExpandBorderless(std::int64_t paperSource)
{
    return isIn(paperSource, { 3, 7, 12, 18, 22, 24, 28, 29, 32, 34, 37, 42, 50, 61, 67, 71 });
}

bool CDRXV2PDEDataManager::isRetainSizeBorderless(std::int64_t paperSource)
{
    return isIn(paperSource, { 6, 8, 13, 15, 17, 19, 20, 30, 35, 38, 40, 41, 43, 48, 52, 62, 68, 72 });
}

// NVIJ_OrgnPSrc, when it can be read, replaces the argument; paperSource counts only if that
// option fails. The answer can therefore differ from what the code passed in would give.
bool CDRXV2PDEDataManager::isRollPaperSource(std::int64_t paperSource)
{
    std::int64_t original = 0;
    const auto code = getDataByPPDOption("NVIJ_OrgnPSrc", original) == kDRXNoErr ? original : paperSource;
    return (code >= 11 && code <= 20) || isIn(code, { 44, 45, 48, 49, 50, 52, 63, 64, 67, 68, 73 });
}

bool CDRXV2PDEDataManager::isRollBannerPaperSource(std::int64_t paperSource)
{
    // Code 11 is a banner source only while CutS is 0; the other codes need no look at the
    // settings. Unlike isRollPaperSource, this goes by the argument itself.
    if (paperSource == 11) {
        std::int64_t cutSheet = 0;
        DRX_CHECK(getDataByDataID(drxDataID("CutS"), cutSheet));
        return cutSheet == 0;
    }
    return isIn(paperSource, { 13, 16, 17, 20, 45 });
}

bool CDRXV2PDEDataManager::isLFPManualFrontPaperSource(std::int64_t paperSource)
{
    return isIn(paperSource, { 39, 47, 59, 60, 69, 70, 71, 72 });
}

bool CDRXV2PDEDataManager::isLFPManualRearPaperSource(std::int64_t paperSource)
{
    return isIn(paperSource, { 36, 37, 38, 74, 75 });
}

bool CDRXV2PDEDataManager::isManualFeedSource(std::int64_t feedSource)
{
    return isIn(feedSource, { 1, 12, 15, 17 });
}

// Bit 0x0001 stands for sheets and 0x0002 for roll. With no valid feed source, the paper source
// alone decides: code 37, if not overridden by NVIJ_OrgnPSrc, starts at 0x0001, becomes 0x0A01 as
// a rear manual source and 0x0A61 with auto-expand borderless. With a feed source, the feed
// decides the base bits, and neither of the two need be set.
std::uint16_t CDRXV2PDEDataManager::getLFPPaperPathAttribute(std::int64_t paperSource, std::int64_t feedSource)
{
    std::uint16_t bits = 0;
    if (feedSource == kDRXInvalidDataValue) {
        bits = isRollPaperSource(paperSource) ? 0x0002 : 0x0001;
        if (isLFPManualFrontPaperSource(paperSource))
            bits |= 0x0601;
        if (isLFPManualRearPaperSource(paperSource))
            bits |= 0x0A01;
    } else {
        bits = isRollFeedSource(feedSource) ? 0x0002 : 0;
        if (isManualFeedSource(feedSource))
            bits |= 0x0201;
        if (isAutoSheetFeeder(feedSource))
            bits |= 0x0101;
    }
    if (isRollBannerPaperSource(paperSource))
        bits |= 0x0006;
    if (isAutoExpandBorderless(paperSource))
        bits |= 0x0060;
    if (isRetainSizeBorderless(paperSource))
        bits |= 0x00A0;
    // These feed sources take the roll bit from the paper source, whatever isRollFeedSource said
    // about them.
    if ((feedSource == 2 || feedSource == 3 || feedSource == 11) && isRollPaperSource(paperSource))
        bits |= 0x0002;
    // A path cannot be sheet and roll at once. Feed source 1 with paper source 13 gathers 0x0201
    // and 0x0006, so both low bits are set and the combination is refused.
    DRX_REQUIRE((bits & 0x0003) != 0x0003, kDRXParamErr);
    return bits;
}

// The paper source must be readable, but the feed source is optional: if its value or range is
// missing, or the range is disabled, it becomes kDRXInvalidDataValue, which makes
// getLFPPaperPathAttribute judge by the paper source alone.
OSStatus CDRXV2PDEDataManager::getCurrentPaperPathWithPaperSource(std::int64_t& outPaperSource, std::int64_t& outFeedSource)
{
    return drxStatus([&] {
        std::int64_t paperSource = 0;
        DRX_CHECK(getDataByDataID(drxDataID("PSrc"), paperSource));
        std::int64_t feedSource = 0;
        platform::Ref<CDRXV2DataRange> range;
        if (getDataByDataID(drxDataID("FdSo"), feedSource) != kDRXNoErr
            || getDataRangeByDataID(drxDataID("FdSo"), range) != kDRXNoErr || range->isDisable())
            feedSource = kDRXInvalidDataValue;
        outPaperSource = paperSource;
        outFeedSource = feedSource;
    });
}

OSStatus CDRXV2PDEDataManager::getCurrentLFPPaperPathAttribute(std::uint16_t& bits)
{
    return drxStatus([&] {
        std::int64_t paperSource = 0;
        std::int64_t feedSource = 0;
        DRX_CHECK(getCurrentPaperPathWithPaperSource(paperSource, feedSource));
        bits = getLFPPaperPathAttribute(paperSource, feedSource);
    });
}

bool CDRXV2PDEDataManager::isSupportPrinterStatusReply()
{
    return drxBool([&] {
        std::string printerID;
        if (!mPMPrinterP || mPMPrinterP->getPrinterID(printerID) != kDRXNoErr)
            return false;
        if (!UDRXV2Env::isAboveOSVersion(0x1060))
            return false;
        // A pool answers for none of its printers. The queue knows whether it is one; until the host's
        // printer is attached, a stand-in says so.
        return !isPrinterPool(printerID);
    });
}

bool CDRXV2PDEDataManager::isPrinterPool(std::string_view queueName)
{
    return drxBool([&] {
        std::string attached;
        if (mPMPrinterP && mPMPrinterP->isValid() && mPMPrinterP->getPrinterID(attached) == kDRXNoErr
            && attached == queueName) {
            if (!mPrinterPool)
                mPrinterPool = platform::makeRef<UDRXV2PrinterPool>();
            return mPrinterPool->isPrinterPool(queueName);
        }
        const auto standIn = standInPrinter();
        return standIn && standIn->isPool;
    });
}

bool CDRXV2PDEDataManager::isSupportLFPPrinterStatusReply()
{
    std::int64_t value = 0;
    return getDataByPPDOption("NVIJ_PrStAppl", value) == kDRXNoErr && value == 1;
}

OSStatus CDRXV2PDEDataManager::setPrinterStatusData(std::uint32_t kind, const platform::Value& statusData)
{
    return drxStatus([&] { DRX_CHECK(bridge().setPrinterStatusData(kind, statusData)); });
}

OSStatus CDRXV2PDEDataManager::convertPrinterStatusData(const platform::Value& statusValues, platform::Value& outDriverData)
{
    // Without a driver data manager there is nothing to convert with, so outDriverData stays as it
    // was.
    return mNVIJDataManagerP ? mNVIJDataManagerP->getPrinterStatusData(statusValues, outDriverData) : kDRXParamErr;
}

// Having no printer-status model is not an error, so setPaperSizeInfo can finish without one.
OSStatus CDRXV2PDEDataManager::updateDataValueWithPrinterStatusReply(std::string_view key)
{
    if (mPrinterStatusDataManagerP)
        mPrinterStatusDataManagerP->updateDataValueWithChangedOption(std::string(key));
    return kDRXNoErr;
}
