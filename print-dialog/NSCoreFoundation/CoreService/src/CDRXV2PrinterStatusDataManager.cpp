/*
 * Compares the paper the printer reports with the settings in the dialog's data model, raises
 * warnings where they differ, and writes fitting values back into the model. Polls go through a
 * status reply object made in onInitialize; the path, width and media it reports are turned into
 * "applicable" values, which the equality tests, the warnings and the apply methods share.
 * kDRXInvalidDataValue means that nothing applicable was found. onInitialize must run first, and
 * backupOriginalDataValue should precede the automatic apply, which touches only settings that
 * still equal the remembered ones. Several helpers throw on failure and count on their caller to
 * catch.
 */
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2SystemPath.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <cmath>
#include <cstdlib>

using platform::Value;

namespace {

// Applied to both sides of a width: a setting of 610 mm accepts a reported roll from 605 to 615
// mm. The mismatch warning, the minimum limit and the choice of a width all use it, so a change
// here shifts all three together.
constexpr double kToleranceMM = 5.0;

// The driver media values that never stand for a printer's media.
bool isRefusedMediaValue(std::int64_t value)
{
    return value == 60 || value == 72 || value == 84 || value == 126 || value == 136;
}

} // namespace

// Declared here so that create() can build these kinds without knowing their concrete classes.
platform::Ref<CDRXV2PrinterStatusDataManager> createMultiRollPrinterStatusDataManager();
platform::Ref<CDRXV2PrinterStatusDataManager> createLFPPaperSettingInfoPrinterStatusDataManager();
platform::Ref<CDRXV2PrinterStatusDataManager> createPaperSettingInfoPrinterStatusDataManager();

platform::Ref<CDRXV2PrinterStatusDataManager> CDRXV2PrinterStatusDataManager::create(Kind kind)
{
    switch (kind) {
    case Kind::MultiRoll:
        return createMultiRollPrinterStatusDataManager();
    case Kind::LFPPaperSettingInfo:
        return createLFPPaperSettingInfoPrinterStatusDataManager();
    case Kind::PaperSettingInfo:
        return createPaperSettingInfoPrinterStatusDataManager();
    // Base leaves the switch and gets the plain manager below, as would a number outside the
    // enumeration. With no default label, a compiler can warn when a new Kind is not handled.
    case Kind::Base:
        break;
    }
    return platform::makeRef<CDRXV2PrinterStatusDataManager>();
}

OSStatus CDRXV2PrinterStatusDataManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        // Must be stored before setupStatusReply, which finds the printer by way of the system's
        // data manager.
        mPDESystemP = system;
        DRX_CHECK(setupStatusReply());
    });
}

platform::Ref<CDRXV2PrinterStatusReply> CDRXV2PrinterStatusDataManager::makeStatusReply()
{
    return platform::makeRef<CDRXV2PrinterStatusReply>();
}

OSStatus CDRXV2PrinterStatusDataManager::setupStatusReply()
{
    return drxStatus([&] {
        auto reply = makeStatusReply();
        DRX_REQUIRE(reply, kDRXMemFullErr);
        DRX_CHECK(reply->onInitialize(platform::Ref<CDRXV2PMPrinter>::retained(getPMPrinter())));
        // Stored only after the reply has initialised; after a failure the earlier reply stays, or
        // none, and the readers below then use their defaults.
        mPrinterStatusReplyP = std::move(reply);
    });
}

CDRXV2PDEDataManager* CDRXV2PrinterStatusDataManager::getPDEDataManager() const
{
    // A manager held directly wins over the system's. The result is null when there is neither, so
    // callers test it.
    if (mPDEDataManagerP)
        return mPDEDataManagerP;
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}

CDRXV2LocalizeManager* CDRXV2PrinterStatusDataManager::getLocalizeManager() const
{
    auto* model = getPDEDataManager();
    return model ? model->getLocalizeManager() : nullptr;
}

CDRXV2PMPrinter* CDRXV2PrinterStatusDataManager::getPMPrinter() const
{
    auto* model = getPDEDataManager();
    return model ? model->getPMPrinter() : nullptr;
}

// Media code asks here instead of naming "Medi" itself, because the model decides which data ID
// holds the media setting.
DataID CDRXV2PrinterStatusDataManager::mediaDataID() const
{
    auto* model = getPDEDataManager();
    return model ? model->mediaDataID() : drxDataID("Medi");
}

std::int32_t CDRXV2PrinterStatusDataManager::sendReplyPritnerStatusMessage()
{
    return mPrinterStatusReplyP ? mPrinterStatusReplyP->sendReplyPritnerStatusMessage() : kDRXStatusReplyQueueStopped;
}

std::int32_t CDRXV2PrinterStatusDataManager::sendGetPritnerStatusMessage()
{
    if (!mPrinterStatusReplyP)
        return kDRXStatusReplyQueueStopped;
    const std::int32_t condition = mPrinterStatusReplyP->sendGetPritnerStatusMessage();
    // Only a received reply is worth handing over; with any other condition the model is given
    // nothing.
    if (condition != kDRXStatusReplyReceived)
        return condition;
    // The hand-over never changes the poll's answer.
    drxCaught([&] { handOverStatusData(); });
    return condition;
}

// Throws on failure, as no drxStatus surrounds the checks; sendGetPritnerStatusMessage catches for
// it.
void CDRXV2PrinterStatusDataManager::handOverStatusData()
{
    std::int64_t media = kDRXInvalidDataValue;
    DRX_CHECK(getApplicableMedia(media));
    double width = 0;
    DRX_CHECK(getRollPaperWidth(width));
    // The model is told -1 when no media applies, not the internal invalid value.
    auto data = Value::dictionary({ { "Roll1MediaID", media == kDRXInvalidDataValue ? std::int64_t(-1) : media } });
    // This width is in printer dots. The key is left out when the width is 0, which covers a
    // printer not feeding from a roll, a roll below the minimum limit and an unreported width.
    if (width > 0)
        data.set("Roll1Width", width);
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    DRX_CHECK(model->setPrinterStatusData(0, data));
}

std::int32_t CDRXV2PrinterStatusDataManager::statusNumber(
    const calderin::status::Field& field, std::size_t position) const
{
    // Without a reply object the answer is the field's own unread value for that position, so
    // callers need no separate test.
    return mPrinterStatusReplyP ? mPrinterStatusReplyP->number(field, position) : field.unread.at(position);
}

bool CDRXV2PrinterStatusDataManager::hasStatus(const calderin::status::Field& field) const
{
    return mPrinterStatusReplyP && mPrinterStatusReplyP->has(field);
}

std::uint8_t CDRXV2PrinterStatusDataManager::statusFlag(const calderin::status::Flag& flag) const
{
    return mPrinterStatusReplyP ? mPrinterStatusReplyP->flag(flag) : 0;
}

std::uint16_t CDRXV2PrinterStatusDataManager::getStatusReplyRollPaperWidthDot()
{
    return static_cast<std::uint16_t>(statusNumber(calderin::status::kRollWidth, 0));
}

// The media field has two parts used here: position 1 is the printer's media ID, and position 0,
// read by the next method, tells how to take it. Reply 1 marks a driver preset and 2 a user media.
std::uint16_t CDRXV2PrinterStatusDataManager::getStatusReplyMediaTypeID()
{
    return static_cast<std::uint16_t>(statusNumber(calderin::status::kMedia, 1));
}

int CDRXV2PrinterStatusDataManager::getStatusReplyMediaTypeReply()
{
    return statusNumber(calderin::status::kMedia, 0);
}

std::int32_t CDRXV2PrinterStatusDataManager::getStatusReplyErrCondition()
{
    // The fallback 0 is not among the codes that isDisconnectedFromPrinter takes as disconnected.
    return mPrinterStatusReplyP ? mPrinterStatusReplyP->getStatusReplyErrCondition() : 0;
}

bool CDRXV2PrinterStatusDataManager::hasAnyStatusReplies()
{
    return HasStatusReplyPaperPath() || HasStatusReplyRollPaperWidth() || HasStatusReplyMediaType()
        || HasStatusReplyPrinterHardwareInfo();
}

// Throws instead of returning a status, so call it only where the exception is caught, such as in
// a drxStatus, drxBool or warning body.
std::int64_t CDRXV2PrinterStatusDataManager::currentValue(DataID dataID)
{
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(model->getDataByDataID(dataID, value));
    return value;
}

std::int64_t CDRXV2PrinterStatusDataManager::currentMedia()
{
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(model->getDataByDataID(mediaDataID(), value));
    return value;
}

double CDRXV2PrinterStatusDataManager::rollWidthLengthMM(std::int64_t value)
{
    auto* model = getPDEDataManager();
    // The invalid value throws here. isWarningByMismatchRollPaperWidth depends on that to warn
    // when no width applies.
    DRX_REQUIRE(model && value != kDRXInvalidDataValue, kDRXParamErr);
    double points = 0;
    DRX_CHECK(model->getRollPaperWidth(value, points));
    // The model answers in points, 72 to the inch: 1728 points are 24 inches, or 609.6 mm.
    return points / 72.0 * 25.4;
}

bool CDRXV2PrinterStatusDataManager::isRollPaperPathOfPrinter()
{
    return getStatusReplyPaperPathM1() == 3;
}

bool CDRXV2PrinterStatusDataManager::isManualFrontPaperPathOfPrinter()
{
    // Both codes are needed: M1 of 2 with M2 of 0 is another path, which getApplicablePaperSource
    // handles in a branch of its own.
    return getStatusReplyPaperPathM1() == 2 && getStatusReplyPaperPathM2() == 1;
}

bool CDRXV2PrinterStatusDataManager::isDriverPresetMediaTypeOfPrinter()
{
    return getStatusReplyMediaTypeReply() == 1;
}

bool CDRXV2PrinterStatusDataManager::isUserMediaTypeOfPrinter()
{
    return getStatusReplyMediaTypeReply() == 2;
}

bool CDRXV2PrinterStatusDataManager::isUnsettingMediaTypeOfPrinter()
{
    const int reply = getStatusReplyMediaTypeReply();
    const std::uint16_t id = getStatusReplyMediaTypeID();
    // Unset media comes in two forms: a preset reply with ID 0xFE, or reply and ID both zero. The
    // first also passes isDriverPresetMediaTypeOfPrinter, since its reply is 1.
    return (reply == 1 && id == 0xFE) || (reply == 0 && id == 0);
}

bool CDRXV2PrinterStatusDataManager::isDisconnectedFromPrinter()
{
    return drxBool([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        std::string queue;
        // A queue that is a printer pool counts as disconnected whatever the last status said.
        if (auto* printer = getPMPrinter(); printer && printer->getPrinterID(queue) == kDRXNoErr
            && model->isPrinterPool(queue))
            return true;
        const std::int32_t condition = getStatusReplyErrCondition();
        return condition == 2 || condition == 3 || condition == 4;
    });
}

bool CDRXV2PrinterStatusDataManager::isEqualPaperPath()
{
    return drxBool([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        const std::int64_t source = currentValue(drxDataID("PSrc"));
        const bool printerRoll = isRollPaperPathOfPrinter();
        const bool settingRoll = model->isRollPaperSource(source);
        const bool printerFront = isManualFrontPaperPathOfPrinter();
        const bool settingFront = CDRXV2PDEDataManager::isLFPManualFrontPaperSource(source);
        // With neither side on a roll or the manual front feed, the paths count as equal without
        // comparing the sources any further.
        if (!printerRoll && !settingRoll && !printerFront && !settingFront)
            return true;
        return (printerRoll && settingRoll) || (printerFront && settingFront);
    });
}

bool CDRXV2PrinterStatusDataManager::isEqualRollPaperWidth()
{
    return drxBool([&] {
        // A roll width matters only while the printer feeds from a roll, so other paths count as
        // equal.
        if (!isRollPaperPathOfPrinter())
            return true;
        // A roll path with no reported width cannot be confirmed as equal.
        if (getStatusReplyRollPaperWidthDot() == 0)
            return false;
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableRollPaperWidth(applicable));
        // Equal means the setting is the very value an apply would choose. A neighbouring width
        // inside the tolerance still counts as different.
        return applicable == currentValue(drxDataID("RoWd"));
    });
}

bool CDRXV2PrinterStatusDataManager::isEqualMedia()
{
    return drxBool([&] {
        // User media and unanswered media have no driver number to compare, so they are not equal
        // to the setting.
        if (!isDriverPresetMediaTypeOfPrinter())
            return false;
        std::int64_t media = 0;
        DRX_CHECK(getMediaIDAndNameFromMIMediaID(getStatusReplyMediaTypeID(), media, nullptr));
        return media == currentMedia();
    });
}

bool CDRXV2PrinterStatusDataManager::isSupportedPrinterMedia()
{
    return drxBool([&] {
        if (!isDriverPresetMediaTypeOfPrinter())
            return false;
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        std::int64_t media = 0;
        DRX_CHECK(getMediaIDAndNameFromMIMediaID(getStatusReplyMediaTypeID(), media, nullptr));
        platform::Ref<CDRXV2DataRange> range;
        // Looks in the full range, not the one available now. isWarningByInvalidMedia needs this
        // difference to tell a media the driver knows from one that can be set at present.
        DRX_CHECK(model->getAllDataRangeByDataID(mediaDataID(), range));
        return range && range->isCanSet(media);
    });
}

namespace {

// A warning answers yes on any failure.
template <class Body> bool warning(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return true;
    }
}

} // namespace

bool CDRXV2PrinterStatusDataManager::isWarningByChangedUserSettings()
{
    return warning([&] {
        // No backup, no user's values to compare with: nothing was changed.
        if (!mHasBackup)
            return false;
        // The originals follow values written by the apply methods, so only changes made by other
        // means count here.
        return currentValue(drxDataID("PSrc")) != mOriginalPaperSource || currentValue(drxDataID("RoWd")) != mOriginalPaperWidth
            || currentMedia() != mOriginalMediaType;
    });
}

bool CDRXV2PrinterStatusDataManager::isWarningByDifferentPaperPath()
{
    return !isEqualPaperPath();
}

bool CDRXV2PrinterStatusDataManager::isWarningByMismatchRollPaperWidth()
{
    return warning([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        const std::uint16_t dots = getStatusReplyRollPaperWidthDot();
        // There is something to compare only when both setting and printer use a roll and a width
        // was reported.
        if (!model->isRollPaperSource(currentValue(drxDataID("PSrc"))) || !isRollPaperPathOfPrinter() || dots == 0)
            return false;
        const double printer = dotsToMM(dots);
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableRollPaperWidth(applicable));
        // When no width applies this throws, and the surrounding warning() turns that into a yes.
        const double driver = rollWidthLengthMM(applicable);
        // True when the two differ by more than 5 mm. The applicable value can be far off, because
        // it falls back to a narrower width: with a 700 mm roll and 610 mm as the widest setting,
        // 700 is above 615 and the warning is raised.
        return printer > driver + kToleranceMM || driver - kToleranceMM > printer;
    });
}

// Tells whether the reported roll is narrower than the narrowest available setting by more than
// the tolerance. With 210 mm as the narrowest, 204 mm gives yes and 205 mm gives no. Throws on
// failure, so callers need a catching body around it.
bool CDRXV2PrinterStatusDataManager::isOverMinimumLimitFor(std::uint16_t dots)
{
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    if (!model->isRollPaperSource(currentValue(drxDataID("PSrc"))) || dots == 0)
        return false;
    const double printer = dotsToMM(dots);
    platform::Ref<CDRXV2DataRange> range;
    DRX_CHECK(model->getDataRangeByDataID(drxDataID("RoWd"), range));
    double minimum = 0;
    for (std::uint32_t i = 0, count = range ? range->getAvailableRangeCount() : 0; i < count; ++i) {
        const double length = rollWidthLengthMM(range->getDataOfIndex(i));
        // Zero marks "none seen yet". An empty range leaves it at 0, and the test below then
        // answers no.
        if (minimum == 0 || length < minimum)
            minimum = length;
    }
    return minimum - kToleranceMM > printer;
}

bool CDRXV2PrinterStatusDataManager::isWarningByOverRollPaperWidthMinimumLimit()
{
    return warning([&] { return isOverMinimumLimitFor(getStatusReplyRollPaperWidthDot()); });
}

bool CDRXV2PrinterStatusDataManager::isWarningByInvalidMedia()
{
    return warning([&] {
        // The warning is for a preset media found in the full range but not settable now; media
        // outside the full range raises none here.
        if (!isDriverPresetMediaTypeOfPrinter() || !isSupportedPrinterMedia())
            return false;
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableMedia(applicable));
        return applicable == kDRXInvalidDataValue;
    });
}

OSStatus CDRXV2PrinterStatusDataManager::getApplicablePaperSource(std::int64_t& outValue)
{
    return drxStatus([&] {
        // Set before anything can fail or return early, so the caller reads "nothing applicable"
        // in those cases.
        outValue = kDRXInvalidDataValue;
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        // A source is proposed only for custom paper; otherwise the call succeeds with the invalid
        // value.
        if (!model->isCustomPaper())
            return;
        const std::int64_t current = currentValue(drxDataID("PSrc"));
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(model->getDataRangeByDataID(drxDataID("PSrc"), range));
        // Takes the first match in range order, so that order decides which source is proposed. A
        // missing range gives the invalid value.
        auto firstAllowed = [&](auto&& accepts) {
            for (std::uint32_t i = 0, count = range ? range->getAvailableRangeCount() : 0; i < count; ++i)
                if (accepts(range->getDataOfIndex(i)))
                    return range->getDataOfIndex(i);
            return kDRXInvalidDataValue;
        };
        auto isRoll = [&](std::int64_t value) { return model->isRollPaperSource(value); };
        auto isFront = [](std::int64_t value) { return CDRXV2PDEDataManager::isLFPManualFrontPaperSource(value); };
        const int m1 = getStatusReplyPaperPathM1();
        const int m2 = getStatusReplyPaperPathM2();
        if (m1 == 3) {
            // A current roll source is kept, so a choice among several rolls is not overridden.
            outValue = isRoll(current) ? current : firstAllowed(isRoll);
        } else if (m1 == 2 && m2 == 1) {
            // The front feed is confirmed when already set but not proposed in place of another
            // source.
            outValue = isFront(current) ? current : kDRXInvalidDataValue;
        } else if (m1 == 2 && m2 == 0) {
            // Here the printer uses neither roll nor front feed: a roll setting moves to the first
            // source of another kind, a front setting gets no proposal, and any other setting
            // stays.
            if (isRoll(current))
                outValue = firstAllowed([&](std::int64_t value) { return !isRoll(value) && !isFront(value); });
            else if (!isFront(current))
                outValue = current;
        }
    });
}

// Picks the width setting for a reported roll: the nearest one within the tolerance, else the
// widest one narrower than the roll. With settings of 594, 610 and 914 mm, a 607 mm roll gives 610
// as the near match, and a 700 mm roll also gives 610, as the widest that fits.
std::int64_t CDRXV2PrinterStatusDataManager::applicableRollWidthFor(std::uint16_t dots, bool belowMinimum)
{
    if (!isRollPaperPathOfPrinter() || belowMinimum)
        return kDRXInvalidDataValue;
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    const double printer = dotsToMM(dots);
    platform::Ref<CDRXV2DataRange> range;
    DRX_CHECK(model->getDataRangeByDataID(drxDataID("RoWd"), range));
    // Both candidates are gathered in one pass, and the narrower one is used only if no close one
    // turns up.
    std::int64_t close = kDRXInvalidDataValue, narrower = kDRXInvalidDataValue;
    double closeDistance = 0, narrowerWidth = 0;
    for (std::uint32_t i = 0, count = range ? range->getAvailableRangeCount() : 0; i < count; ++i) {
        const std::int64_t value = range->getDataOfIndex(i);
        const double width = rollWidthLengthMM(value);
        if (printer >= width - kToleranceMM && printer <= width + kToleranceMM) {
            const double distance = std::fabs(printer - width);
            // A later value at the same distance wins (the same up to the rounding of the conversions).
            if (close == kDRXInvalidDataValue || distance <= closeDistance + 1e-9) {
                close = value;
                closeDistance = distance;
            }
        }
        // Strictly narrower than the roll, so that a fallback width does not go past the edge of
        // the paper.
        if (width < printer && (narrower == kDRXInvalidDataValue || width > narrowerWidth)) {
            narrower = value;
            narrowerWidth = width;
        }
    }
    return close != kDRXInvalidDataValue ? close : narrower;
}

OSStatus CDRXV2PrinterStatusDataManager::getApplicableRollPaperWidth(std::int64_t& outValue)
{
    return drxStatus([&] {
        outValue = kDRXInvalidDataValue;
        const std::uint16_t dots = getStatusReplyRollPaperWidthDot();
        // The limit is worked out first and passed in as a flag; if it throws, outValue keeps the
        // invalid value set above.
        outValue = applicableRollWidthFor(dots, isOverMinimumLimitFor(dots));
    });
}

std::int64_t CDRXV2PrinterStatusDataManager::applicableMediaFor(int mediaTypeReply, std::uint16_t printerMediaID)
{
    if (mediaTypeReply != 1)
        return kDRXInvalidDataValue;
    auto* model = getPDEDataManager();
    DRX_REQUIRE(model, kDRXMemFullErr);
    std::int64_t media = 0;
    // An ID without a usable driver media is an ordinary outcome here and gives the invalid value,
    // whereas isEqualMedia takes the same lookup failure as an error.
    if (getMediaIDAndNameFromMIMediaID(printerMediaID, media, nullptr) != kDRXNoErr)
        return kDRXInvalidDataValue;
    platform::Ref<CDRXV2DataRange> range;
    // Uses the range available now, so a media the driver knows but cannot set at present is not
    // applicable.
    DRX_CHECK(model->getDataRangeByDataID(mediaDataID(), range));
    return range && range->isCanSet(media) ? media : kDRXInvalidDataValue;
}

OSStatus CDRXV2PrinterStatusDataManager::getApplicableMedia(std::int64_t& outValue)
{
    return drxStatus([&] {
        // Not redundant: if the next line throws, the caller is left with the invalid value
        // instead of an old one.
        outValue = kDRXInvalidDataValue;
        outValue = applicableMediaFor(getStatusReplyMediaTypeReply(), getStatusReplyMediaTypeID());
    });
}

// The result is the printer's own dot count, not the points or millimetres used elsewhere, and 0
// means there is no usable roll width.
OSStatus CDRXV2PrinterStatusDataManager::getRollPaperWidth(double& outDots)
{
    return drxStatus([&] {
        outDots = 0;
        const std::uint16_t dots = getStatusReplyRollPaperWidthDot();
        if (isRollPaperPathOfPrinter() && !isOverMinimumLimitFor(dots))
            outDots = dots;
    });
}

bool CDRXV2PrinterStatusDataManager::hasApplicableDataValue()
{
    return drxBool([&] {
        std::int64_t source = kDRXInvalidDataValue, width = kDRXInvalidDataValue, media = kDRXInvalidDataValue;
        DRX_CHECK(getApplicablePaperSource(source));
        DRX_CHECK(getApplicableRollPaperWidth(width));
        DRX_CHECK(getApplicableMedia(media));
        // The same tests as applyValue but without writing, so yes means that at least one setting
        // has a different applicable value.
        return (source != kDRXInvalidDataValue && source != currentValue(drxDataID("PSrc")))
            || (width != kDRXInvalidDataValue && width != currentValue(drxDataID("RoWd")))
            || (media != kDRXInvalidDataValue && media != currentMedia());
    });
}

OSStatus CDRXV2PrinterStatusDataManager::backupOriginalDataValue()
{
    // A setting the model cannot read (a printer without rolls has no roll width) is remembered as the
    // invalid value.
    auto readable = [&](auto&& read) {
        try {
            return read();
        } catch (...) {
            return kDRXInvalidDataValue;
        }
    };
    return drxStatus([&] {
        DRX_REQUIRE(getPDEDataManager(), kDRXMemFullErr);
        // Each setting is read under its own guard, so one that cannot be read does not cost the
        // other two.
        mOriginalPaperSource = readable([&] { return currentValue(drxDataID("PSrc")); });
        mOriginalPaperWidth = readable([&] { return currentValue(drxDataID("RoWd")); });
        mOriginalMediaType = readable([&] { return currentMedia(); });
        // Set last; until then isWarningByChangedUserSettings answers no.
        mHasBackup = true;
    });
}

namespace {

// Writes `applicable` into the setting unless it is invalid or already there; yes when written.
bool applyValue(CDRXV2PDEDataManager* model, DataID dataID, std::int64_t applicable, std::int64_t current,
    std::int64_t& original)
{
    if (applicable == kDRXInvalidDataValue || applicable == current)
        return false;
    DRX_REQUIRE(model, kDRXMemFullErr);
    DRX_CHECK(model->setDataByDataID(dataID, applicable));
    // The remembered value moves along with the write. If the backup held 3 and 5 is applied, the
    // original becomes 5, so the next automatic apply still takes the setting as unchanged by the
    // user. A failed write throws before this line and leaves the original alone.
    original = applicable;
    return true;
}

} // namespace

bool CDRXV2PrinterStatusDataManager::setPaperSourceApplicableDataValue()
{
    return drxBool([&] {
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicablePaperSource(applicable));
        return applyValue(getPDEDataManager(), drxDataID("PSrc"), applicable, currentValue(drxDataID("PSrc")), mOriginalPaperSource);
    });
}

bool CDRXV2PrinterStatusDataManager::setRollPaperWidthApplicableDataValue()
{
    return drxBool([&] {
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableRollPaperWidth(applicable));
        return applyValue(getPDEDataManager(), drxDataID("RoWd"), applicable, currentValue(drxDataID("RoWd")), mOriginalPaperWidth);
    });
}

bool CDRXV2PrinterStatusDataManager::setMediaApplicableDataValue()
{
    return drxBool([&] {
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableMedia(applicable));
        return applyValue(getPDEDataManager(), mediaDataID(), applicable, currentMedia(), mOriginalMediaType);
    });
}

OSStatus CDRXV2PrinterStatusDataManager::updateIsSetApplicableRollPaperWidthDataValue()
{
    return drxStatus([&] {
        // Once true it stays true here, even if a later status has no applicable width.
        if (mIsSetApplicableRollPaperWidthDataValue)
            return;
        std::int64_t applicable = kDRXInvalidDataValue;
        DRX_CHECK(getApplicableRollPaperWidth(applicable));
        mIsSetApplicableRollPaperWidthDataValue = applicable != kDRXInvalidDataValue;
    });
}

bool CDRXV2PrinterStatusDataManager::setApplicableSettingDataValueForAutoApply()
{
    return drxBool([&] {
        // All three are read before anything is written, so the comparisons below do not see
        // changes made by this call's own writes.
        const std::int64_t source = currentValue(drxDataID("PSrc"));
        const std::int64_t width = currentValue(drxDataID("RoWd"));
        const std::int64_t media = currentMedia();
        bool changed = false;
        // A setting that no longer equals its remembered value was changed in the meantime and is
        // left alone.
        if (source == mOriginalPaperSource)
            changed |= setPaperSourceApplicableDataValue();
        // The mismatch test runs after the paper source may have been written, so it judges the
        // new source. A roll too far from its applicable width is left to the warning and not
        // applied.
        if (width == mOriginalPaperWidth && !isWarningByMismatchRollPaperWidth()) {
            changed |= setRollPaperWidthApplicableDataValue();
            DRX_CHECK(updateIsSetApplicableRollPaperWidthDataValue());
        }
        if (media == mOriginalMediaType)
            changed |= setMediaApplicableDataValue();
        return changed;
    });
}

bool CDRXV2PrinterStatusDataManager::setApplicableSettingDataValueForManualApply()
{
    return drxBool([&] {
        // Unlike the automatic apply, this neither compares with the originals nor stops at a
        // width mismatch, so it also replaces values the user has changed.
        bool changed = setPaperSourceApplicableDataValue();
        // The |= operator runs each step whatever the earlier ones answered; a short-circuiting ||
        // would skip the later settings after the first change.
        changed |= setRollPaperWidthApplicableDataValue();
        changed |= setMediaApplicableDataValue();
        DRX_CHECK(updateIsSetApplicableRollPaperWidthDataValue());
        return changed;
    });
}

OSStatus CDRXV2PrinterStatusDataManager::updateDataValueWithChangedOption(const std::string&)
{
    // The base manager accepts the option name, ignores it and reports success.
    return kDRXNoErr;
}

// Loads the table that links driver media numbers, used as keys, to the printer's media IDs. The
// file is read on each call, so every lookup by the two methods below costs a file read.
Value CDRXV2PrinterStatusDataManager::getMIMediaIDDictionary()
{
    return drxObject<Value>([&] {
        DRX_REQUIRE(mPDESystemP && mPDESystemP->getSystemPath(), kDRXMemFullErr);
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        // The bundle name comes from driver data: a base name only, never a way out of the folder.
        std::string bundle;
        DRX_CHECK(model->getCommandBundleName(bundle));
        DRX_REQUIRE(!bundle.empty() && bundle != "." && bundle != ".." && bundle.find('/') == std::string::npos,
            kDRXParamErr);
        const auto path = mPDESystemP->getSystemPath()->getPathWithSubFile(kDRXPathCommandBundle,
            "Contents/Resources/LFP.cmd");
        DRX_REQUIRE(path, kDRXMemFullErr);
        auto file = platform::SystemRoot::tryResolve(*path);
        DRX_REQUIRE(file, kDRXParamErr);
        auto table = platform::PropertyList::readFile(*file);
        DRX_REQUIRE(table, kDRXMemFullErr);
        Value media = table->get("RemoteMI").get("Media");
        DRX_REQUIRE(media.isDictionary(), kDRXMemFullErr);
        return media;
    });
}

// Finds the driver media for a printer's ID by searching the table backwards: its keys are driver
// numbers, and the printer's IDs sit inside each entry.
OSStatus CDRXV2PrinterStatusDataManager::getMediaIDAndNameFromMIMediaID(
    std::uint16_t printerMediaID, std::int64_t& outMediaID, std::string* outName)
{
    return drxStatus([&] {
        const Value table = getMIMediaIDDictionary();
        DRX_REQUIRE(table.isDictionary(), kDRXMemFullErr);
        std::optional<std::int64_t> found;
        for (const auto& [key, ids] : table.asDictionary()) {
            char* end = nullptr;
            const long long value = std::strtoll(key.c_str(), &end, 10);
            // The whole key must be a decimal number: an empty key or "12a" is skipped, as are
            // numbers above 1899 and entries that are not dictionaries.
            if (end == key.c_str() || *end != '\0' || value > 1899 || !ids.isDictionary())
                continue;
            for (const auto& [idKey, id] : ids.asDictionary()) {
                (void)idKey;
                // The first match in the dictionary's order wins when several media list the same
                // ID.
                if (id.isNumber() && id.toInteger() == printerMediaID) {
                    found = value;
                    break;
                }
            }
            // The break above leaves only the inner loop; this one ends the search.
            if (found)
                break;
        }
        // The refusal comes after the search, so a match on a refused value fails the call and no
        // later entry is tried.
        DRX_REQUIRE(found && !isRefusedMediaValue(*found), kDRXParamErr);
        // A null outName skips the name, so callers that want only the number do not need a
        // localize manager.
        if (outName) {
            auto* localize = getLocalizeManager();
            DRX_REQUIRE(localize, kDRXMemFullErr);
            DRX_CHECK(localize->getLocalizeStringByDataID(mediaDataID(), *found, outName, nullptr));
        }
        // Written last, so outMediaID keeps the caller's value on any failure.
        outMediaID = *found;
    });
}

OSStatus CDRXV2PrinterStatusDataManager::getMIMediaIDFromMediaID(std::int64_t mediaID, std::uint16_t& outPrinterMediaID)
{
    return drxStatus([&] {
        const Value table = getMIMediaIDDictionary();
        DRX_REQUIRE(table.isDictionary(), kDRXMemFullErr);
        // This direction takes only the entry under "-1", while the search above accepts an ID
        // under any key, so the two are not exact inverses.
        const Value id = table.get(std::to_string(mediaID)).get("-1");
        // An entry that is not a number gives 0 with a success status, so callers have to check
        // for 0 themselves.
        outPrinterMediaID = id.isNumber() ? static_cast<std::uint16_t>(id.toInteger()) : 0;
    });
}
