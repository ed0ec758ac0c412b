// The outline of the purpose details dialog: two groups, the print settings and the colour settings, each
// with one row per setting the selected purpose's preset speaks of, in a key and a value column. Which
// settings are listed follows the purpose's colour kind (colour, grey, grey without colour settings);
// a setting the driver does not know gets no row. No row can be selected.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class OutlineView;
}

// One row: a PPD option key, or one of the two group keys for a group.
class CDRXV2PurposeSettingOutlineItem : public platform::Object {
public:
    CDRXV2PurposeSettingOutlineItem() = default;
    explicit CDRXV2PurposeSettingOutlineItem(std::string keyword) : mKeywordP(std::move(keyword)) { }

    const std::string& getKeyword() const { return mKeywordP; }
    void setKeyword(std::string keyword) { mKeywordP = std::move(keyword); }

private:
    std::string mKeywordP;
};

// One group: its key and its rows.
class CDRXV2PurposeSettingOutlineRootItem : public CDRXV2PurposeSettingOutlineItem {
public:
    using CDRXV2PurposeSettingOutlineItem::CDRXV2PurposeSettingOutlineItem;

    void addSubItem(platform::Ref<CDRXV2PurposeSettingOutlineItem> item) { mSubItemsArrayP.push_back(std::move(item)); }
    void removeAllSubItems() { mSubItemsArrayP.clear(); }
    // None past the end.
    CDRXV2PurposeSettingOutlineItem* subItemAtIndex(std::size_t index) const
    {
        return index < mSubItemsArrayP.size() ? mSubItemsArrayP[index].get() : nullptr;
    }
    std::size_t getSubItemCount() const { return mSubItemsArrayP.size(); }

private:
    std::vector<platform::Ref<CDRXV2PurposeSettingOutlineItem>> mSubItemsArrayP;
};

class CDRXV2PurposeSettingDetailsOutlineView : public CDRXV2Control {
public:
    static constexpr const char* kPrintSettingGroupKey = "NVIJUI_PrntSumm_PrintSetting";
    static constexpr const char* kColorSettingGroupKey = "NVIJUI_PrntSumm_ColorSetting";

    CDRXV2PurposeSettingDetailsOutlineView();
    ~CDRXV2PurposeSettingDetailsOutlineView() override;

    // The wrapped view; none when it is no outline view.
    platform::ui::OutlineView* getOutlineView() const;
    // Makes the two groups; the outline may have no selection.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // The control serves the outline's rows and refuses every selection; -50 without an outline view.
    OSStatus setupDataSource() override;
    // The base localization, then each column header by its title as a PPD option key.
    OSStatus setupLocalizeControl() override;
    // Rebuilds the rows for the selected purpose and reloads; a first showing (reason 0) opens both
    // groups, later ones leave them as the user left them.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus updateSummaryDataItems();

    // The data source. A null item is the outline's root.
    std::size_t numberOfChildrenOfItem(const CDRXV2PurposeSettingOutlineItem* item) const;
    bool isItemExpandable(const CDRXV2PurposeSettingOutlineItem* item) const;
    // None past the end.
    CDRXV2PurposeSettingOutlineItem* childOfItem(std::size_t index, const CDRXV2PurposeSettingOutlineItem* item) const;
    // "Key" and "Value" columns; none for any other.
    platform::Value objectValueForTableColumn(std::string_view columnIdentifier, const CDRXV2PurposeSettingOutlineItem* item) const;
    std::string getKeyColumnString(const CDRXV2PurposeSettingOutlineItem& item) const;
    // None when the dialog's list is missing; "-" when the purpose has no preset.
    std::optional<std::string> getValueColumnString(const CDRXV2PurposeSettingOutlineItem& item) const;
    // For the purpose in use, the current choice of "Bi_D", "FDet" and "Qual"; none for any other key.
    std::optional<std::string> getDetailSettingValueStringWithKey(std::string_view key) const;

    // The colour kind of the purpose selected in the list: 1 without the list or for a purpose outside
    // the known ones.
    std::int64_t selectedPurposeSettingColorDataValue() const;
    static std::int64_t colorDataValueOfPurpose(std::int64_t purposeID);

    CDRXV2PurposeSettingOutlineRootItem* getPrintSettingGroup() const;
    CDRXV2PurposeSettingOutlineRootItem* getColorSettingGroup() const;

private:
    class Bridge;
    void addSubItems(CDRXV2PurposeSettingOutlineRootItem& group, const std::vector<DataID>& codes, bool isColorControl);

    std::vector<platform::Ref<CDRXV2PurposeSettingOutlineRootItem>> mSummaryDataItemsArrayP;
    std::shared_ptr<Bridge> mBridgeP;
};
