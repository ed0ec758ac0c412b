// Grouping trees of the driver data manager through the media and purpose menu builds, the finds and a
// refresh of their popups: nodes of wrong kinds, missing keys, odd values and deep nesting. A build
// answers 0 or -50, never more levels than its bound, and every item's tag is its node's value.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2PurposeGroupingMenu.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>

#include <cstdlib>
#include <optional>

using namespace calderin_test;

namespace {

using MediaPopup = BuiltMenuPopup<CDRXV2MediaGroupingMenu, 3, CDRXV2SubMenuPopupButton>;
using PurposePopup = BuiltMenuPopup<CDRXV2PurposeGroupingMenu, 8, CDRXV2SubMenuPopupButton>;

// Reads the input as a tree: per node a code byte, a value byte, a shape byte and, for nodes with
// children, a count byte. Bounded by the input: every node takes at least one byte.
class TreeReader {
public:
    // Keeps the pointer without copying, so the input must outlive the reader.
    TreeReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }

    // Bits in the shape byte take fields away or spoil them. Bytes 5, 4, 16 give DataID
    // "NVIJ_Manu", DataValue "10000", Title "T4" and, because of bit 16, no SubItems. Empty input
    // reads as zeros and gives a single node with "NVIJ_CumMedMu", "0" and "T0".
    platform::Value node(int depth)
    {
        static const char* const codes[] = { "NVIJ_CumMedMu", "NVIJ_Medi", "NVIJ_MdGropID", "NVIJ_IsMedAut",
            "NVIJ_CumManMu", "NVIJ_Manu", "NVIJ_PSrc", "CumMedMu", "" };
        // Besides ordinary numbers these hold one just past the signed 32-bit range, one too large
        // for 64 bits, and texts that are not numbers.
        static const char* const values[] = { "0", "1", "2", "3", "10000", "10005", "-1", "2147483648",
            "99999999999999999999", "x", "", "7" };
        const auto code = next();
        const auto value = next();
        const auto shape = next();
        auto dictionary = platform::Value::dictionary();
        if (!(shape & 1))
            dictionary.set("DataID", codes[code % std::size(codes)]);
        if (!(shape & 2))
            dictionary.set("DataValue", values[value % std::size(values)]);
        if (!(shape & 4))
            dictionary.set("Title", std::string("T") + std::to_string(value));
        // Bit 8 puts a string where a list belongs and takes precedence over bit 16.
        if (shape & 8)
            dictionary.set("SubItems", "not a list");
        else if (!(shape & 16) && depth < 48 && m_at < m_size) {
            // Children may nest to depth 48, beyond the 32 levels check() accepts, so deep inputs
            // test the builds' own bound. A count of 0 still stores an empty list, and the loop
            // ends early when the input runs out.
            auto children = platform::Value::array();
            for (int count = next() % 4; count > 0 && m_at < m_size; --count)
                children.append(node(depth + 1));
            dictionary.set("SubItems", children);
        }
        return dictionary;
    }

private:
    // Past the end it answers 0 without advancing, so node() needs no length check for its first
    // three bytes.
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A menu without submenus is 0 deep, and each nested submenu adds 1.
int depthOf(const platform::ui::Menu& menu)
{
    int deepest = 0;
    for (const auto& item : menu.items())
        if (item->submenu())
            deepest = std::max(deepest, 1 + depthOf(*item->submenu()));
    return deepest;
}

// Every media item's tag is its node's value, as a tag holds it.
void checkTags(const platform::ui::Menu& menu)
{
    // Items of other classes skip the tag check, but their submenus are still walked. A media item
    // whose node has no readable value is a failure in itself, and the tag is compared with the
    // converted value, not the raw 64-bit one.
    for (const auto& item : menu.items()) {
        if (auto* node = dynamic_cast<const CDRXV2MediaGroupingNodeMenuItem*>(item.get())) {
            std::int64_t value = 0;
            if (!node->getMediaGroupingInfoDic() || node->getMediaGroupingInfoDic()->getDataValue(value) != kDRXNoErr
                || item->tag() != drxMenuItemTag(value))
                std::abort();
        }
        if (item->submenu())
            checkTags(*item->submenu());
    }
}

template <class Popup> void check(Popup* popup, OSStatus built)
{
    // The null test comes first, so the depth is measured only on a real popup.
    if (!popup || (built != 0 && built != -50) || depthOf(*popup->getControlMenu()->getMenu()) > 32)
        std::abort();
    checkTags(*popup->getControlMenu()->getMenu());
}

// A pane with one media and one purpose popup, opened once. Control classes and tag table are set
// up before open() so that the layout's tags 1 and 2 can become these popups.
struct Harness : OpenPane {
    Harness()
    {
        registerPaneTestClasses();
        CDRXV2Control::registerControlClass("MediaPopup", "CDRXV2SubMenuPopupButton", [] { return platform::makeRef<MediaPopup>(); });
        CDRXV2Control::registerControlClass("PurposePopup", "CDRXV2SubMenuPopupButton", [] { return platform::makeRef<PurposePopup>(); });
        paneTagTable() = { { 1, { "MediaPopup", "Medi" } }, { 2, { "PurposePopup", "Manu" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout",
            R"(<layout><TagTablePaneView identifier="pane" frame="0 0 300 100"><PopUpButton tag="1" frame="0 0 200 26"/>)"
            R"(<PopUpButton tag="2" frame="0 40 200 26"/></TagTablePaneView></layout>)" } });
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "Medi", 2 }, { "Manu", 1 }, { "UserMedi", 10005 } }));
        data.set("Ranges", driverRanges({ { "Medi", { 1, 2, 3 } }, { "Manu", { 1, 2 } } }));
        data.set("Captions", platform::Value::dictionary({ { "NVIJ_PurpSumm",
            platform::Value::dictionary({ { "1", platform::Value::array({ "Summary", "" }) } }) } }));
        data.set("MenuInfo", platform::Value::dictionary());
        // Kept before data is moved into open(). The fuzz entry puts each input's tree into the
        // menu information through this value.
        fixture = data;
        open(std::move(data));
    }
    // Gives null both when the tag has no control and when the control is of another class.
    template <class Popup> Popup* popup(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<Popup*>(found.get());
    }
    platform::Value fixture;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and reused, so the popups carry state from one input to the next;
    // only the two menu trees are replaced each time.
    static Harness harness;
    if (!harness.pane)
        std::abort();
    TreeReader reader(data, size);
    const auto tree = reader.node(0);
    // Both menus get the same tree, so each build also meets codes meant for the other.
    harness.fixture.get("MenuInfo").set("NVIJ_CumMedMu", tree);
    harness.fixture.get("MenuInfo").set("NVIJ_CumManMu", tree);

    auto* media = harness.popup<MediaPopup>(1);
    auto* purpose = harness.popup<PurposePopup>(2);
    // For a null popup -50 is passed only to avoid the call; check() then aborts on the null,
    // which is why the code below can use both pointers untested.
    check(media, media ? media->rebuild() : -50);
    check(purpose, purpose ? purpose->rebuild() : -50);
    CDRXV2MediaGroupingMediaMenuItem* mediaItem = nullptr;
    // The values sought, 2 here and 1 below, are the fixture's media and purpose settings. The
    // results are not examined: a tree may lack them, and the search only has to finish.
    media->menu()->findMediaGroupingMediaMenuItem(nullptr, 2, mediaItem);
    CDRXV2PurposeSubMenuItem* purposeItem = nullptr;
    purpose->menu()->findPurposeSubMenuItem(nullptr, 1, purposeItem);
    // The refresh comes last so that it runs over the menus just built from this tree.
    harness.pane->updateControlsData(1);
    return 0;
}
