// The rows of the printer-status outline: an item about the whole (roll 0) or about roll 1 or 2, its
// texts computed through the outline control it belongs to (not owned), its children owned.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <string>
#include <vector>

class CDRXV2MultiRollPrinterStatusDataManager;
class CDRXV2PrinterStatusOutlineView;

class CDRXV2PrinterStatusOutlineItem : public platform::Object {
public:
    // -50 (-108 inside) without an outline view.
    OSStatus setupOutlineItem(CDRXV2PrinterStatusOutlineView* outlineView, int paperPathRollID);
    // -50 (-108 inside) for none.
    OSStatus addSubOutlineItem(platform::Ref<CDRXV2PrinterStatusOutlineItem> item);

    // The texts; "--" where the kind has none or a value cannot be built.
    virtual std::string getItemValueTitleString() const;
    virtual std::string getPrinterItemValueString() const { return kNoValue; }
    virtual std::string getDriverItemValueString() const { return kNoValue; }
    virtual std::string getApplicableItemValueString() const { return kNoValue; }

    std::size_t getSubOutlineItemCount() const { return mSubItemsP.size(); }
    bool hasSubOutlineItems() const { return !mSubItemsP.empty(); }
    // None past the end.
    platform::Ref<CDRXV2PrinterStatusOutlineItem> getSubOutlineItemOfIndex(std::size_t index) const;
    // Raised (-108) without the multi-roll status model, which alone has a current roll.
    bool isCurrentRoll() const;
    int getPaperPathRollID() const { return mPaperPathRollID; }

protected:
    static constexpr const char* kNoValue = "--";
    // The caption of the feed source for the roll: value 2 for roll 1, 3 for roll 2.
    std::string rollName() const;
    // None (raised inside the getters) without the multi-roll status model.
    CDRXV2MultiRollPrinterStatusDataManager* multiRollStatus() const;

    CDRXV2PrinterStatusOutlineView* mOutlineViewP = nullptr;
    std::vector<platform::Ref<CDRXV2PrinterStatusOutlineItem>> mSubItemsP;
    int mPaperPathRollID = 0;
};

class CDRXV2PrinterStatusOutlinePaperPathItem : public CDRXV2PrinterStatusOutlineItem {
public:
    std::string getItemValueTitleString() const override;
    std::string getPrinterItemValueString() const override;
    std::string getDriverItemValueString() const override;
    std::string getApplicableItemValueString() const override;
};

class CDRXV2PrinterStatusOutlinePaperWidthItem : public CDRXV2PrinterStatusOutlineItem {
public:
    std::string getItemValueTitleString() const override;
    std::string getPrinterItemValueString() const override;
    std::string getDriverItemValueString() const override;
    std::string getApplicableItemValueString() const override;
};

class CDRXV2PrinterStatusOutlineMediaTypeItem : public CDRXV2PrinterStatusOutlineItem {
public:
    std::string getItemValueTitleString() const override;
    std::string getPrinterItemValueString() const override;
    std::string getDriverItemValueString() const override;
    std::string getApplicableItemValueString() const override;
};
