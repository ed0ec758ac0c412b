// Tab item identifiers ("code.value.value...") through the tab-view wrappers of a pane: the parts read,
// the item shown for the setting's value, a user's choice of every tab written, and move tab views made
// from them. Every identifier is one line of the input.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

#include <cstdlib>

using namespace calderin_test;

namespace {

struct Harness : OpenPane {
    Harness()
    {
        registerPaneTestClasses();
        paneTagTable() = { { 1, { "CDRXV2TabView", "PSrc" } }, { 2, { "CDRXV2MoveTabView", "Dupl" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout",
            R"(<layout><TagTablePaneView identifier="pane" frame="0 0 300 200"><TabView identifier="tabs" tag="1" frame="0 0 200 80"/>)"
            R"(</TagTablePaneView></layout>)" } });
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "PSrc", 3 }, { "Dupl", 0 } }));
        data.set("Ranges", driverRanges({ { "PSrc", { 0, 1, 2, 3 } }, { "Dupl", { 0, 1 } } }));
        open(std::move(data));
    }
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    if (!harness.pane)
        std::abort();
    auto* tabs = harness.pane->findView<platform::ui::TabView>("tabs");
    platform::Ref<CDRXV2Control> found;
    harness.container().findControl(1, found);
    auto* wrapper = dynamic_cast<CDRXV2TabView*>(found.get());
    if (!tabs || !wrapper)
        std::abort();
    while (tabs->numberOfItems() > 0)
        tabs->removeItem(*tabs->itemAt(0));

    const std::string input(reinterpret_cast<const char*>(data), size);
    auto moving = std::make_shared<platform::ui::TabView>(platform::ui::Rect { 0, 100, 200, 80 });
    moving->setTag(2);
    std::size_t start = 0;
    for (int count = 0; start <= input.size() && count < 64; ++count) {
        auto end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const auto identifier = input.substr(start, end - start);
        tabs->addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
        moving->addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
        start = end + 1;
    }

    for (const auto& item : wrapper->getTabViewItems()) {
        DataID dataID = 0;
        wrapper->getDataIDByTabViewItem(item.get(), dataID);
        // An identifier has no more parts than characters, so the walk ends.
        for (std::size_t part = 0; part <= item->identifier().size() + 1; ++part) {
            std::int64_t value = 0;
            std::uint64_t unsignedValue = 0;
            platform::ui::Point point;
            std::string text;
            wrapper->getDataValueByTabViewItem(item.get(), part, value);
            wrapper->getSeparateUInt64ByTabViewItem(item.get(), part, unsignedValue);
            wrapper->getSeparatePointByTabViewItem(item.get(), part, point);
            if (wrapper->getSeparateStringByTabViewItem(item.get(), part, text) == kDRXNoErr
                && text.size() > item->identifier().size())
                std::abort();
        }
        platform::ui::TabViewItem* last = nullptr;
        wrapper->findSeparateStringTabViewItem(1, "3", last);
    }
    harness.pane->updateControlsData(1);
    if (!wrapper->isHidden() && !tabs->selectedItem())
        std::abort();
    // The user picks every tab in turn; each choice writes a value and refreshes the pane.
    for (std::size_t index = 0; index < tabs->numberOfItems(); ++index)
        tabs->selectItemAt(index);

    platform::Ref<CDRXV2Control> made;
    const auto status = harness.container().createControl(moving, nullptr, made);
    if ((status == kDRXNoErr) != static_cast<bool>(made))
        std::abort();
    return 0;
}
