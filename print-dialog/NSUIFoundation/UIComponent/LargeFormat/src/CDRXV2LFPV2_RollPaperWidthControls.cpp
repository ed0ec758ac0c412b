/*
 * Keeps the roll-width controls in step with the paper path and with what the printer reports. The
 * popup and text field build on their base classes and adjust visibility or enabling afterwards;
 * the tab views choose which of their items is shown whenever control data is updated. They share
 * no state of their own: the path, feed source and printer status are read afresh from the data
 * manager on each update.
 */
#include <calderin/CDRXV2LFPV2_RollPaperWidthControls.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2LFPV2_MediaControls.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>

namespace {

constexpr DataID kFdSo = drxDataID("FdSo");
constexpr DataID kMdGropID = drxDataID("MdGropID");
// Path attributes are bit flags, so they are tested with & and not compared for equality.
constexpr std::uint16_t kSheetPathFlag = 0x0001;
constexpr std::uint16_t kRollPathFlag = 0x0002;
// The feed source by which the printer chooses the roll itself.
constexpr std::int64_t kPrinterChoosesRoll = 11;
constexpr std::uint16_t kNoPrinterMedia = 0xFFFF;

// Failures leave through the DRX macros instead of the return value, so call this inside a
// drxStatus block.
std::uint16_t currentPaperPath(const CDRXV2Control& control)
{
    auto* data = control.getPDEDataManager();
    DRX_REQUIRE(data, kDRXMemFullErr);
    std::uint16_t path = 0;
    DRX_CHECK(data->getCurrentLFPPaperPathAttribute(path));
    return path;
}

} // namespace

OSStatus CDRXV2LFPV2_RollPaperWidthPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2RollPaperWidthPopupButton::onCreateFinish(record));
        // Comes after the base class has finished creation, so that this visibility and enabling
        // is applied last.
        DRX_CHECK(drxShowAndEnableInEveryState(*this));
    });
}

OSStatus CDRXV2LFPPSRollPaperWidthTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2RollPaperWidthTextField::onCreateFinish(record));
        DRX_CHECK(drxShowAndEnableInEveryState(*this));
    });
}

OSStatus CDRXV2LFPPSRollPaperWidthTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2RollPaperWidthTextField::updateControlData(info));
        // Set after the base update so that the paper path has the final say: without the roll bit
        // the width field is disabled.
        DRX_CHECK(setEnable((currentPaperPath(*this) & kRollPathFlag) != 0));
    });
}

bool CDRXV2LFPPSRollPaperWidthSwitchTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    // updateControlData selects by these same identifiers, so a renamed item has to change in both
    // places.
    return drxIsTabViewWithFirstItem(view, { "RPWS.PU", "RPWS.ST" });
}

// Shows "RPWS.ST" only if the printer chooses the roll, its status holds a usable width, and its
// reported medium maps to the media group now set. In every other case "RPWS.PU" is shown.
OSStatus CDRXV2LFPPSRollPaperWidthSwitchTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t feed = 0;
        // An unreadable feed source is treated as the printer choosing, whereas an unreadable
        // media group below is an error.
        if (data->getDataByDataID(kFdSo, feed) != kDRXNoErr)
            feed = kPrinterChoosesRoll;
        std::int64_t group = 0;
        DRX_CHECK(data->getDataByDataID(kMdGropID, group));
        auto* status = data->getPrinterStatusDataManager();
        bool printerMediaIsGroup = false;
        if (status && feed == kPrinterChoosesRoll && status->isSetApplicableRollPaperWidthDataValue()) {
            const auto printerMedia = status->getStatusReplyMediaTypeID();
            std::int64_t media = 0;
            // The "no media" value is ruled out before the lookup, and a failed lookup counts as
            // no match. Only the media ID is wanted, hence the null name.
            printerMediaIsGroup = printerMedia != kNoPrinterMedia
                && status->getMediaIDAndNameFromMIMediaID(printerMedia, media, nullptr) == kDRXNoErr && media == group;
        }
        DRX_CHECK(selectTabViewItemWithIdentifier(printerMediaIsGroup ? "RPWS.ST" : "RPWS.PU"));
    });
}

bool CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView::isMyClassView(
    const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "ROWD.PU", "ROWD.ST", "SHSZ.ST" });
}

OSStatus CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        // Unlike the tab view above, this one cannot do without printer status: a missing manager,
        // or one of another type, makes the cast null and the update fail.
        auto* status = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(data->getPrinterStatusDataManager());
        DRX_REQUIRE(status, kDRXMemFullErr);
        std::int64_t source = 0, feed = 0;
        DRX_CHECK(data->getCurrentPaperPathWithPaperSource(source, feed));
        const auto path = currentPaperPath(*this);
        const char* shown = "ROWD.PU";
        // The roll bit is tested first, so a path of 0x0003 is handled as roll. Roll shows
        // "ROWD.ST" only while the printer is connected and has reported on this source and feed;
        // a path with neither bit keeps "ROWD.PU".
        if (path & kRollPathFlag) {
            if (!status->isDisconnectedFromPrinter() && status->hasStatusReplyPaperSettingDataWithPaperPath(source, feed))
                shown = "ROWD.ST";
        } else if (path & kSheetPathFlag) {
            shown = "SHSZ.ST";
        }
        DRX_CHECK(selectTabViewItemWithIdentifier(shown));
    });
}

bool CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView::isMyClassView(
    const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "ROWDSI.ST", "SHSZSI.ST" });
}

OSStatus CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // Only the roll bit counts here: a path of 0 shows the sheet item, although the tab view
        // above falls back to "ROWD.PU" for it.
        DRX_CHECK(selectTabViewItemWithIdentifier((currentPaperPath(*this) & kRollPathFlag) ? "ROWDSI.ST" : "SHSZSI.ST"));
    });
}
