/*
 * Keeps the tab views of the colour pane in step with the stored settings. On each refresh a view
 * reads the settings it depends on, such as Ink_, CMat, ECAv or OSColMat, and then selects a tab
 * item or shows or hides itself. Changes that can alter the height of the pane go through
 * switchWithResize, which makes the change and then resizes the pane if its frame differs from the
 * wanted one. Some views fall back to the base class when they have no data ID, no items or no
 * matching item.
 */
#include <calderin/CDRXV2ColorManagementTabViews.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

namespace {

constexpr DataID kInk = drxDataID("Ink_");
constexpr DataID kCMat = drxDataID("CMat");
constexpr DataID kECAv = drxDataID("ECAv");
constexpr DataID kOSColMat = drxDataID("OSColMat");

// A missing data manager or a failed read leaves through the DRX checks, not through the returned
// number, so callers must be inside a drxStatus body.
std::int64_t readSetting(CDRXV2Control& control, DataID dataID)
{
    auto* data = control.getPDEDataManager();
    DRX_REQUIRE(data, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(data->getDataByDataID(dataID, value));
    return value;
}

} // namespace

bool drxIsTabViewWithFirstItem(const platform::ui::View* view, std::initializer_list<std::string_view> identifiers)
{
    // The cast gives null for a null view as well as for another kind of view, and both answer
    // false.
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    if (!tabView)
        return false;
    for (auto identifier : identifiers)
        if (UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView, identifier, 0))
            return true;
    return false;
}

// Runs the change and then brings the pane to its wanted height. Without a container, controller
// or pane view the change still runs and only the resize is dropped.
OSStatus CDRXV2ColorManagementSwitchTabView::switchWithResize(const std::function<OSStatus()>& change)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        auto* paneView = controller ? controller->getPDEView() : nullptr;
        // Both frames are taken before the change runs, so the comparison does not depend on what
        // the change does to the views.
        const platform::ui::Rect current = paneView ? paneView->getPDEViewFrame() : platform::ui::Rect {};
        const platform::ui::Rect wanted = paneView ? paneView->frame() : platform::ui::Rect {};
        DRX_CHECK(change());
        if (paneView && current != wanted)
            DRX_CHECK(paneView->resizePDEView(static_cast<float>(wanted.height)));
    });
}

OSStatus CDRXV2InkSwitchTabView::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2TabView::updateControlData(info);
    return drxStatus([&] {
        const auto matching = readSetting(*this, kOSColMat);
        const auto ink = readSetting(*this, getDataID());
        // This case comes before the ink test, so it wins even when the ink value is 3. A nib
        // without the InSw.1000 item falls through to the ordinary choice.
        if (UDRXV2Env::getOSVersion() >= 0x1060 && hasTabViewItemWithIdentifier("InSw.1000") && matching == 2) {
            DRX_CHECK(selectTabViewItemWithIdentifier("InSw.1000"));
            auto* data = getPDEDataManager();
            std::int64_t open = 0;
            // Written inside the refresh, the change would pass by the controls refreshed before this one: it
            // waits for the refresh to end. Only an open setting is closed, so the refresh that follows the
            // write queues nothing more.
            if (data && data->hasPPDOption(kECAv) && data->getDataByDataID(kECAv, open) == kDRXNoErr && open != 0)
                DRX_CHECK(queueChangeDataAfterRefresh(kECAv, 0));
            return;
        }
        if (ink != 3) {
            DRX_CHECK(selectTabViewItemWithIdentifier("InSw.0"));
            return;
        }
        // Only the move to InSw.1 resizes the pane here; the move to InSw.0 above leaves the
        // height alone.
        DRX_CHECK(switchWithResize([&] { return selectTabViewItemWithIdentifier("InSw.1"); }));
    });
}

OSStatus CDRXV2ColorBlackSwitchTabView::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2TabView::updateControlData(info);
    return drxStatus([&] {
        const auto ink = readSetting(*this, getDataID());
        // With ink at 3 the current item stays selected. Otherwise 0 selects BlPn and any other
        // value, such as 1 or 6, selects CoPn.
        if (ink == 3)
            return;
        DRX_CHECK(switchWithResize([&] { return selectTabViewItemWithIdentifier(ink != 0 ? "CoPn" : "BlPn"); }));
    });
}

OSStatus CDRXV2AdvancedColorControlTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // The three settings are read before anything is touched, so a failed read leaves the view
        // as it was.
        const auto open = readSetting(*this, getDataID());
        const auto ink = readSetting(*this, kInk);
        const auto matching = readSetting(*this, kCMat);
        if (ink == 3)
            return;
        if (matching == 1) {
            DRX_CHECK(setHidden(true));
            return;
        }
        // Order matters: a closing view is hidden before the pane is resized, while an opening one
        // is shown only after it, so the view is not visible in a pane that is too small for it.
        // An open value other than 0 or 1 leaves the visibility as it is.
        DRX_CHECK(switchWithResize([&] { return open == 0 ? setHidden(true) : kDRXNoErr; }));
        if (open == 1)
            DRX_CHECK(setHidden(false));
    });
}

OSStatus CDRXV2GlintAdvancedColorControlTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // The opposite condition to the view above: this one can show only while CMat is 1, so the
        // two are not both opened by the same CMat value.
        if (readSetting(*this, kCMat) != 1) {
            DRX_CHECK(setHidden(true));
            return;
        }
        DRX_CHECK(switchWithResize([] { return kDRXNoErr; }));
        DRX_CHECK(setHidden(readSetting(*this, getDataID()) == 0));
    });
}

OSStatus CDRXV2ColorControlOptionTabView::updateControlData(SNSUpdateControlInfo& info)
{
    if (getTabItemCount() == 0)
        return CDRXV2TabView::updateControlData(info);
    platform::ui::TabViewItem* shown = nullptr;
    const auto status = drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        const bool colourControlsOnNCA = data->isColorControlEnableOnNCA();
        // The first matching item wins. Each item carries its own data ID and value, so items of
        // one tab view can depend on different settings.
        for (const auto& item : getTabViewItems()) {
            std::int64_t value = 0;
            DataID dataID = 0;
            DRX_CHECK(getDataValueByTabViewItem(item.get(), 1, value));
            DRX_CHECK(getDataIDByTabViewItem(item.get(), dataID));
            const auto own = readSetting(*this, getDataID());
            std::int64_t current = 0;
            bool matches = false;
            // A CCor value of 9 matches only an item whose value is 9, and only while this view's
            // own setting is 0. With the own setting at 1 the same item does not match. Any other
            // setting or value needs plain equality, and a failed read counts as no match.
            if (data->getDataByDataID(dataID, current) == kDRXNoErr)
                matches = (dataID == drxDataID("CCor") && current == 9) ? own == 0 && value == current : current == value;
            if (!matches && colourControlsOnNCA) {
                std::int64_t matching = 0;
                // The item with value 0 is also accepted when OSColMat is 1 and this view's own
                // setting is 3. A failed read of OSColMat means no match here, not an error.
                matches = value == 0 && data->getDataByDataID(kOSColMat, matching) == kDRXNoErr && matching == 1
                    && own == 3;
            }
            if (matches) {
                shown = item.get();
                return;
            }
        }
    });
    if (status != kDRXNoErr)
        return status;
    // No match is not a failure: the base class then decides what to show.
    if (!shown)
        return CDRXV2TabView::updateControlData(info);
    return drxStatus([&] {
        DRX_CHECK(setHidden(false));
        DRX_CHECK(selectTabViewItemIfNotSelected(shown));
    });
}
