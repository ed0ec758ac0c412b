// The value outline of the printer-status alert dialog: the table's three rows, whose paper width and
// media type open into one row per roll when the printer feeds from roll paper. The rows are rebuilt at
// each opening of the dialog (update reason 0) and kept until the next. A value cell of an opened row is
// empty (its children show the values); the row of the roll in use is bold. The values need the
// multi-roll status model: with another one every cell is empty.
#pragma once

#include <calderin/CDRXV2PrinterStatusOutlineItem.h>
#include <calderin/CDRXV2PrinterStatusTableView.h>

#include <platform/ui/OutlineView.h>

#include <vector>

class CDRXV2PrinterStatusOutlineView : public CDRXV2PrinterStatusTableView {
public:
    CDRXV2PrinterStatusOutlineView();
    ~CDRXV2PrinterStatusOutlineView() override;

    platform::ui::OutlineView* getOutlineView() const;
    OSStatus setupDataSource() override;
    // -108 when an item cannot be made; the base refresh is then skipped.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

    // The outline's data source; a null item is the root.
    platform::ui::OutlineItem outlineViewChild(std::size_t index, const platform::ui::OutlineItem& item) const;
    bool outlineViewIsItemExpandable(const platform::ui::OutlineItem& item) const;
    std::size_t outlineViewNumberOfChildren(const platform::ui::OutlineItem& item) const;
    platform::Value outlineViewObjectValue(const platform::ui::TableColumn& column, const platform::ui::OutlineItem& item) const;

    const std::vector<platform::Ref<CDRXV2PrinterStatusOutlineItem>>& rootItems() const { return mOutlineRootItemsP; }

private:
    class Source;
    std::shared_ptr<Source> mOutlineSourceP;
    std::vector<platform::Ref<CDRXV2PrinterStatusOutlineItem>> mOutlineRootItemsP;
};
