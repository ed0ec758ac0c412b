/*
 * Shows the allowed values of one data ID as table rows and keeps the selected row in step with
 * the current value. The kit asks the bridge for row counts and texts, the bridge asks the
 * wrapper, and the wrapper reads the data range afresh for each question. A user's selection
 * travels the other way, through the bridge to onClicked. Selections made by the wrapper itself
 * pass the same delegate call, so they are made under the bridge's m_refreshing flag, which stops
 * them there. setupDataSource has to connect the bridge before the table can ask anything.
 */
#include <calderin/CDRXV2TableView.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/ui/TableView.h>

// The kit's tables keep their data source and delegate weakly, as shared objects; this one lives with
// the wrapper and passes every question on while the wrapper is there.
class CDRXV2TableView::Bridge final : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    explicit Bridge(std::weak_ptr<CDRXV2Control*> owner) : m_owner(std::move(owner)) { }

    std::size_t numberOfRows(platform::ui::TableView&) override
    {
        auto* table = owner();
        // Once the wrapper is gone the table simply reads as empty.
        return table ? table->numberOfRowsInTableView() : 0;
    }
    platform::Value objectValue(platform::ui::TableView&, const platform::ui::TableColumn&, std::size_t row) override
    {
        auto* table = owner();
        return table ? table->objectValueForRow(row) : platform::Value();
    }
    platform::ui::IndexSet selectionIndexesForProposedSelection(
        platform::ui::TableView& view, const platform::ui::IndexSet& proposed) override
    {
        if (!proposed.empty())
            return proposed;
        // A click in the empty area keeps the row chosen.
        const auto selected = view.selectedRow();
        // The kit reports no selection as a negative row, which must not reach the cast: -1 gives
        // an empty set, row 2 gives { 2 }.
        return selected < 0 ? platform::ui::IndexSet {} : platform::ui::IndexSet { static_cast<std::size_t>(selected) };
    }
    bool shouldEditTableColumn(platform::ui::TableView&, const platform::ui::TableColumn&, std::size_t) override
    {
        return false;
    }
    void selectionDidChange(platform::ui::TableView& view) override
    {
        // Without this test, selecting a row during a refresh would run the click handling for a
        // value that was just read.
        if (m_refreshing)
            return;
        if (auto* table = owner())
            table->onClicked(&view);
    }

    // Selections the wrapper makes itself are no clicks.
    bool m_refreshing = false;

private:
    // Gives null once the shared pointer cell has expired, so each caller tests the result. The
    // downcast holds because the bridge is made in the table wrapper's constructor, from that
    // wrapper's own weakSelf().
    CDRXV2TableView* owner() const
    {
        auto alive = m_owner.lock();
        return alive ? static_cast<CDRXV2TableView*>(*alive) : nullptr;
    }
    std::weak_ptr<CDRXV2Control*> m_owner;
};

namespace {

// Holds the bridge's flag for the length of one wrapper-made change.
class Refreshing {
public:
    explicit Refreshing(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    // Puts back the earlier value instead of false, because the guards nest: updateControlData
    // holds one while setControlValue takes a second, and the end of the inner one must leave the
    // flag set for the scrolling that follows.
    ~Refreshing() { m_flag = m_was; }
    Refreshing(const Refreshing&) = delete;
    Refreshing& operator=(const Refreshing&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

CDRXV2TableView::CDRXV2TableView() : mBridgeP(std::make_shared<Bridge>(weakSelf())) { }

CDRXV2TableView::~CDRXV2TableView() = default;

platform::ui::TableView* CDRXV2TableView::getTableView() const
{
    return dynamic_cast<platform::ui::TableView*>(getNibControl());
}

OSStatus CDRXV2TableView::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        // The base class finishes first; the state and the table settings below are applied on top
        // of its result.
        DRX_CHECK(CDRXV2Control::onCreateFinish(record));
        if (auto* info = getControlDataIDInfo())
            info->setDataIDInfoControlState(kDRXControlStateTypeOne, kDRXControlStateShow | kDRXControlStateEnable);
        if (auto* table = getTableView()) {
            table->setAllowsColumnSelection(false);
            // One row stands for one value, and getControlValue reads a single selected row, so
            // multiple selection has no meaning here.
            table->setAllowsMultipleSelection(false);
        }
    });
}

OSStatus CDRXV2TableView::setupDataSource()
{
    return drxStatus([&] {
        auto* table = getTableView();
        // A wrapper whose control is no table view is left alone here, whereas
        // setTableViewDataSource reports kDRXParamErr for the same case.
        if (!table)
            return;
        DRX_CHECK(setTableViewDataSource(mBridgeP));
        table->setDelegate(mBridgeP);
    });
}

OSStatus CDRXV2TableView::setTableViewDataSource(std::weak_ptr<platform::ui::TableViewDataSource> source)
{
    auto* table = getTableView();
    if (!table)
        return kDRXParamErr;
    table->setDataSource(std::move(source));
    return kDRXNoErr;
}

std::shared_ptr<platform::ui::TableViewDataSource> CDRXV2TableView::getTableViewDataSource() const
{
    auto* table = getTableView();
    return table ? table->dataSource() : nullptr;
}

OSStatus CDRXV2TableView::setupLocalizeControl()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::setupLocalizeControl());
        if (auto* table = getTableView())
            localizeColumnHeaders(*this, *table);
    });
}

// Takes each column's present title as the lookup key, so the key is read before setTitle replaces
// it. A column whose lookup fails is skipped and the others are still handled; an empty title or
// help text leaves what the column already shows.
void CDRXV2TableView::localizeColumnHeaders(const CDRXV2Control& control, platform::ui::TableView& table)
{
    auto* dataManager = control.getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    if (!localize)
        return;
    for (const auto& column : table.columns()) {
        std::string title;
        std::string help;
        if (localize->getLocalizeStringByPPDOption(column->title(), nullptr, &title, &help) != kDRXNoErr)
            continue;
        if (!title.empty())
            column->setTitle(title);
        if (!help.empty())
            column->setHeaderToolTip(help);
    }
}

// Works in a fixed order: reload the rows, read value and range, set the control state from the
// number of allowed values, then select and scroll. The reload comes before the selection so that
// the index is applied to the current rows. Without a data ID there is nothing to list, and the
// base class does the update.
OSStatus CDRXV2TableView::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return drxStatus([&] {
        auto* table = getTableView();
        DRX_REQUIRE(table, kDRXMemFullErr);
        // Covers the reload as well as the selection, since either may change the selected row.
        Refreshing refreshing(mBridgeP->m_refreshing);
        table->reloadData();
        std::int64_t value = 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        DRX_CHECK(getControlDataIDInfo()->setControlState(
            CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range->getAvailableRangeCount())));
        DRX_CHECK(setControlValue(value));
        // The row is checked again because a table without a selection reports a negative number,
        // which would become a huge index in the cast.
        if (table->selectedRow() >= 0)
            table->scrollRowToVisible(static_cast<std::size_t>(table->selectedRow()));
    });
}

// Translates the selected row to the value at the same index of the range: with allowed values 5,
// 7 and 9, row 1 gives 7. No table, no selection, no data ID or no range gives
// kDRXInvalidDataValue.
std::int64_t CDRXV2TableView::getControlValue() const
{
    return drxObject<std::int64_t>([&] {
        auto* table = getTableView();
        if (!table || table->selectedRow() < 0 || getDataID() == 0)
            return kDRXInvalidDataValue;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(nullptr, &range));
        const auto row = static_cast<std::uint32_t>(table->selectedRow());
        // The range is read anew and may be shorter than when the rows were loaded, so the row is
        // checked against the present count.
        return range && row < range->getAvailableRangeCount() ? range->getDataOfIndex(row) : kDRXInvalidDataValue;
    });
}

// The reverse of getControlValue: looks up the value's index in the range and selects that row, so
// with 5, 7 and 9 the value 9 selects row 2. It moves the selection only; the data manager's value
// is not written here.
OSStatus CDRXV2TableView::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* table = getTableView();
        DRX_REQUIRE(table, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        std::uint32_t index = 0;
        // A failed lookup leaves before the selection is touched, so the old row stays selected.
        DRX_CHECK(range->getIndex(index, value));
        Refreshing refreshing(mBridgeP->m_refreshing);
        table->selectRowIndexes({ index });
        // The shown row is the last value, so clicking it again writes nothing.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

// Lets other code change the table without the change counting as a click. The guard's destructor
// restores the flag even when the change throws.
void CDRXV2TableView::withoutClicks(const std::function<void()>& change)
{
    Refreshing refreshing(mBridgeP->m_refreshing);
    change();
}

// Has to agree with objectValueForRow, which refuses a row at or beyond this count; both take it
// from getAvailableRangeCount.
std::size_t CDRXV2TableView::numberOfRowsInTableView() const
{
    return drxObject<std::size_t>([&]() -> std::size_t {
        auto* info = getControlDataIDInfo();
        if (!info || getDataID() == 0)
            return 0;
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(info->getDataByDataIDInfo(nullptr, &range));
        return range ? range->getAvailableRangeCount() : 0;
    });
}

platform::Value CDRXV2TableView::objectValueForRow(std::size_t row) const
{
    return drxObject<platform::Value>([&] {
        auto* info = getControlDataIDInfo();
        auto* dataManager = getPDEDataManager();
        auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
        DRX_REQUIRE(info && localize && getDataID() != 0, kDRXParamErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(info->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range && row < range->getAvailableRangeCount(), kDRXParamErr);
        std::string caption;
        // The caption is looked up by data ID and value together, as the same number can mean
        // different things under different IDs.
        DRX_CHECK(localize->getLocalizeStringByDataID(
            getDataID(), range->getDataOfIndex(static_cast<std::uint32_t>(row)), &caption, nullptr));
        return platform::Value(caption);
    });
}
