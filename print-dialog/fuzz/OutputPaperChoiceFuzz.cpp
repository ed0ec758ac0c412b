// Output-paper choices ("N_text", one per line of the input) through the output-paper popup of a pane:
// the conversion table, the menu rebuilt from them, the item states and a click on every item. No two
// items of different numbers may share a tag, no tag is the invalid-value tag, and a click writes the
// choice string of its own item.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2OutputPaperSizePopupButton.h>
#include <calderin/CDRXV2Menu.h>

#include <platform/ui/PopUpButton.h>

#include <cstdlib>
#include <set>

using namespace calderin_test;

namespace {

struct Harness : OpenPane {
    Harness()
    {
        registerPaneTestClasses();
        paneTagTable() = { { 18, { "CDRXV2OutputPaperSizePopupButton", "OPapInfo" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout",
            R"(<layout><TagTablePaneView identifier="pane" frame="0 0 300 100">)"
            R"(<PopUpButton identifier="outputPaper" tag="18" frame="0 0 200 26"/></TagTablePaneView></layout>)" } });
        auto data = standardModelData();
        data.get("Settings").set("NVIJ_OPapInfo", "1_A");
        data.get("Ranges").set("NVIJ_OPapInfo", platform::Value::array({ "1_A" }));
        open(std::move(data));
    }
    CDRXV2OutputPaperSizePopupButton* wrapper()
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(18, found);
        return dynamic_cast<CDRXV2OutputPaperSizePopupButton*>(found.get());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    auto* wrapper = harness.wrapper();
    auto* popup = harness.pane ? harness.pane->findView<platform::ui::PopUpButton>("outputPaper") : nullptr;
    if (!wrapper || !popup)
        std::abort();

    // At most 64 choices of at most 64 bytes each: the menu is a list of papers, not a stress of sizes.
    auto choices = platform::Value::array();
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= input.size() && choices.size() < 64;) {
        auto end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        choices.append(input.substr(start, std::min<std::size_t>(end - start, 64)));
        start = end + 1;
    }
    auto model = modelDataOf(harness.system->get()->getPDEDataManager());
    model.get("Ranges").set("NVIJ_OPapInfo", choices);
    model.get("Settings").set("NVIJ_OPapInfo", choices.size() > 0 ? choices.at(0) : platform::Value("1_A"));
    (void)harness.pane->updateControlsData(1);

    const auto& table = wrapper->getConversionTableP();
    std::set<std::int64_t> tags;
    for (const auto& item : popup->menu()->items()) {
        if (item->isSeparator())
            continue;
        if (item->tag() == kDRXInvalidDataValueMenuItemTag || item->tag() != drxMenuItemTag(item->tag()))
            std::abort();
        const auto choice = wrapper->getPPDChoiceFromDataValue(item->tag());
        // Items of the table's choices carry distinct numbers; only a lost duplicate falls to tag 0.
        if (choice && item->tag() != 0 && !tags.insert(item->tag()).second)
            std::abort();
        if (choice && !CDRXV2OutputPaperSizePopupButton::choiceNumber(*choice))
            std::abort();
    }
    if (table.isDictionary())
        for (const auto& [key, choice] : table.asDictionary())
            if (!choice.isString() || !CDRXV2OutputPaperSizePopupButton::choiceNumber(choice.asString()))
                std::abort();

    for (std::size_t index = 0; index < popup->numberOfItems(); ++index) {
        auto* item = popup->menu()->itemAt(index);
        if (!item || item->isSeparator() || !item->isEnabled())
            continue;
        const auto expected = wrapper->getPPDChoiceFromDataValue(item->tag());
        if (!popup->chooseItem(index))
            continue;
        const auto written = model.get("Settings").get("NVIJ_OPapInfo");
        if (expected && (!written.isString() || written.asString() != *expected))
            std::abort();
    }
    return 0;
}
