// The wrapper of a tab view used as switchable groups of controls. Each item's identifier carries data in
// "."-separated parts: part 0 the setting code, then the decimal values for which the item is shown. A
// refresh shows the first item that lists the setting's value (hiding the whole tab view when none
// does); only a user's choice of a tab writes, the value of its part 1 or else its index.
#pragma once

#include <calderin/CDRXV2View.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class TabView;
class TabViewItem;
enum class TabViewType;
} // namespace platform::ui

class CDRXV2TabView : public CDRXV2View {
public:
    // A tab view, nothing else.
    bool isNibViewOfMyKind(const platform::ui::View* view) const override;
    ~CDRXV2TabView() override;

    platform::ui::TabView* getTabView() const;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The selected item's part 1, else its index; the invalid value when none is selected.
    std::int64_t getControlValue() const override;
    // Only a refresh selects items.
    OSStatus setControlValue(std::int64_t) override { return kDRXNoErr; }
    // The labels of a tab view with tabs ("key.choice" becomes the choice's caption); none without tabs.
    OSStatus setupLocalizeControl() override;
    OSStatus setupControlDelegate() override;
    // A user's selection: a click with the item as sender.
    virtual void tabViewDidSelectTabViewItem(platform::ui::TabViewItem& item);

    OSStatus getDataIDByTabViewItem(const platform::ui::TabViewItem* item, DataID& outDataID) const;
    OSStatus getDataValueByTabViewItem(const platform::ui::TabViewItem* item, std::int64_t& outValue) const;
    // -50 when the part is missing.
    OSStatus getDataValueByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue) const;
    OSStatus getSeparateStringByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::string& outString) const;
    OSStatus getSeparateSInt64ByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::int64_t& outValue) const;
    OSStatus getSeparateUInt64ByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, std::uint64_t& outValue) const;
    OSStatus getSeparatePointByTabViewItem(const platform::ui::TabViewItem* item, std::size_t index, platform::ui::Point& outPoint) const;
    // The last item whose part at `index` is `text`.
    bool findSeparateStringTabViewItem(std::size_t index, std::string_view text, platform::ui::TabViewItem*& outItem) const;
    bool hasTabViewItemWithIdentifier(std::string_view identifier) const;
    OSStatus getTabViewItemWithIdentifier(std::string_view identifier, platform::ui::TabViewItem*& outItem) const;
    OSStatus getIndexOfTabViewItemWithIdentifier(std::string_view identifier, std::size_t& outIndex) const;
    OSStatus selectTabViewItemWithIdentifier(std::string_view identifier);
    std::size_t getTabItemCount() const;
    platform::ui::TabViewItem* getTabViewItemAt(std::size_t index) const;
    // The items of the wrapped tab view, in order; empty without one.
    std::vector<std::shared_ptr<platform::ui::TabViewItem>> getTabViewItems() const;
    // -108 (none) when no item is selected.
    OSStatus getSelectedTabViewItem(platform::ui::TabViewItem*& outItem) const;
    OSStatus getIndexOfTabViewItem(const platform::ui::TabViewItem* item, std::size_t& outIndex) const;
    // Selects without reporting a click (the delegate is off meanwhile); the last value follows.
    OSStatus selectTabViewItem(platform::ui::TabViewItem* item);
    bool isTabViewItemSelected(const platform::ui::TabViewItem* item) const;
    OSStatus selectTabViewItemIfNotSelected(platform::ui::TabViewItem* item);
    platform::ui::TabViewType getTabViewType() const;
    // The three kinds without tabs.
    bool isTabless() const;

private:
    class Delegate;
    std::shared_ptr<Delegate> mDelegateP;
};

// A tab view used as a movable frame: while a condition on its setting holds it is offset from its nib
// frame, and while the pane's resizing message (pane ID 329) reads 0 it is shorter by that field's height.
// The first item's identifier gives the condition bits (part 1: 1 no allowed value, 2 one allowed value,
// 4 the value is 0) and the offset (parts 2 and 3). The nib frame is the pane's as the nib has it: in a
// pane that has grown or shrunk since (a folded area), it is placed as its autoresizing mask places it.
class CDRXV2MoveTabView : public CDRXV2TabView {
public:
    static constexpr std::int32_t kPaneResizingMessagePaneID = 329;

    // -108 without a first item, -50 when one of its parts is missing.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setNSMoveTabViewCondition(std::uint64_t condition)
    {
        mNSMoveTabViewCondition = condition;
        return kDRXNoErr;
    }
    std::uint64_t getNSMoveTabViewCondition() const { return mNSMoveTabViewCondition; }
    OSStatus setOffsetPoint(platform::ui::Point offset)
    {
        mOffsetPoint = offset;
        return kDRXNoErr;
    }
    // False when the setting cannot be read.
    virtual bool isMoveCondition() const;
    platform::ui::Rect calcMovedControlRect() const;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Gives the view the moved rectangle when it is not there yet.
    OSStatus moveToCalculatedControlRect();

private:
    std::uint64_t mNSMoveTabViewCondition = 0;
    platform::ui::Point mOffsetPoint;
    std::optional<platform::ui::Size> mNibPaneSize;
};
