/*
 * Summarises the settings of the purpose selected in the purpose list as an outline with two fixed
 * groups, one for print settings and one for colour settings. A refresh rebuilds the rows under
 * the groups and then reloads the view, which asks back through the bridge for counts, children
 * and cell values. Rows hold just an option key; titles and values are looked up when a cell is
 * asked for. The groups are made in onCreateFinish, so a refresh before it fails, and the view
 * shows nothing until setupDataSource has attached the bridge.
 */
#include <calderin/CDRXV2PurposeSettingDetailsOutlineView.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>
#include <calderin/CDRXV2TableView.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

#include <platform/ui/OutlineView.h>

#include <algorithm>

namespace {

// Rows appear in the order written here, less the options the data manager does not have.
const std::vector<DataID> kColorPrintSettingSummaryDataIDs = { drxDataID("Ink_"), drxDataID("CMat"), drxDataID("CCor"),
    drxDataID("Qual"), drxDataID("Bi_D"), drxDataID("FDet") };
// Has no "CMat" row; getKeyColumnString gives the "CCor" row that title instead.
const std::vector<DataID> kGrayPrintSettingSummaryDataIDs = { drxDataID("Ink_"), drxDataID("CCor"), drxDataID("Qual"),
    drxDataID("Bi_D"), drxDataID("FDet") };
// "HdofClSp" is the one entry that addSubItems also tests against the system version.
const std::vector<DataID> kColorQRVSummaryColorControlDataIDs = { drxDataID("Gamm"), drxDataID("Brit"), drxDataID("Cont"),
    drxDataID("Satu"), drxDataID("Cyan"), drxDataID("Mage"), drxDataID("Yell"), drxDataID("HdofClSp") };
const std::vector<DataID> kGraySummaryColorControlDataIDs = { drxDataID("Gamm"), drxDataID("Brit"), drxDataID("Cont") };

// Settings whose row shows the user's own choice for the purpose in use.
constexpr DataID kUserChoiceDataIDs[] = { drxDataID("Bi_D"), drxDataID("FDet"), drxDataID("Qual") };

std::string ppdKey(DataID dataID)
{
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
}

// Both values get the full colour rows: 6 comes from purpose 109, 1 from the purposes that
// colorDataValueOfPurpose does not list.
bool isColorKind(std::int64_t colorValue)
{
    return colorValue == 1 || colorValue == 6;
}

} // namespace

// The kit's outline keeps its data source and delegate weakly; this one lives with the control and passes
// every question on while the control is there.
class CDRXV2PurposeSettingDetailsOutlineView::Bridge final : public platform::ui::OutlineViewDataSource,
                                                             public platform::ui::OutlineViewDelegate {
public:
    explicit Bridge(std::weak_ptr<CDRXV2Control*> owner) : m_owner(std::move(owner)) { }

    std::size_t numberOfChildrenOfItem(platform::ui::OutlineView&, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline ? outline->numberOfChildrenOfItem(itemOf(item)) : 0;
    }
    platform::ui::OutlineItem childOfItem(
        platform::ui::OutlineView&, std::size_t index, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        auto* child = outline ? outline->childOfItem(index, itemOf(item)) : nullptr;
        // The child pointer is borrowed from the control's group, so the item takes its own
        // reference. It is null when the control is gone or the index is out of range.
        return platform::ui::OutlineItem(child, platform::retainRef);
    }
    bool isItemExpandable(platform::ui::OutlineView&, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline && outline->isItemExpandable(itemOf(item));
    }
    platform::Value objectValueForItem(
        platform::ui::OutlineView&, const platform::ui::TableColumn& column, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline ? outline->objectValueForTableColumn(column.identifier(), itemOf(item)) : platform::Value();
    }
    // No row can be selected.
    platform::ui::IndexSet selectionIndexesForProposedSelection(
        platform::ui::TableView&, const platform::ui::IndexSet&) override
    {
        return {};
    }
    bool shouldSelectItem(platform::ui::OutlineView&, const platform::ui::OutlineItem&) override { return false; }
    bool shouldEditTableColumn(platform::ui::TableView&, const platform::ui::TableColumn&, std::size_t) override
    {
        return false;
    }

private:
    // A null result stands for the invisible root, which is how the control's methods know that
    // the top level is asked for.
    static const CDRXV2PurposeSettingOutlineItem* itemOf(const platform::ui::OutlineItem& item)
    {
        return dynamic_cast<const CDRXV2PurposeSettingOutlineItem*>(item.get());
    }
    // The weak pointer leads to a cell that holds the control's address. Once the control has gone
    // the lock fails, and the callers answer with zero, null, false or an empty value. The static
    // cast holds because only this class's constructor makes a bridge, from its own weakSelf().
    CDRXV2PurposeSettingDetailsOutlineView* owner() const
    {
        auto alive = m_owner.lock();
        return alive ? static_cast<CDRXV2PurposeSettingDetailsOutlineView*>(*alive) : nullptr;
    }
    std::weak_ptr<CDRXV2Control*> m_owner;
};

// The control's shared pointer is what keeps the bridge alive, since the view does not. It is made
// here, before there is a view, and attached in setupDataSource.
CDRXV2PurposeSettingDetailsOutlineView::CDRXV2PurposeSettingDetailsOutlineView()
    : mBridgeP(std::make_shared<Bridge>(weakSelf()))
{
}

platform::ui::OutlineView* CDRXV2PurposeSettingDetailsOutlineView::getOutlineView() const
{
    return dynamic_cast<platform::ui::OutlineView*>(getNibControl());
}

CDRXV2PurposeSettingDetailsOutlineView::~CDRXV2PurposeSettingDetailsOutlineView() = default;

OSStatus CDRXV2PurposeSettingDetailsOutlineView::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::onCreateFinish(record));
        // Clearing first keeps a repeated call from leaving four groups. The order of the keys
        // matters too: the getters take index 0 as the print group and index 1 as the colour
        // group.
        mSummaryDataItemsArrayP.clear();
        for (const char* key : { kPrintSettingGroupKey, kColorSettingGroupKey }) {
            auto group = platform::makeRef<CDRXV2PurposeSettingOutlineRootItem>(key);
            DRX_REQUIRE(group, kDRXMemFullErr);
            mSummaryDataItemsArrayP.push_back(std::move(group));
        }
        if (auto* outline = getOutlineView())
            outline->setAllowsEmptySelection(true);
    });
}

OSStatus CDRXV2PurposeSettingDetailsOutlineView::setupDataSource()
{
    return drxStatus([&] {
        auto* outline = getOutlineView();
        DRX_REQUIRE(outline, kDRXParamErr);
        outline->setOutlineDataSource(mBridgeP);
        outline->setDelegate(mBridgeP);
    });
}

OSStatus CDRXV2PurposeSettingDetailsOutlineView::setupLocalizeControl()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::setupLocalizeControl());
        if (auto* table = dynamic_cast<platform::ui::TableView*>(getNibControl()))
            CDRXV2TableView::localizeColumnHeaders(*this, *table);
    });
}

// Null until onCreateFinish has filled the array; updateSummaryDataItems turns that into an error.
CDRXV2PurposeSettingOutlineRootItem* CDRXV2PurposeSettingDetailsOutlineView::getPrintSettingGroup() const
{
    return mSummaryDataItemsArrayP.size() > 0 ? mSummaryDataItemsArrayP[0].get() : nullptr;
}

CDRXV2PurposeSettingOutlineRootItem* CDRXV2PurposeSettingDetailsOutlineView::getColorSettingGroup() const
{
    return mSummaryDataItemsArrayP.size() > 1 ? mSummaryDataItemsArrayP[1].get() : nullptr;
}

OSStatus CDRXV2PurposeSettingDetailsOutlineView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::updateControlData(info));
        // The rows must be rebuilt before reloadData, because the reload makes the view ask for
        // counts and children, and those answers come straight from the groups.
        DRX_CHECK(updateSummaryDataItems());
        auto* outline = getOutlineView();
        DRX_REQUIRE(outline, kDRXMemFullErr);
        outline->reloadData();
        // Only a first showing opens the groups: a group the user closed stays closed.
        if (info.mUpdateReason == kDRXUpdateReasonFirstShow)
            for (const auto& group : mSummaryDataItemsArrayP)
                outline->expandItem(platform::ui::OutlineItem(group.get(), platform::retainRef));
    });
}

// Maps a purpose to the colour value that decides its rows. For example, 103 gives 0 and so the
// grey rows, 108 gives 5 and so print rows alone, and an unlisted number gives 1 and the colour
// rows.
std::int64_t CDRXV2PurposeSettingDetailsOutlineView::colorDataValueOfPurpose(std::int64_t purposeID)
{
    switch (purposeID) {
    case 103:
    case 105:
    case 111:
        return 0;
    case 108:
        return 5;
    case 109:
        return 6;
    default:
        return 1;
    }
}

// Without a purpose list the answer is 1, so the outline falls back to the colour rows.
std::int64_t CDRXV2PurposeSettingDetailsOutlineView::selectedPurposeSettingColorDataValue() const
{
    auto* list = CDRXV2PurposeSettingListTableView::findIn(*this);
    return list ? colorDataValueOfPurpose(list->getControlValue()) : 1;
}

void CDRXV2PurposeSettingDetailsOutlineView::addSubItems(
    CDRXV2PurposeSettingOutlineRootItem& group, const std::vector<DataID>& codes, bool isColorControl)
{
    auto* data = getPDEDataManager();
    DRX_REQUIRE(data, kDRXMemFullErr);
    // The system hides the colour space choice itself from 10.6 on.
    const bool withColorSpace = UDRXV2Env::getOSVersion() < 0x1060;
    for (auto code : codes) {
        if (isColorControl && code == drxDataID("HdofClSp") && !withColorSpace)
            continue;
        // An option the data manager does not have gets no row, so a group can end up shorter than
        // its list, or empty.
        if (!data->hasPPDOption(code))
            continue;
        auto row = platform::makeRef<CDRXV2PurposeSettingOutlineItem>(ppdKey(code));
        DRX_REQUIRE(row, kDRXMemFullErr);
        group.addSubItem(std::move(row));
    }
}

OSStatus CDRXV2PurposeSettingDetailsOutlineView::updateSummaryDataItems()
{
    return drxStatus([&] {
        auto* print = getPrintSettingGroup();
        auto* color = getColorSettingGroup();
        DRX_REQUIRE(print && color, kDRXMemFullErr);
        // Both groups are emptied before the kind is examined, so no row of the previous purpose
        // survives a change from colour to grey. The group objects themselves stay, and the
        // outline goes on meeting the same top-level items.
        print->removeAllSubItems();
        color->removeAllSubItems();
        const auto colorValue = selectedPurposeSettingColorDataValue();
        if (isColorKind(colorValue)) {
            addSubItems(*print, kColorPrintSettingSummaryDataIDs, false);
            addSubItems(*color, kColorQRVSummaryColorControlDataIDs, true);
        } else if (colorValue == 0) {
            addSubItems(*print, kGrayPrintSettingSummaryDataIDs, false);
            addSubItems(*color, kGraySummaryColorControlDataIDs, true);
        } else if (colorValue == 5) {
            addSubItems(*print, kGrayPrintSettingSummaryDataIDs, false);
        }
    });
}

std::size_t CDRXV2PurposeSettingDetailsOutlineView::numberOfChildrenOfItem(const CDRXV2PurposeSettingOutlineItem* item) const
{
    if (!item)
        return mSummaryDataItemsArrayP.size();
    // The rows the last refresh built, so a child asked for always exists.
    auto* group = dynamic_cast<const CDRXV2PurposeSettingOutlineRootItem*>(item);
    return group ? group->getSubItemCount() : 0;
}

// Tests the exact class rather than the number of children, so a group without rows still counts
// as expandable.
bool CDRXV2PurposeSettingDetailsOutlineView::isItemExpandable(const CDRXV2PurposeSettingOutlineItem* item) const
{
    return item && typeid(*item) == typeid(CDRXV2PurposeSettingOutlineRootItem);
}

// Mirrors numberOfChildrenOfItem: a null item means the groups, a group means its rows, and a
// plain row has no children. Both must change together, or the view would ask for children that
// are not there.
CDRXV2PurposeSettingOutlineItem* CDRXV2PurposeSettingDetailsOutlineView::childOfItem(
    std::size_t index, const CDRXV2PurposeSettingOutlineItem* item) const
{
    if (!item)
        return index < mSummaryDataItemsArrayP.size() ? mSummaryDataItemsArrayP[index].get() : nullptr;
    auto* group = dynamic_cast<const CDRXV2PurposeSettingOutlineRootItem*>(item);
    return group ? group->subItemAtIndex(index) : nullptr;
}

platform::Value CDRXV2PurposeSettingDetailsOutlineView::objectValueForTableColumn(
    std::string_view columnIdentifier, const CDRXV2PurposeSettingOutlineItem* item) const
{
    if (!item)
        return {};
    if (columnIdentifier == "Key")
        return platform::Value(getKeyColumnString(*item));
    // An absent text becomes an empty Value, while an empty text stays a string value. An unknown
    // column also gets an empty Value.
    if (columnIdentifier == "Value") {
        auto text = getValueColumnString(*item);
        return text ? platform::Value(*text) : platform::Value();
    }
    return {};
}

std::string CDRXV2PurposeSettingDetailsOutlineView::getKeyColumnString(const CDRXV2PurposeSettingOutlineItem& item) const
{
    return drxObject<std::string>([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        // A grey purpose's correction is the colour mode's choice.
        auto key = item.getKeyword();
        // Only the local key is swapped. For purpose 103 the colour value is 0, so the "CCor" row
        // is titled as "CMat", while its value is still looked up under the row's own key.
        if (!isColorKind(selectedPurposeSettingColorDataValue()) && key == ppdKey(drxDataID("CCor")))
            key = ppdKey(drxDataID("CMat"));
        std::string title;
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(key, &title, nullptr));
        return title;
    });
}

// None means "use the preset instead": getValueColumnString then goes on to its next source. That
// happens for a key outside the three user-choice settings as well as for a failed caption lookup.
std::optional<std::string> CDRXV2PurposeSettingDetailsOutlineView::getDetailSettingValueStringWithKey(
    std::string_view key) const
{
    const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
    if (std::find(std::begin(kUserChoiceDataIDs), std::end(kUserChoiceDataIDs), dataID) == std::end(kUserChoiceDataIDs))
        return std::nullopt;
    auto* data = getPDEDataManager();
    auto* localize = data ? data->getLocalizeManager() : nullptr;
    std::string caption;
    if (!localize || localize->getLocalizeCurrrentChoiceStringByPPDOption(key, &caption, nullptr) != kDRXNoErr)
        return std::nullopt;
    return caption;
}

// Tries the sources in order: the user's current choice if the listed purpose is the one in use,
// then the purpose's preset, then the current setting. A group row has an empty value.
std::optional<std::string> CDRXV2PurposeSettingDetailsOutlineView::getValueColumnString(
    const CDRXV2PurposeSettingOutlineItem& item) const
{
    if (typeid(item) == typeid(CDRXV2PurposeSettingOutlineRootItem))
        return std::string();
    auto* list = CDRXV2PurposeSettingListTableView::findIn(*this);
    auto* data = getPDEDataManager();
    auto* localize = data ? data->getLocalizeManager() : nullptr;
    if (!list || !localize)
        return std::nullopt;
    const auto purpose = list->getControlValue();
    platform::Value preset;
    platform::Value conditions;
    // A purpose whose preset cannot be read shows a dash in each of its rows, even if it is the
    // purpose in use.
    if (list->getPurposePresetDatas(purpose, preset, &conditions) != kDRXNoErr)
        return std::string("-");
    const auto& key = item.getKeyword();
    std::int64_t inUse = 0;
    // For the purpose in use, a "Qual" row shows the user's current choice, while an "Ink_" row
    // gets none here and goes on to the preset.
    if (data->getDataByDataID(drxDataID("Manu"), inUse) == kDRXNoErr && inUse == purpose)
        if (auto current = getDetailSettingValueStringWithKey(key))
            return current;
    std::string choice;
    // A choice in the preset wins; the current setting is read only when the preset has no string
    // for this key.
    if (auto presetChoice = preset.get(key); presetChoice.isString())
        choice = presetChoice.asString();
    else if (data->getStringDataByPPDOption(key, choice) != kDRXNoErr)
        return std::string();
    // The preset's values are laid over the conditions, replacing equal keys, so the caption is
    // looked up under the settings this purpose would bring and not under conflicting ones.
    for (const auto& [presetKey, presetValue] : preset.asDictionary())
        conditions.set(presetKey, presetValue);
    std::string caption;
    if (localize->getLocalizeStringByPPDOption(key, &choice, conditions, &caption, nullptr) != kDRXNoErr)
        return std::string();
    return caption;
}
