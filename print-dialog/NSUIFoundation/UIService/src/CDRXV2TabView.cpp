/*
 * Binds a tab view to a setting, with each tab's identifier split into parts that name the setting
 * and the values the tab stands for. A user's selection arrives through the delegate and is
 * handled as a click; an update goes the other way, selecting the tab that lists the current value
 * or hiding the view. Selection from code detaches the delegate so that the two directions don't
 * feed each other. The moving variant instead reads a condition and an offset from its first tab
 * and uses them to place its frame.
 */
#include <calderin/CDRXV2TabView.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

#include <cmath>

// The tab view holds its delegate weakly; the wrapper owns this one, so the tab view never reaches a
// wrapper that has gone.
class CDRXV2TabView::Delegate : public platform::ui::TabViewDelegate {
public:
    explicit Delegate(CDRXV2TabView* owner) : mAlive(owner->weakSelf()) { }
    void didSelectTabViewItem(platform::ui::TabView&, platform::ui::TabViewItem& item) override
    {
        // A selection that arrives after the wrapper has gone is dropped. The cast holds because
        // the constructor accepts only a CDRXV2TabView.
        if (auto owner = mAlive.lock())
            static_cast<CDRXV2TabView*>(*owner)->tabViewDidSelectTabViewItem(item);
    }

private:
    std::weak_ptr<CDRXV2Control*> mAlive;
};

CDRXV2TabView::~CDRXV2TabView() = default;

platform::ui::TabView* CDRXV2TabView::getTabView() const
{
    return dynamic_cast<platform::ui::TabView*>(getNibControl());
}

OSStatus CDRXV2TabView::setupControlDelegate()
{
    auto* tabView = getTabView();
    if (!tabView)
        return kDRXParamErr;
    // The member keeps the delegate alive; without it the tab view's weak reference would expire
    // when this method returns.
    mDelegateP = std::make_shared<Delegate>(this);
    tabView->setDelegate(mDelegateP);
    return kDRXNoErr;
}

void CDRXV2TabView::tabViewDidSelectTabViewItem(platform::ui::TabViewItem& item)
{
    onClicked(&item);
}

OSStatus CDRXV2TabView::updateControlData(SNSUpdateControlInfo& info)
{
    // Without a setting there is no value to match, so the base update runs and the view is not
    // hidden for lack of a matching tab.
    if (getDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return drxStatus([&] {
        std::int64_t value = 0;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, nullptr));
        platform::ui::TabViewItem* match = nullptr;
        for (const auto& item : getTabViewItems()) {
            // Parts 1, 2, ... until one is missing; an identifier has as many as it has dots.
            std::int64_t listed = 0;
            // One tab may stand for several values. If parts 1 and 2 hold 3 and 7, a value of 7
            // matches on the second pass; part 3 is then not read, and the first matching tab
            // wins.
            for (std::size_t part = 1; !match && getDataValueByTabViewItem(item.get(), part, listed) == kDRXNoErr; ++part)
                if (listed == value)
                    match = item.get();
            if (match)
                break;
        }
        // A value that no tab lists hides the whole view and still counts as success.
        if (!match) {
            DRX_CHECK(setHidden(true));
            return;
        }
        DRX_CHECK(setHidden(false));
        DRX_CHECK(selectTabViewItemIfNotSelected(match));
    });
}

std::int64_t CDRXV2TabView::getControlValue() const
{
    platform::ui::TabViewItem* item = nullptr;
    if (getSelectedTabViewItem(item) != kDRXNoErr)
        return kDRXInvalidDataValue;
    std::int64_t value = 0;
    // Reads part 1 only, so a tab listing 3 and 7 reports 3 even when it was selected for 7. A tab
    // with no number there reports its position instead, counted from 0.
    if (getDataValueByTabViewItem(item, value) == kDRXNoErr)
        return value;
    std::size_t index = 0;
    return getIndexOfTabViewItem(item, index) == kDRXNoErr ? static_cast<std::int64_t>(index) : kDRXInvalidDataValue;
}

OSStatus CDRXV2TabView::setupLocalizeControl()
{
    // Without visible tabs there are no labels to translate.
    if (isTabless())
        return kDRXNoErr;
    auto* dataManager = getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    return localize ? localize->localizeNSTabViewString(this) : kDRXNoErr;
}

OSStatus CDRXV2TabView::getDataIDByTabViewItem(const platform::ui::TabViewItem* item, DataID& outDataID) const
{
    std::string code;
    const auto status = getSeparateStringByTabViewItem(item, 0, code);
    // Part 0 carries the setting's code. On failure the output is set to 0, so no earlier ID is
    // left in it.
    outDataID = status == kDRXNoErr ? UDRXV2DataTranslation::getDataIDFromString(code) : 0;
    return status;
}

OSStatus CDRXV2TabView::getDataValueByTabViewItem(const platform::ui::TabViewItem* item, std::int64_t& outValue) const
{
    return getDataValueByTabViewItem(item, 1, outValue);
}

OSStatus CDRXV2TabView::getDataValueByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue) const
{
    return getSeparateSInt64ByTabViewItem(item, index, outValue);
}

OSStatus CDRXV2TabView::getSeparateStringByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::string& outString) const
{
    return UDRXV2TabView::getSeparateStringByTabViewItem(item, index, outString);
}

OSStatus CDRXV2TabView::getSeparateSInt64ByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue) const
{
    return UDRXV2TabView::getSeparateSInt64ByTabViewItem(item, index, outValue);
}

OSStatus CDRXV2TabView::getSeparateUInt64ByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, std::uint64_t& outValue) const
{
    return UDRXV2TabView::getSeparateUInt64ByTabViewItem(item, index, outValue);
}

OSStatus CDRXV2TabView::getSeparatePointByTabViewItem(
    const platform::ui::TabViewItem* item, std::size_t index, platform::ui::Point& outPoint) const
{
    return UDRXV2TabView::getSeparatePointByTabViewItem(item, index, outPoint);
}

bool CDRXV2TabView::findSeparateStringTabViewItem(
    std::size_t index, std::string_view text, platform::ui::TabViewItem*& outItem) const
{
    return UDRXV2TabView::findSeparateStringTabViewItem(getTabView(), index, text, outItem);
}

bool CDRXV2TabView::hasTabViewItemWithIdentifier(std::string_view identifier) const
{
    return UDRXV2TabView::hasTabViewItemWithIdentifier(getTabView(), identifier);
}

OSStatus CDRXV2TabView::getTabViewItemWithIdentifier(std::string_view identifier, platform::ui::TabViewItem*& outItem) const
{
    // Cleared first, so a failed search can't leave the caller with an old item.
    outItem = nullptr;
    return UDRXV2TabView::findTabViewItemWithIdentifier(getTabView(), identifier, outItem) ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2TabView::getIndexOfTabViewItemWithIdentifier(std::string_view identifier, std::size_t& outIndex) const
{
    platform::ui::TabViewItem* item = nullptr;
    if (getTabViewItemWithIdentifier(identifier, item) != kDRXNoErr)
        return kDRXParamErr;
    return getIndexOfTabViewItem(item, outIndex);
}

OSStatus CDRXV2TabView::selectTabViewItemWithIdentifier(std::string_view identifier)
{
    platform::ui::TabViewItem* item = nullptr;
    if (getTabViewItemWithIdentifier(identifier, item) != kDRXNoErr)
        return kDRXParamErr;
    return selectTabViewItem(item);
}

std::size_t CDRXV2TabView::getTabItemCount() const
{
    auto* tabView = getTabView();
    return tabView ? tabView->numberOfItems() : 0;
}

platform::ui::TabViewItem* CDRXV2TabView::getTabViewItemAt(std::size_t index) const
{
    auto* tabView = getTabView();
    return tabView ? tabView->itemAt(index) : nullptr;
}

std::vector<std::shared_ptr<platform::ui::TabViewItem>> CDRXV2TabView::getTabViewItems() const
{
    auto* tabView = getTabView();
    if (!tabView)
        return {};
    return tabView->items();
}

OSStatus CDRXV2TabView::getSelectedTabViewItem(platform::ui::TabViewItem*& outItem) const
{
    auto* tabView = getTabView();
    outItem = tabView ? tabView->selectedItem() : nullptr;
    return outItem ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2TabView::getIndexOfTabViewItem(const platform::ui::TabViewItem* item, std::size_t& outIndex) const
{
    auto* tabView = getTabView();
    // Tabs are compared by address, not by identifier. A null item or a missing tab view skips the
    // loop, and outIndex is left untouched on failure.
    for (std::size_t i = 0; tabView && item && i < tabView->numberOfItems(); ++i)
        if (tabView->itemAt(i) == item) {
            outIndex = i;
            return kDRXNoErr;
        }
    return kDRXParamErr;
}

OSStatus CDRXV2TabView::selectTabViewItem(platform::ui::TabViewItem* item)
{
    return drxStatus([&] {
        auto* tabView = getTabView();
        DRX_REQUIRE(tabView && item, kDRXParamErr);
        // Off while the code selects, so that no click is reported and nothing is written.
        const auto delegate = tabView->delegate();
        tabView->setDelegate({});
        const bool selected = tabView->selectItem(*item);
        // Restored before the result is checked; otherwise a refused selection would leave the tab
        // view without a delegate and later user clicks would go unnoticed.
        tabView->setDelegate(delegate);
        DRX_REQUIRE(selected, kDRXParamErr);
        // Brings the remembered value up to the tab just selected, since no click was reported to
        // do it.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

bool CDRXV2TabView::isTabViewItemSelected(const platform::ui::TabViewItem* item) const
{
    auto* tabView = getTabView();
    return tabView && item && tabView->selectedItem() == item;
}

OSStatus CDRXV2TabView::selectTabViewItemIfNotSelected(platform::ui::TabViewItem* item)
{
    // Skipping the tab already shown also leaves the delegate and the remembered value alone.
    return isTabViewItemSelected(item) ? kDRXNoErr : selectTabViewItem(item);
}

platform::ui::TabViewType CDRXV2TabView::getTabViewType() const
{
    auto* tabView = getTabView();
    // With no tab view the answer is a type with tabs, so isTabless returns false.
    return tabView ? tabView->tabViewType() : platform::ui::TabViewType::TopTabsBezelBorder;
}

bool CDRXV2TabView::isTabless() const
{
    switch (getTabViewType()) {
    case platform::ui::TabViewType::NoTabsBezelBorder:
    case platform::ui::TabViewType::NoTabsLineBorder:
    case platform::ui::TabViewType::NoTabsNoBorder:
        return true;
    default:
        return false;
    }
}

OSStatus CDRXV2MoveTabView::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TabView::onCreateFinish(record));
        auto* first = getTabViewItemAt(0);
        DRX_REQUIRE(first, kDRXMemFullErr);
        std::uint64_t condition = 0;
        platform::ui::Point offset;
        // The first tab's identifier holds the move condition in part 1 and the offset in part 2.
        // Both are read into locals first, so a failure leaves the members unchanged.
        DRX_CHECK(getSeparateUInt64ByTabViewItem(first, 1, condition));
        DRX_CHECK(getSeparatePointByTabViewItem(first, 2, offset));
        mNSMoveTabViewCondition = condition;
        mOffsetPoint = offset;
        // The pane's size at creation is the base for later resizing, so it has to be taken before
        // the pane changes. Without a superview it stays unset and no resizing is worked out.
        if (auto* view = getNibControl(); view && view->superview())
            mNibPaneSize = view->superview()->frame().size();
    });
}

bool CDRXV2MoveTabView::isMoveCondition() const
{
    auto* info = getControlDataIDInfo();
    std::int64_t value = 0;
    platform::Ref<CDRXV2DataRange> range;
    if (!info || info->getDataByDataIDInfo(&value, &range) != kDRXNoErr || !range)
        return false;
    const auto count = range->getAvailableRangeCount();
    // Each bit is a separate reason to move: 1 for no available values, 2 for exactly one, 4 for a
    // value of 0. A condition of 5 with one available value and a value of 0 moves, through bit 4
    // alone. If the data can't be read, the view stays put.
    return ((mNSMoveTabViewCondition & 1) && count == 0) || ((mNSMoveTabViewCondition & 2) && count == 1)
        || ((mNSMoveTabViewCondition & 4) && value == 0);
}

platform::ui::Rect CDRXV2MoveTabView::calcMovedControlRect() const
{
    auto* creation = getControlCreationDataInfo();
    // Starts from the frame recorded at creation, not the current one, so repeated updates don't
    // add the offset again and again.
    auto rect = creation ? creation->getFrameBounds() : platform::ui::Rect {};
    auto nibPane = mNibPaneSize;
    platform::Ref<CDRXV2Control> message;
    auto* container = getControlContainer();
    if (container
        && container->findControlWithKindOfClass(kPaneResizingMessagePaneID, "CDRXV2PaneResizingMessageTextField", message)) {
        std::int64_t value = -1;
        auto* messageInfo = message->getControlDataIDInfo();
        auto* messageView = message->getNibControl();
        if (messageInfo && messageView && messageInfo->getDataByDataIDInfo(&value, nullptr) == kDRXNoErr && value == 0) {
            // A message value of 0 takes the message's height off both the frame and the reference
            // pane. With a 400-point pane, a 40-point message and a pane now 360 high, the
            // reference also becomes 360, so autoresizing adds no second change.
            rect.height -= messageView->frame().height;
            // The pane without its message is that much lower: only its other changes place the frame.
            if (nibPane)
                nibPane->height -= messageView->frame().height;
        }
    }
    if (auto* view = getNibControl(); nibPane && view && view->superview())
        rect = platform::ui::View::autoresizedFrame(rect, view->autoresizingMask(), *nibPane, view->superview()->frame().size());
    // Applied after resizing, so the offset is not affected by it. Fractions are cut toward zero:
    // an offset of 12.7 moves the frame by 12, and a negative offset moves it the other way.
    if (isMoveCondition()) {
        rect.x -= std::trunc(mOffsetPoint.x);
        rect.y -= std::trunc(mOffsetPoint.y);
    }
    return rect;
}

OSStatus CDRXV2MoveTabView::updateControlData(SNSUpdateControlInfo& info)
{
    // With a setting, an update only repositions the view; it neither selects a tab nor hides the
    // view.
    if (getDataID() == 0)
        return CDRXV2TabView::updateControlData(info);
    return moveToCalculatedControlRect();
}

OSStatus CDRXV2MoveTabView::moveToCalculatedControlRect()
{
    return drxStatus([&] {
        auto* view = getNibControl();
        DRX_REQUIRE(view, kDRXMemFullErr);
        const auto target = calcMovedControlRect();
        const auto current = view->frame();
        // An unchanged frame returns early, which avoids a needless redraw on each update.
        if (target.x == current.x && target.y == current.y && target.width == current.width
            && target.height == current.height)
            return;
        view->setFrame(target);
        // The superview is redrawn too, because moving the view uncovers the area it occupied
        // before.
        if (auto* superview = view->superview())
            superview->setNeedsDisplay();
        view->setNeedsDisplay();
    });
}

bool CDRXV2TabView::isNibViewOfMyKind(const platform::ui::View* view) const
{
    return dynamic_cast<const platform::ui::TabView*>(view) != nullptr;
}
