/*
 * Answers questions about a printer with two paper rolls from its status reply and keeps the print
 * settings in step with the roll in use. getCurrentRoll picks the roll that counts, and the width
 * and media getters fall back on it when they are not asked for roll 1 or 2. The applicable values
 * are built on those getters and handed to the settings model. When a setting changes, the roll is
 * determined again and compared with mCurrentRoll, and the values of a new roll are carried into
 * the settings.
 */
#include <calderin/CDRXV2MultiRollPrinterStatus.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

using platform::Value;

platform::Ref<CDRXV2PrinterStatusDataManager> createMultiRollPrinterStatusDataManager()
{
    return platform::makeRef<CDRXV2MultiRollPrinterStatusDataManager>();
}

platform::Ref<CDRXV2PrinterStatusReply> CDRXV2MultiRollPrinterStatusDataManager::makeStatusReply()
{
    return platform::makeRef<CDRXV2MultiRollPrinterStatusReply>();
}

// Gives null when there is no reply or it is of another class; callers have to check.
CDRXV2MultiRollPrinterStatusReply* CDRXV2MultiRollPrinterStatusDataManager::getMultiRollPrinterStatusReply() const
{
    return dynamic_cast<CDRXV2MultiRollPrinterStatusReply*>(getPrinterStatusReply());
}

// The sources are asked in order: the paper path, a feed setting that names a roll (2 gives roll
// 1, 3 gives roll 2), the roll switch with the widths, and last the active roll of the reply. It
// does not throw: every failure gives roll 1.
int CDRXV2MultiRollPrinterStatusDataManager::getCurrentRoll()
{
    try {
        auto* reply = getMultiRollPrinterStatusReply();
        DRX_REQUIRE(reply, kDRXMemFullErr);
        if (!isRollPaperPathOfPrinter())
            return 1;
        const std::int64_t feed = currentValue(drxDataID("FdSo"));
        if (feed == 2)
            return 1;
        if (feed == 3)
            return 2;
        // A switch other than 0 is taken as the roll number itself. With 0 the widths decide: 2000
        // and 3000 dots give roll 1, 3000 and 2000 give roll 2.
        if (reply->HasStatusReplyRollPaperWidth()) {
            auto* model = getPDEDataManager();
            DRX_REQUIRE(model, kDRXMemFullErr);
            std::int64_t rollSwitch = 0;
            if (model->getDataByPPDOption("NVIJ_PrntRoSw", rollSwitch) != kDRXNoErr)
                return 1;
            if (rollSwitch != 0)
                return static_cast<int>(rollSwitch);
            // The narrower roll; equal widths give roll 2.
            return reply->getStatusReplyRollPaperWidthDot() < reply->getStatusReply2ndRollPaperWidthDot() ? 1 : 2;
        }
        // Without widths the printer's own answer counts, with 0 read as roll 1.
        return reply->getActiveRoll() == 0 ? 1 : reply->getActiveRoll();
    } catch (...) {
        return 1;
    }
}

// Any roll but 1 or 2, such as 0, means the current one. Without a reply the width is 0, which
// updateDataValueWithChangedOption treats as no width.
std::uint16_t CDRXV2MultiRollPrinterStatusDataManager::getStatusReplyRollPaperWidthDot(int roll)
{
    auto* reply = getMultiRollPrinterStatusReply();
    if (!reply)
        return 0;
    if (roll != 1 && roll != 2)
        roll = getCurrentRoll();
    return roll == 2 ? reply->getStatusReply2ndRollPaperWidthDot() : reply->getStatusReplyRollPaperWidthDot();
}

// 0xFFFF stands for a missing reply; updateDataValueWithChangedOption tests for it before it looks
// up the medium.
std::uint16_t CDRXV2MultiRollPrinterStatusDataManager::getStatusReplyMediaTypeID(int roll)
{
    auto* reply = getMultiRollPrinterStatusReply();
    if (!reply)
        return 0xFFFF;
    if (roll != 1 && roll != 2)
        roll = getCurrentRoll();
    return roll == 2 ? reply->getStatusReply2ndMediaTypeID() : reply->getStatusReplyMediaTypeID();
}

int CDRXV2MultiRollPrinterStatusDataManager::getStatusReplyMediaTypeReply(int roll)
{
    auto* reply = getMultiRollPrinterStatusReply();
    if (!reply)
        return -1;
    if (roll != 1 && roll != 2)
        roll = getCurrentRoll();
    return roll == 2 ? reply->getStatusReply2ndMediaTypeReply() : reply->getStatusReplyMediaTypeReply();
}

// The ID has a meaning only together with the reply kind: kind 1 with 0xFE and kind 0 with 0 are
// both unset, but kind 1 with 0 is not. Without a reply the pair is -1 and 0xFFFF, which gives
// false.
bool CDRXV2MultiRollPrinterStatusDataManager::isUnsettingMediaTypeOfPrinter(int roll)
{
    const int reply = getStatusReplyMediaTypeReply(roll);
    const std::uint16_t id = getStatusReplyMediaTypeID(roll);
    return (reply == 1 && id == 0xFE) || (reply == 0 && id == 0);
}

// A limit that cannot be determined counts as a warning.
bool CDRXV2MultiRollPrinterStatusDataManager::isWarningByOverRollPaperWidthMinimumLimit(int roll)
{
    try {
        return isOverMinimumLimitFor(getStatusReplyRollPaperWidthDot(roll));
    } catch (...) {
        return true;
    }
}

OSStatus CDRXV2MultiRollPrinterStatusDataManager::getApplicableRollPaperWidth(int roll, std::int64_t& outValue)
{
    return drxStatus([&] {
        // Set first, so that a failure further down leaves the invalid value and not the caller's
        // old one.
        outValue = kDRXInvalidDataValue;
        const std::uint16_t dots = getStatusReplyRollPaperWidthDot(roll);
        outValue = applicableRollWidthFor(dots, isOverMinimumLimitFor(dots));
    });
}

OSStatus CDRXV2MultiRollPrinterStatusDataManager::getApplicableMedia(int roll, std::int64_t& outValue)
{
    return drxStatus([&] {
        outValue = kDRXInvalidDataValue;
        outValue = applicableMediaFor(getStatusReplyMediaTypeReply(roll), getStatusReplyMediaTypeID(roll));
    });
}

// Success with 0 means that there is no width to use: the paper path is not a roll, or
// isOverMinimumLimitFor holds for the width. handOverStatusData then leaves the width out.
OSStatus CDRXV2MultiRollPrinterStatusDataManager::getRollPaperWidth(int roll, double& outDots)
{
    return drxStatus([&] {
        outDots = 0;
        const std::uint16_t dots = getStatusReplyRollPaperWidthDot(roll);
        if (isRollPaperPathOfPrinter() && !isOverMinimumLimitFor(dots))
            outDots = dots;
    });
}

bool CDRXV2MultiRollPrinterStatusDataManager::isEqualMedia()
{
    return drxBool([&] {
        // With feed 11 no single roll is fixed, so a match with either one is enough. A roll whose
        // medium has no driver value is passed over. Other feeds use the comparison of the base
        // class.
        if (currentValue(drxDataID("FdSo")) != 11)
            return CDRXV2PrinterStatusDataManager::isEqualMedia();
        if (!isDriverPresetMediaTypeOfPrinter(0))
            return false;
        const std::int64_t current = currentMedia();
        for (int roll : { 1, 2 }) {
            std::int64_t media = 0;
            if (getMediaIDAndNameFromMIMediaID(getStatusReplyMediaTypeID(roll), media, nullptr) == kDRXNoErr
                && media == current)
                return true;
        }
        return false;
    });
}

// Throws on failure instead of returning a status. Everything is collected before the one write at
// the end, so a failed getter leaves the model's status data as it was.
void CDRXV2MultiRollPrinterStatusDataManager::handOverStatusData()
{
    auto* reply = getMultiRollPrinterStatusReply();
    auto* model = getPDEDataManager();
    DRX_REQUIRE(reply && model, kDRXMemFullErr);
    std::int64_t media1 = kDRXInvalidDataValue, media2 = kDRXInvalidDataValue;
    DRX_CHECK(getApplicableMedia(1, media1));
    DRX_CHECK(getApplicableMedia(2, media2));
    double width1 = 0, width2 = 0;
    DRX_CHECK(getRollPaperWidth(1, width1));
    DRX_CHECK(getRollPaperWidth(2, width2));
    // The model gets -1 for a roll without an applicable medium, in place of the internal invalid
    // value.
    auto orNone = [](std::int64_t value) { return value == kDRXInvalidDataValue ? std::int64_t(-1) : value; };
    auto data = Value::dictionary({ { "PaperWidthSensor", Value::boolean(reply->getStatusReplyPWSensor() != 0) },
        { "Roll1MediaID", orNone(media1) }, { "Roll2MediaID", orNone(media2) },
        { "ActiveRoll", std::int64_t(reply->getActiveRoll()) } });
    if (width1 > 0)
        data.set("Roll1Width", width1);
    if (width2 > 0)
        data.set("Roll2Width", width2);
    DRX_CHECK(model->setPrinterStatusData(0, data));
}

bool CDRXV2MultiRollPrinterStatusDataManager::setRollPaperWidthApplicableDataValue()
{
    const bool changed = CDRXV2PrinterStatusDataManager::setRollPaperWidthApplicableDataValue();
    // 0 means that no roll has been noted yet. The first call notes it, and later changes are
    // measured against it.
    if (mCurrentRoll == 0)
        mCurrentRoll = getCurrentRoll();
    return changed;
}

OSStatus CDRXV2MultiRollPrinterStatusDataManager::updateDataValueWithChangedOption(const std::string& key)
{
    // The applies below write through the settings model, which tells this model of each write again: a
    // nested call would take the applied setting for the user's and overwrite the one just written.
    if (mIsApplyingRoll)
        return kDRXNoErr;
    mIsApplyingRoll = true;
    const OSStatus status = drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        if (!isRollPaperPathOfPrinter())
            return;
        const int roll = getCurrentRoll();
        const std::uint16_t printerWidth = getStatusReplyRollPaperWidthDot(roll);
        double settingPoints = 0;
        DRX_CHECK(model->getRollPaperWidth(currentValue(drxDataID("RoWd")), settingPoints));
        // The setting is in points and the reply in dots, at 5 dots to the point: a setting of 500
        // points equals a reply of 2500 dots, and no width is applied.
        const double settingDots = settingPoints * 5;
        const std::int64_t group = currentValue(drxDataID("MdGropID"));
        // A medium the driver has no value for matches no media group: the roll's values are not carried.
        std::optional<std::int64_t> printerMedia;
        if (const std::uint16_t id = getStatusReplyMediaTypeID(roll); id != 0xFFFF) {
            std::int64_t media = 0;
            if (getMediaIDAndNameFromMIMediaID(id, media, nullptr) == kDRXNoErr)
                printerMedia = media;
        }
        const DataID changed = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        const std::int64_t feed = currentValue(drxDataID("FdSo"));
        const bool groupMatches = printerMedia && group == *printerMedia;
        if (printerWidth != 0 && printerWidth != settingDots && feed == 11 && groupMatches && changed != drxDataID("RoWd"))
            setRollPaperWidthApplicableDataValue();
        // Leaves mCurrentRoll as it is when the group does not match, so the change of roll is
        // still seen by a later call, once the media agree.
        if (roll == 0 || roll == mCurrentRoll || !groupMatches)
            return;
        // The roll changed: carry its values over, never into the setting the user has just written.
        mCurrentRoll = roll;
        // After a change of the width only the medium is carried over, after a change of the
        // medium or its group only the width, and after any other change both.
        if (changed == drxDataID("RoWd")) {
            setMediaApplicableDataValue();
        } else if (changed == drxDataID("Medi") || changed == drxDataID("MdGropID")) {
            setRollPaperWidthApplicableDataValue();
        } else {
            setRollPaperWidthApplicableDataValue();
            setMediaApplicableDataValue();
        }
    });
    // Reached after a failure too, since drxStatus returns it as a status. A flag left on would
    // make every later call return at once.
    mIsApplyingRoll = false;
    return status;
}
