// The value table and outline of the printer-status alert dialog, and the outline's items.
#include <calderin/CDRXV2PrinterStatusOutlineItem.h>
#include <calderin/CDRXV2PrinterStatusOutlineView.h>
#include <calderin/CDRXV2PrinterStatusTableView.h>

#include "LFPV2StatusSupport.h"

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/AttributedString.h>
#include <platform/ui/Font.h>
#include <platform/ui/TableView.h>

#include <cmath>
#include <cstdio>

using namespace lfp_status;

namespace {

// These identifiers select the value to read from the data manager or the caption to look up in
// the localize manager.
constexpr DataID kPaperSource = drxDataID("PSrc");
constexpr DataID kRollWidth = drxDataID("RoWd");
constexpr DataID kFeedSource = drxDataID("FdSo");
// Both path constants are compared with the reply's M1 value. For the manual path, M2 then
// separates rear from front.
constexpr int kRollPaperPath = 3;
constexpr int kManualPaperPath = 2;

// A text getter's answer: "--" for any failure on the way, and for no text.
template <class Body> std::string textOr(Body&& body)
{
    // A body that fails yields an empty string here, so a single test for emptiness covers failure
    // and missing text alike. This lets the getters below use DRX_CHECK and DRX_REQUIRE as early
    // exits.
    auto text = drxObject<std::string>(std::forward<Body>(body));
    return text.empty() ? std::string(CDRXV2PrinterStatusTableView::kNoValue) : text;
}

} // namespace

// ---- The table

class CDRXV2PrinterStatusTableView::Source final : public platform::ui::TableViewDataSource {
public:
    // The source holds its control weakly, so it does not extend the control's life. Once the
    // control is gone, the table view is told of zero rows and gets empty values.
    explicit Source(std::weak_ptr<CDRXV2Control*> owner) : m_owner(std::move(owner)) { }
    std::size_t numberOfRows(platform::ui::TableView&) override
    {
        auto* table = owner();
        return table ? table->numberOfRowsInTableView() : 0;
    }
    platform::Value objectValue(platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row) override
    {
        auto* table = owner();
        return table ? table->tableViewObjectValue(column.identifier(), row) : platform::Value();
    }

private:
    // The cast down from CDRXV2Control is valid because the table's constructor is the one place
    // that creates this source, and it passes its own handle. The raw pointer is fetched anew for
    // each question and not stored.
    CDRXV2PrinterStatusTableView* owner() const
    {
        auto alive = m_owner.lock();
        return alive ? static_cast<CDRXV2PrinterStatusTableView*>(*alive) : nullptr;
    }
    std::weak_ptr<CDRXV2Control*> m_owner;
};

// The source is made with the control but reaches the table view only in setupDataSource.
CDRXV2PrinterStatusTableView::CDRXV2PrinterStatusTableView() : mSourceP(std::make_shared<Source>(weakSelf())) { }

CDRXV2PrinterStatusTableView::~CDRXV2PrinterStatusTableView() = default;

// The base class sets up first, so its own setup cannot undo the assignment of this source.
// Without a table view there is nothing to attach, and the call succeeds.
OSStatus CDRXV2PrinterStatusTableView::setupDataSource()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TableView::setupDataSource());
        if (getTableView())
            DRX_CHECK(setTableViewDataSource(mSourceP));
    });
}

// A click refreshes the whole pane, and any failure, including a missing view, is reported as
// kDRXParamErr. The reason passed is the show-again one, whereas the outline rebuilds its items
// only for kDRXUpdateReasonFirstShow.
OSStatus CDRXV2PrinterStatusTableView::onClicked(platform::ui::UIObject*)
{
    auto* controller = viewControllerOf(*this);
    auto* view = controller ? controller->getPDEView() : nullptr;
    return view && view->updateControlsData(kDRXUpdateReasonShowAgain) == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

CDRXV2LFPV2_PrintSettingPanelObject* CDRXV2PrinterStatusTableView::getLFPV2PrintSettingPanelObject() const
{
    return panelObjectOf<CDRXV2LFPV2_PrintSettingPanelObject>(*this);
}

CDRXV2PrinterStatusDataManager* CDRXV2PrinterStatusTableView::getPrinterStatusDataManager() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    return panel ? panel->getPrinterStatusDataManager() : nullptr;
}

bool CDRXV2PrinterStatusTableView::isSupportPrinterStatusReply() const
{
    auto* panel = getLFPV2PrintSettingPanelObject();
    return panel && panel->isSupportPrinterStatusReply();
}

// The column identifier picks an entry and the row picks one of its three getters, so column
// "driverSetting" with row 1 calls getDriverPaperWidthString. An unknown column gives an empty
// value, which differs from the "--" of a getter that has nothing to report.
platform::Value CDRXV2PrinterStatusTableView::tableViewObjectValue(std::string_view column, std::size_t row) const
{
    using Getter = std::string (CDRXV2PrinterStatusTableView::*)() const;
    // Every entry lists its getters in the same order: paper path, paper width, media type.
    // Swapping two in one column would put values beside the wrong title.
    static constexpr struct {
        std::string_view column;
        Getter rows[3];
    } cells[] = {
        { "itemTitle", { &CDRXV2PrinterStatusTableView::getPaperPathItemTitleString,
                           &CDRXV2PrinterStatusTableView::getPaperWidthItemTitleString,
                           &CDRXV2PrinterStatusTableView::getMediaTypeItemTitleString } },
        { "printerSetting", { &CDRXV2PrinterStatusTableView::getPrinterPaperPathString,
                                &CDRXV2PrinterStatusTableView::getPrinterPaperWidthString,
                                &CDRXV2PrinterStatusTableView::getPrinterMediaTypeString } },
        { "driverSetting", { &CDRXV2PrinterStatusTableView::getDriverPaperPathString,
                               &CDRXV2PrinterStatusTableView::getDriverPaperWidthString,
                               &CDRXV2PrinterStatusTableView::getDriverMediaTypeString } },
        { "applicableSetting", { &CDRXV2PrinterStatusTableView::getApplicablePaperPathString,
                                   &CDRXV2PrinterStatusTableView::getApplicablePaperWidthString,
                                   &CDRXV2PrinterStatusTableView::getApplicableMediaTypeString } },
    };
    // The row limit protects the index into the three-element array, so it has to grow along with
    // that array.
    if (!isSupportPrinterStatusReply() || row > 2)
        return {};
    for (const auto& cell : cells)
        if (cell.column == column)
            return platform::Value((this->*cell.rows[row])());
    return {};
}

// An untranslated key shows as "--", not as the key itself.
std::string CDRXV2PrinterStatusTableView::titleOf(std::string_view key) const
{
    return localizedTitle(*this, key).value_or(kNoValue);
}

// The invalid marker is refused before the lookup, so callers may pass on a value that was not
// filled in and get "--" back.
std::string CDRXV2PrinterStatusTableView::captionOf(DataID dataID, std::int64_t value) const
{
    return textOr([&] {
        DRX_REQUIRE(value != kDRXInvalidDataValue, kDRXParamErr);
        auto* model = getPDEDataManager();
        auto* localize = model ? model->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeStringByDataID(dataID, value, &caption, nullptr));
        return caption;
    });
}

// The textual code is turned into a data ID first; the rules of the other overload then apply.
std::string CDRXV2PrinterStatusTableView::captionOf(const char* code, std::int64_t value) const
{
    return captionOf(UDRXV2DataTranslation::getDataIDFromString(code), value);
}

std::string CDRXV2PrinterStatusTableView::getPaperPathItemTitleString() const
{
    return titleOf("NVIJUI_PS_PaperPathTitle");
}

std::string CDRXV2PrinterStatusTableView::getPaperWidthItemTitleString() const
{
    return titleOf("NVIJUI_PS_PaperWidthTitle");
}

std::string CDRXV2PrinterStatusTableView::getMediaTypeItemTitleString() const
{
    return titleOf("NVIJUI_PS_MediaTypeTitle");
}

// This is the path the printer reported. M1 of 3 gives roll; M1 of 2 gives manual rear when M2 is
// 0 and manual front for any other M2; any other M1 gives "--".
std::string CDRXV2PrinterStatusTableView::getPrinterPaperPathString() const
{
    auto* status = getPrinterStatusDataManager();
    if (!status)
        return kNoValue;
    if (status->getStatusReplyPaperPathM1() == kRollPaperPath)
        return titleOf("NVIJUI_PS_PaperPathName_Roll");
    if (status->getStatusReplyPaperPathM1() == kManualPaperPath)
        return titleOf(status->getStatusReplyPaperPathM2() == 0 ? "NVIJUI_PS_PaperPathName_ManualRear"
                                                                : "NVIJUI_PS_PaperPathName_ManualFront");
    return kNoValue;
}

// This is the path chosen in the driver. Rear is the fallback for each source that is neither roll
// nor manual front, so "--" appears only when the source cannot be read or the title is missing.
std::string CDRXV2PrinterStatusTableView::getDriverPaperPathString() const
{
    return textOr([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        std::int64_t source = 0;
        DRX_CHECK(model->getDataByDataID(kPaperSource, source));
        if (model->isRollPaperSource(source))
            return titleOf("NVIJUI_PS_PaperPathName_Roll");
        if (CDRXV2PDEDataManager::isLFPManualFrontPaperSource(source))
            return titleOf("NVIJUI_PS_PaperPathName_ManualFront");
        return titleOf("NVIJUI_PS_PaperPathName_ManualRear");
    });
}

// The text is the printer's own path, shown only if it can be taken over: the paper must be custom
// and the status manager must supply a source. That source serves purely as a test and is not
// displayed.
std::string CDRXV2PrinterStatusTableView::getApplicablePaperPathString() const
{
    return textOr([&] {
        auto* model = getPDEDataManager();
        auto* status = getPrinterStatusDataManager();
        DRX_REQUIRE(model && status, kDRXMemFullErr);
        std::int64_t source = kDRXInvalidDataValue;
        // The source starts out as the invalid marker, so a call that reports success without
        // delivering a usable value also ends in "--".
        DRX_REQUIRE(model->isCustomPaper() && status->getApplicablePaperSource(source) == kDRXNoErr
                && source != kDRXInvalidDataValue,
            kDRXParamErr);
        return getPrinterPaperPathString();
    });
}

// Converts a roll width from dots, at 360 to the inch, into text with inches and millimetres. For
// example, 8640 dots give 24.0 inches and 609.6 mm, shown as 24.0 and 610 with their localized
// units. Anything other than a roll path, or a width of 0, gives "--".
std::string CDRXV2PrinterStatusTableView::paperWidthText(std::uint16_t dots) const
{
    return textOr([&] {
        auto* status = getPrinterStatusDataManager();
        DRX_REQUIRE(status, kDRXMemFullErr);
        DRX_REQUIRE(status->getStatusReplyPaperPathM1() == kRollPaperPath && dots != 0, kDRXParamErr);
        // Rounded to one decimal place by scaling up by ten and back.
        const double inches = std::round(dots / 360.0 * 10) / 10;
        // The factor 2.54 gives centimetres and the 10 turns them into millimetres. The
        // calculation starts again from the dots, not from the rounded inches: 8590 dots show 23.9
        // inches and 606 mm, where 23.9 inches converted would give 607.
        const double millimetres = std::round(dots / 360.0 * 2.54 * 10);
        const auto inchTitle = localizedTitle(*this, "Inches");
        const auto millimetreTitle = localizedTitle(*this, "Millimeters");
        DRX_REQUIRE(inchTitle && millimetreTitle, kDRXMemFullErr);
        char text[256];
        const int length = std::snprintf(
            text, sizeof text, "%.1f %s / %.0f %s", inches, inchTitle->c_str(), millimetres, millimetreTitle->c_str());
        // snprintf returns the length the full text would need, so a result of 256 or more means
        // it was cut off. Such text is dropped in favour of "--".
        DRX_REQUIRE(length > 0 && static_cast<std::size_t>(length) < sizeof text, kDRXParamErr);
        return std::string(text);
    });
}

std::string CDRXV2PrinterStatusTableView::getPrinterPaperWidthString() const
{
    auto* status = getPrinterStatusDataManager();
    return status ? paperWidthText(status->getStatusReplyRollPaperWidthDot()) : kNoValue;
}

// A width is shown only while the driver's paper source is a roll. The roll width setting is not
// consulted for other sources, where it would describe paper that is not in use.
std::string CDRXV2PrinterStatusTableView::getDriverPaperWidthString() const
{
    return textOr([&] {
        auto* model = getPDEDataManager();
        auto* localize = model ? model->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::int64_t source = 0;
        DRX_CHECK(model->getDataByDataID(kPaperSource, source));
        DRX_REQUIRE(model->isRollPaperSource(source), kDRXParamErr);
        std::string caption;
        // Unlike captionOf, this lookup takes no value: it asks for the caption of the current
        // setting.
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(kRollWidth, &caption, nullptr));
        return caption;
    });
}

// If the width is still the invalid marker after a successful call, captionOf turns it into "--".
std::string CDRXV2PrinterStatusTableView::getApplicablePaperWidthString() const
{
    auto* status = getPrinterStatusDataManager();
    std::int64_t width = kDRXInvalidDataValue;
    if (!status || status->getApplicableRollPaperWidth(width) != kDRXNoErr)
        return kNoValue;
    return captionOf(kRollWidth, width);
}

// The flags are tested in order of precedence: unset wins over user, and user over preset. A user
// type is named by the localized title followed directly by its number, so ID 5 ends in "5". With
// none of the flags set the text is "--".
std::string CDRXV2PrinterStatusTableView::mediaTypeText(bool unset, bool user, bool preset, std::uint16_t mediaTypeID) const
{
    // The explicit return type lets the branches return kNoValue and strings from the same lambda.
    return textOr([&]() -> std::string {
        if (unset)
            return kNoValue;
        if (user)
            return titleOf("NVIJUI_PS_MediaTypeName_User") + std::to_string(mediaTypeID);
        if (!preset)
            return kNoValue;
        auto* model = getPDEDataManager();
        auto* status = getPrinterStatusDataManager();
        DRX_REQUIRE(model && status, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        // The range is fetched to learn whether the driver can select the medium the printer
        // reports.
        DRX_CHECK(model->getAllDataRangeByDataID(status->mediaDataID(), range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        std::int64_t media = kDRXInvalidDataValue;
        std::string name;
        // Translates the ID used in the reply into the driver's media value and its name. The
        // value is needed for the range test, the name for display.
        DRX_CHECK(status->getMediaIDAndNameFromMIMediaID(mediaTypeID, media, &name));
        // A medium that is known by name but cannot be set in the driver is shown as "--".
        return range->isCanSet(media) ? name : std::string(kNoValue);
    });
}

std::string CDRXV2PrinterStatusTableView::getPrinterMediaTypeString() const
{
    auto* status = getPrinterStatusDataManager();
    if (!status)
        return kNoValue;
    return mediaTypeText(status->isUnsettingMediaTypeOfPrinter(), status->isUserMediaTypeOfPrinter(),
        status->isDriverPresetMediaTypeOfPrinter(), status->getStatusReplyMediaTypeID());
}

// Reads the driver's current media type, so it does not depend on the printer's reply and needs no
// status manager.
std::string CDRXV2PrinterStatusTableView::getDriverMediaTypeString() const
{
    return textOr([&] {
        auto* model = getPDEDataManager();
        auto* localize = model ? model->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(model->mediaDataID(), &caption, nullptr));
        return caption;
    });
}

// The conditions run from left to right: the applicable medium is requested only if a manager
// exists and its media type reply is 1. The value found is then captioned like any other setting.
std::string CDRXV2PrinterStatusTableView::getApplicableMediaTypeString() const
{
    auto* status = getPrinterStatusDataManager();
    std::int64_t media = kDRXInvalidDataValue;
    if (!status || status->getStatusReplyMediaTypeReply() != 1 || status->getApplicableMedia(media) != kDRXNoErr)
        return kNoValue;
    return captionOf(status->mediaDataID(), media);
}

// ---- The outline

class CDRXV2PrinterStatusOutlineView::Source final : public platform::ui::OutlineViewDataSource {
public:
    // Works like the table's source: the outline is held weakly, and after its end the answers are
    // zero children, empty items and empty values.
    explicit Source(std::weak_ptr<CDRXV2Control*> owner) : m_owner(std::move(owner)) { }
    std::size_t numberOfChildrenOfItem(platform::ui::OutlineView&, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline ? outline->outlineViewNumberOfChildren(item) : 0;
    }
    platform::ui::OutlineItem childOfItem(
        platform::ui::OutlineView&, std::size_t index, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline ? outline->outlineViewChild(index, item) : platform::ui::OutlineItem();
    }
    bool isItemExpandable(platform::ui::OutlineView&, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline && outline->outlineViewIsItemExpandable(item);
    }
    platform::Value objectValueForItem(
        platform::ui::OutlineView&, const platform::ui::TableColumn& column, const platform::ui::OutlineItem& item) override
    {
        auto* outline = owner();
        return outline ? outline->outlineViewObjectValue(column, item) : platform::Value();
    }

private:
    // Relies on the handle coming from the outline's own constructor, which is what makes the cast
    // to the derived class valid.
    CDRXV2PrinterStatusOutlineView* owner() const
    {
        auto alive = m_owner.lock();
        return alive ? static_cast<CDRXV2PrinterStatusOutlineView*>(*alive) : nullptr;
    }
    std::weak_ptr<CDRXV2Control*> m_owner;
};

namespace {

// Gives null for an empty item as well as for one of another class. The callers that must treat
// the empty item as the root therefore test for it before coming here.
CDRXV2PrinterStatusOutlineItem* itemOf(const platform::ui::OutlineItem& item)
{
    return dynamic_cast<CDRXV2PrinterStatusOutlineItem*>(item.get());
}

// Creates an item and binds it to its outline and roll. Roll 0 marks a heading, 1 and 2 a single
// roll. A failure is raised, not returned, so this has to be called inside a body that catches it,
// as updateControlData does.
template <class Item>
platform::Ref<CDRXV2PrinterStatusOutlineItem> makeItem(CDRXV2PrinterStatusOutlineView* outline, int roll)
{
    platform::Ref<CDRXV2PrinterStatusOutlineItem> item = platform::makeRef<Item>();
    DRX_REQUIRE(item && item->setupOutlineItem(outline, roll) == kDRXNoErr, kDRXMemFullErr);
    return item;
}

} // namespace

// The outline has two sources: the table's, made by the base constructor, and its own for the
// tree.
CDRXV2PrinterStatusOutlineView::CDRXV2PrinterStatusOutlineView() : mOutlineSourceP(std::make_shared<Source>(weakSelf())) { }

CDRXV2PrinterStatusOutlineView::~CDRXV2PrinterStatusOutlineView() = default;

platform::ui::OutlineView* CDRXV2PrinterStatusOutlineView::getOutlineView() const
{
    return dynamic_cast<platform::ui::OutlineView*>(getNibControl());
}

// The inherited setup runs first and attaches the table source; the outline source is then set
// separately, provided the nib control really is an outline view.
OSStatus CDRXV2PrinterStatusOutlineView::setupDataSource()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PrinterStatusTableView::setupDataSource());
        if (auto* outline = getOutlineView())
            outline->setOutlineDataSource(mOutlineSourceP);
    });
}

// The tree is built only on the first show and only with status reply support; later refreshes
// keep the existing items. The rebuild comes before the inherited update, and if it fails, the
// inherited update is skipped.
OSStatus CDRXV2PrinterStatusOutlineView::updateControlData(SNSUpdateControlInfo& info)
{
    const OSStatus rebuilt = drxCaught([&] {
        if (!isSupportPrinterStatusReply() || info.mUpdateReason != kDRXUpdateReasonFirstShow)
            return;
        auto* status = getPrinterStatusDataManager();
        DRX_REQUIRE(status, kDRXMemFullErr);
        // Per-roll rows exist only when the printer reports the roll path. Otherwise width and
        // media type remain plain rows without children.
        const bool roll = status->getStatusReplyPaperPathM1() == kRollPaperPath;
        // The new tree grows in a local vector and replaces the member only when complete, so a
        // failure halfway leaves the previous items in place.
        std::vector<platform::Ref<CDRXV2PrinterStatusOutlineItem>> roots;
        // The headings follow the table's row order of path, width and media type. The path
        // heading gets no children.
        roots.push_back(makeItem<CDRXV2PrinterStatusOutlinePaperPathItem>(this, 0));
        auto width = makeItem<CDRXV2PrinterStatusOutlinePaperWidthItem>(this, 0);
        auto media = makeItem<CDRXV2PrinterStatusOutlineMediaTypeItem>(this, 0);
        if (roll) {
            for (int rollID : { 1, 2 }) {
                DRX_CHECK(width->addSubOutlineItem(makeItem<CDRXV2PrinterStatusOutlinePaperWidthItem>(this, rollID)));
                DRX_CHECK(media->addSubOutlineItem(makeItem<CDRXV2PrinterStatusOutlineMediaTypeItem>(this, rollID)));
            }
        }
        // The children have to be attached before this point, because the move leaves the local
        // reference empty.
        roots.push_back(std::move(width));
        roots.push_back(std::move(media));
        mOutlineRootItemsP = std::move(roots);
        // Reloading comes after the assignment because the outline view asks the data source for
        // its rows, and those answers are read from mOutlineRootItemsP.
        if (auto* outline = getOutlineView())
            outline->reloadData();
    });
    // Whatever stopped the rebuild, the caller sees kDRXParamErr.
    if (rebuilt != kDRXNoErr)
        return kDRXParamErr;
    return CDRXV2PrinterStatusTableView::updateControlData(info);
}

// An empty item stands for the invisible root, whose children are the headings. An index past the
// end gives an empty item at both levels; for sub-items the check is in getSubOutlineItemOfIndex.
platform::ui::OutlineItem CDRXV2PrinterStatusOutlineView::outlineViewChild(
    std::size_t index, const platform::ui::OutlineItem& item) const
{
    if (!item)
        return index < mOutlineRootItemsP.size() ? platform::ui::OutlineItem(mOutlineRootItemsP[index]) : nullptr;
    auto* parent = itemOf(item);
    return parent ? platform::ui::OutlineItem(parent->getSubOutlineItemOfIndex(index)) : nullptr;
}

bool CDRXV2PrinterStatusOutlineView::outlineViewIsItemExpandable(const platform::ui::OutlineItem& item) const
{
    auto* node = itemOf(item);
    return node && node->hasSubOutlineItems();
}

// Has to agree with outlineViewChild, since the outline view uses this count as the range of
// indexes it asks for. An item of another class has no children.
std::size_t CDRXV2PrinterStatusOutlineView::outlineViewNumberOfChildren(const platform::ui::OutlineItem& item) const
{
    if (!item)
        return mOutlineRootItemsP.size();
    auto* node = itemOf(item);
    return node ? node->getSubOutlineItemCount() : 0;
}

// Finds the text for one cell. An expanded heading shows only its title, because the rows beneath
// it carry the values; collapsed, it shows its own values again. A failure along the way gives an
// empty value.
platform::Value CDRXV2PrinterStatusOutlineView::outlineViewObjectValue(
    const platform::ui::TableColumn& column, const platform::ui::OutlineItem& item) const
{
    return drxObject<platform::Value>([&]() -> platform::Value {
        auto* node = itemOf(item);
        if (!node || !isSupportPrinterStatusReply())
            return {};
        std::string text;
        const auto& identifier = column.identifier();
        auto* outline = getOutlineView();
        // The title is handled before the test for expansion, so it remains visible in both
        // states.
        if (identifier == "itemTitle")
            text = node->getItemValueTitleString();
        else if (outline && outline->isItemExpanded(item))
            return {};
        else if (identifier == "printerSetting")
            text = node->getPrinterItemValueString();
        else if (identifier == "driverSetting")
            text = node->getDriverItemValueString();
        else if (identifier == "applicableSetting")
            text = node->getApplicableItemValueString();
        else
            return {};
        // Raised without the multi-roll status model: the cell stays empty.
        if (!node->isCurrentRoll())
            return platform::Value(text);
        // Bold marks the row whose roll ID equals the printer's current roll. With current roll 2,
        // the row for roll 2 is bold and the row for roll 1 is plain.
        platform::ui::AttributedString bold(text);
        // The size follows the column's control size, so bold and plain rows match in height.
        bold.setFont(platform::ui::Font::boldSystem(platform::ui::Font::systemFontSize(column.controlSize())));
        return platform::ui::attributedStringValue(std::move(bold));
    });
}

// ---- The outline's items

OSStatus CDRXV2PrinterStatusOutlineItem::setupOutlineItem(CDRXV2PrinterStatusOutlineView* outlineView, int paperPathRollID)
{
    return drxStatus([&] {
        DRX_REQUIRE(outlineView, kDRXMemFullErr);
        mOutlineViewP = outlineView;
        mPaperPathRollID = paperPathRollID;
        mSubItemsP.clear();
    });
}

// An empty reference is refused, so the entries of mSubItemsP can be used without a null test.
OSStatus CDRXV2PrinterStatusOutlineItem::addSubOutlineItem(platform::Ref<CDRXV2PrinterStatusOutlineItem> item)
{
    return drxStatus([&] {
        DRX_REQUIRE(item, kDRXMemFullErr);
        mSubItemsP.push_back(std::move(item));
    });
}

// An index past the end gives an empty reference, which the outline passes on as an empty item.
platform::Ref<CDRXV2PrinterStatusOutlineItem> CDRXV2PrinterStatusOutlineItem::getSubOutlineItemOfIndex(std::size_t index) const
{
    return index < mSubItemsP.size() ? mSubItemsP[index] : nullptr;
}

// Null if there is no outline, no status manager, or a manager that does not handle several rolls.
// A non-null result also proves that mOutlineViewP is set, and the getters below rely on that when
// they use it without a test of their own.
CDRXV2MultiRollPrinterStatusDataManager* CDRXV2PrinterStatusOutlineItem::multiRollStatus() const
{
    return mOutlineViewP ? dynamic_cast<CDRXV2MultiRollPrinterStatusDataManager*>(mOutlineViewP->getPrinterStatusDataManager())
                         : nullptr;
}

// Raises an error instead of answering false when the multi-roll manager is missing, so the caller
// needs a catching body like the one in outlineViewObjectValue.
bool CDRXV2PrinterStatusOutlineItem::isCurrentRoll() const
{
    auto* status = multiRollStatus();
    DRX_REQUIRE(status, kDRXMemFullErr);
    return status->getCurrentRoll() == mPaperPathRollID;
}

// The feed source values are one higher than the roll IDs: roll 1 looks up the caption for 2 and
// roll 2 the caption for 3. Any other ID, including the 0 of a heading, gives "--".
std::string CDRXV2PrinterStatusOutlineItem::rollName() const
{
    if (!mOutlineViewP || (mPaperPathRollID != 1 && mPaperPathRollID != 2))
        return kNoValue;
    return mOutlineViewP->captionOf(kFeedSource, mPaperPathRollID == 1 ? 2 : 3);
}

// The default title suits rows for a single roll. A heading has no name at this level, so the
// derived items supply their own for ID 0.
std::string CDRXV2PrinterStatusOutlineItem::getItemValueTitleString() const
{
    return mPaperPathRollID == 0 ? std::string(kNoValue) : rollName();
}

// The path is not split by roll, so this item ignores its roll ID and takes all its texts from the
// outline's inherited table getters.
std::string CDRXV2PrinterStatusOutlinePaperPathItem::getItemValueTitleString() const
{
    return mOutlineViewP ? mOutlineViewP->getPaperPathItemTitleString() : kNoValue;
}

std::string CDRXV2PrinterStatusOutlinePaperPathItem::getPrinterItemValueString() const
{
    return mOutlineViewP ? mOutlineViewP->getPrinterPaperPathString() : kNoValue;
}

std::string CDRXV2PrinterStatusOutlinePaperPathItem::getDriverItemValueString() const
{
    return mOutlineViewP ? mOutlineViewP->getDriverPaperPathString() : kNoValue;
}

std::string CDRXV2PrinterStatusOutlinePaperPathItem::getApplicableItemValueString() const
{
    return mOutlineViewP ? mOutlineViewP->getApplicablePaperPathString() : kNoValue;
}

// A heading takes the general width title, and a row below it takes the name of its roll.
std::string CDRXV2PrinterStatusOutlinePaperWidthItem::getItemValueTitleString() const
{
    if (mPaperPathRollID != 0)
        return rollName();
    return mOutlineViewP ? mOutlineViewP->getPaperWidthItemTitleString() : kNoValue;
}

// The width is requested for this item's roll ID, and a heading passes its 0. The formatting is
// shared with the table, so the limits there hold here too: a width of 0 dots gives "--".
std::string CDRXV2PrinterStatusOutlinePaperWidthItem::getPrinterItemValueString() const
{
    auto* status = multiRollStatus();
    return status ? mOutlineViewP->paperWidthText(status->getStatusReplyRollPaperWidthDot(mPaperPathRollID)) : kNoValue;
}

// The driver's width does not depend on the roll ID, so the rows for both rolls show the same
// text.
std::string CDRXV2PrinterStatusOutlinePaperWidthItem::getDriverItemValueString() const
{
    return mOutlineViewP ? mOutlineViewP->getDriverPaperWidthString() : kNoValue;
}

// The per-roll counterpart of the table's getter: the manager is asked about this roll, and
// captionOf handles a width that stayed invalid.
std::string CDRXV2PrinterStatusOutlinePaperWidthItem::getApplicableItemValueString() const
{
    auto* status = multiRollStatus();
    std::int64_t width = kDRXInvalidDataValue;
    if (!status || status->getApplicableRollPaperWidth(mPaperPathRollID, width) != kDRXNoErr)
        return kNoValue;
    return mOutlineViewP->captionOf(kRollWidth, width);
}

std::string CDRXV2PrinterStatusOutlineMediaTypeItem::getItemValueTitleString() const
{
    if (mPaperPathRollID != 0)
        return rollName();
    return mOutlineViewP ? mOutlineViewP->getMediaTypeItemTitleString() : kNoValue;
}

// All three flags and the media ID have to come from the same roll, since mediaTypeText takes them
// as one description. The roll ID is read once for that purpose.
std::string CDRXV2PrinterStatusOutlineMediaTypeItem::getPrinterItemValueString() const
{
    auto* status = multiRollStatus();
    if (!status)
        return kNoValue;
    const int roll = mPaperPathRollID;
    return mOutlineViewP->mediaTypeText(status->isUnsettingMediaTypeOfPrinter(roll), status->isUserMediaTypeOfPrinter(roll),
        status->isDriverPresetMediaTypeOfPrinter(roll), status->getStatusReplyMediaTypeID(roll));
}

// The manager serves only as a condition here: the text is the driver's own setting and is the
// same for each roll, but it appears only with a multi-roll status.
std::string CDRXV2PrinterStatusOutlineMediaTypeItem::getDriverItemValueString() const
{
    return multiRollStatus() ? mOutlineViewP->getDriverMediaTypeString() : kNoValue;
}

// As in the table, the medium is requested only after this roll's media type reply has proved to
// be 1. The caption is looked up under the data ID the status manager names for media.
std::string CDRXV2PrinterStatusOutlineMediaTypeItem::getApplicableItemValueString() const
{
    auto* status = multiRollStatus();
    std::int64_t media = kDRXInvalidDataValue;
    if (!status || status->getStatusReplyMediaTypeReply(mPaperPathRollID) != 1
        || status->getApplicableMedia(mPaperPathRollID, media) != kDRXNoErr)
        return kNoValue;
    return mOutlineViewP->captionOf(status->mediaDataID(), media);
}
