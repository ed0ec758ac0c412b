/*
 * Supplies the controller for the output bin pane, with its pop-ups, previews and foldable preview
 * area. Most controls are found by tag, but the preview area is a box recognised by its title. The
 * height set-up measures that box once to get an expanded and a collapsed height, and frame()
 * chooses between them by the "IconPrev" setting.
 */
#include <calderin/CDRXV2OutputBinView.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/UDRXV2PaneTagTable.h>

#include <platform/ui/Box.h>

#include <algorithm>
#include <charconv>

namespace {

// Tags 1 and 10 share "OBin", 2 and 11 "OMth", 3 and 12 "Stpl": the first of each is the pop-up
// and the second its companion, which initializeControls treats differently. The preview box has
// no row here, as its ID comes from its title.
const SNSPaneTagRow tagTable[] = {
    { { 1 }, "CDRXV2OutputBinOutputBinPopUpButton", "OBin" },
    { { 2, 11 }, nullptr, "OMth" },
    { { 3, 12 }, nullptr, "Stpl" },
    { { 4 }, "CDRXV2OutputBinOutputPreviewImageView", "OBOutPrv" },
    { { 5 }, "CDRXV2OutputBinPrinterPreviewImageView", "OBPrnPrv" },
    { { 10 }, nullptr, "OBin" },
    { { 13 }, "CDRXV2OutputBinIconPreviewDisclosure", "IconPrev" },
    { { 14 }, nullptr, "IconPrev" },
};

// A title that is the whole number and nothing else.
bool titleIsNumber(const std::string& title, std::int32_t number)
{
    // Parsing must succeed and use up the whole title. For number 12, "12" passes, while "12a" and
    // "12 " stop early and fail, and " 12" fails at once because from_chars skips no blanks. "012"
    // also passes, since values are compared and not text.
    std::int32_t parsed = 0;
    const auto* end = title.data() + title.size();
    const auto [rest, error] = std::from_chars(title.data(), end, parsed);
    return !title.empty() && error == std::errc() && rest == end && parsed == number;
}

} // namespace

OSStatus CDRXV2OutputBinView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    outController = platform::makeRef<CDRXV2OutputBinPDEViewController>();
    return outController ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2OutputBinPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2OutputBinPDEViewController::getControlCreationDataByNSBoxClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    auto* box = dynamic_cast<platform::ui::Box*>(view);
    // A box carries its pane ID in the title. Changing that title in the layout would make it an
    // ordinary view here, without the "IconPrev" data ID and the class that hides it.
    if (!box || !titleIsNumber(box->title(), kPreviewAreaPaneID))
        return getControlCreationDataByNSViewClass(view, record);
    record.mPaneID = kPreviewAreaPaneID;
    record.mDataID = drxDataID("IconPrev");
    record.mControlClassNameP = "CDRXV2OutputBinPreviewAreaBox";
    return kDRXNoErr;
}

OSStatus CDRXV2OutputBinPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // A setting without choices still shows its popup, greyed; the companions stay usable.
        UDRXV2PaneTagTable::applyStates(
            *container, { { { 1, 2, 3 }, 3, 9 }, { { 10, 11, 12 }, 3, 5 }, { { 10, 11, 12 }, 2, 5 } });
    });
}

OSStatus CDRXV2OutputBinPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        platform::Ref<CDRXV2Control> box;
        // A layout without the preview box is no error; the heights stay as the base class set
        // them.
        if (!container->findControl(kPreviewAreaPaneID, box))
            return;
        auto* boxView = box->getNibControl();
        const double boxHeight = boxView ? boxView->frame().height : 0;
        auto& heights = *getPDEViewHeightInfo();
        heights.mExpandPDEViewHeight = getViewHeight();
        // With a view height of 500 and a box of 180, expanded is 500 and collapsed 320. The lower
        // limit keeps a tall box from shrinking the pane below kMinimumPaneHeight, and a box
        // without a view takes nothing off.
        heights.mCollapsePDEViewHeight = std::max(getViewHeight() - boxHeight, kMinimumPaneHeight);
    });
}

platform::ui::Rect CDRXV2OutputBinPDEViewController::frame() const
{
    auto result = getPDEViewFrame();
    const auto& heights = getPDEViewHeightInfo();
    auto* settings = getPDEDataManager();
    std::int64_t open = 0;
    // Unless both heights are positive and the setting can be read, the present frame is returned.
    // settings is tested for null before it is used.
    if (heights.mCollapsePDEViewHeight <= 0 || heights.mExpandPDEViewHeight <= 0 || !settings
        || settings->getDataByDataID(drxDataID("IconPrev"), open) != kDRXNoErr)
        return result;
    // Any non-zero value means open. Just the height changes; position and width come from the
    // present frame.
    result.height = open != 0 ? heights.mExpandPDEViewHeight : heights.mCollapsePDEViewHeight;
    return result;
}
