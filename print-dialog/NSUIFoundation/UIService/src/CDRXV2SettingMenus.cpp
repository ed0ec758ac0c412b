/*
 * Fills the menus of single settings with one captioned item per value. Each menu class picks a
 * data ID and one of two builders: one lists all the values a setting knows, the other only those
 * allowed now. Both fetch the range, empty the menu and add an item tagged with each value. The
 * helpers report failure by throwing, and the builder's drxStatus turns that into the returned
 * status.
 */
#include <calderin/CDRXV2SettingMenus.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <functional>

namespace {

using AppendItem = std::function<void(std::int64_t value, const std::string& caption)>;

// Holds references, so it is made only after sourcesOf has checked both pointers, and it is meant
// to last no longer than one build.
struct Sources {
    CDRXV2PDEDataManager& data;
    CDRXV2LocalizeManager& localize;
};

Sources sourcesOf(const CDRXV2ControlMenu& menu)
{
    auto* data = menu.getPDEDataManager();
    auto* localize = data ? data->getLocalizeManager() : nullptr;
    DRX_REQUIRE(data && localize, kDRXMemFullErr);
    return { *data, *localize };
}

// A value without a caption throws and so ends the build; no item is added with a blank or raw
// number.
std::string captionOf(Sources& sources, DataID dataID, std::int64_t value)
{
    std::string caption;
    DRX_CHECK(sources.localize.getLocalizeStringByDataID(dataID, value, &caption, nullptr));
    return caption;
}

// The tag carries the value, so the choice can be told from the item without comparing captions.
void appendPlainItem(CDRXV2ControlMenu& menu, std::int64_t value, const std::string& caption)
{
    DRX_CHECK(menu.addMenuItem(caption, drxMenuItemTag(value)));
}

// Every value the setting knows, allowed now or not; a setting without any fails.
OSStatus buildWithAllValues(CDRXV2ControlMenu& menu, DataID dataID, const AppendItem& append)
{
    return drxStatus([&] {
        auto sources = sourcesOf(menu);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(sources.data.getAllDataRangeByDataID(dataID, range));
        DRX_REQUIRE(range && !range->isDisable(), kDRXParamErr);
        // The old items are removed only once the range is known to be usable, so a failure before
        // this leaves the menu unchanged. A failure in the loop below leaves it partly filled.
        DRX_CHECK(menu.removeAllMenuItems());
        for (std::uint32_t i = 0; i < range->getAvailableRangeCount(); ++i) {
            const auto value = range->getDataOfIndex(i);
            append(value, captionOf(sources, dataID, value));
        }
    });
}

// The values allowed now; with none, the current value alone, so the popup still shows the choice.
OSStatus buildWithAllowedValues(CDRXV2ControlMenu& menu, DataID dataID)
{
    return drxStatus([&] {
        auto sources = sourcesOf(menu);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(sources.data.getDataRangeByDataID(dataID, range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        DRX_CHECK(menu.removeAllMenuItems());
        if (range->isDisable()) {
            std::int64_t value = 0;
            // If nothing is allowed and the current value is 3, the menu ends up with one item,
            // captioned and tagged for 3.
            DRX_CHECK(sources.data.getDataByDataID(dataID, value));
            appendPlainItem(menu, value, captionOf(sources, dataID, value));
            return;
        }
        for (std::uint32_t i = 0; i < range->getAvailableRangeCount(); ++i) {
            const auto value = range->getDataOfIndex(i);
            appendPlainItem(menu, value, captionOf(sources, dataID, value));
        }
    });
}

} // namespace

OSStatus CDRXV2MediaMenu::buildMediaMenu()
{
    return buildWithAllValues(*this, drxDataID("Medi"), [this](std::int64_t value, const std::string& caption) {
        // This menu uses its own item class so that getMediaMenu can lead from an item back to it.
        auto item = std::make_shared<CDRXV2MediaMenuItem>();
        DRX_CHECK(item->onInitialize(this, caption, value));
        DRX_CHECK(addMenuItem(std::move(item)));
    });
}

OSStatus CDRXV2MediaMenuItem::onInitialize(CDRXV2MediaMenu* menu, const std::string& title, std::int64_t tag)
{
    return drxStatus([&] {
        // The base class is given the menu before title and tag are set; if that fails, neither is
        // changed.
        DRX_CHECK(CDRXV2ControlMenuItem::onInitialize(menu));
        setTitle(title);
        setTag(drxMenuItemTag(tag));
    });
}

// Null when the item belongs to another kind of menu.
CDRXV2MediaMenu* CDRXV2MediaMenuItem::getMediaMenu() const
{
    return dynamic_cast<CDRXV2MediaMenu*>(getControlMenu());
}

OSStatus CDRXV2RollPaperWidthMenu::buildRollPaperWidthMenu()
{
    return buildWithAllValues(*this, drxDataID("RoWd"),
        [this](std::int64_t value, const std::string& caption) { appendPlainItem(*this, value, caption); });
}

OSStatus CDRXV2ManualPresetMenu::buildManualPresetMenu()
{
    // The separator directly follows the item for 0, wherever that value comes in the range.
    // Values 0, 1, 2 give the item for 0, a separator, then the items for 1 and 2.
    return buildWithAllValues(*this, drxDataID("Manu"), [this](std::int64_t value, const std::string& caption) {
        appendPlainItem(*this, value, caption);
        // The preset 0 stands apart from the others.
        if (value == 0)
            DRX_CHECK(addSeparatorMenuItem());
    });
}

// Lists what is allowed at the time of the build, so it has to be built again when the allowed
// values change. The two menus below work the same way.
OSStatus CDRXV2PaperSourceMenu::buildPaperSourceMenu()
{
    return buildWithAllowedValues(*this, drxDataID("PSrc"));
}

OSStatus CDRXV2FeedSourceMenu::buildFeedSourceMenu()
{
    return buildWithAllowedValues(*this, drxDataID("FdSo"));
}

OSStatus CDRXPentrowExpantionMenu::buildPentrowExpantionMenu()
{
    return buildWithAllowedValues(*this, drxDataID("OMAL"));
}
