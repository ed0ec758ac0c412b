// Tab item identifiers ("code.value.value...") through the tab-view wrappers of a pane: the parts read,
// the item shown for the setting's value, a user's choice of every tab written, and move tab views made
// from them; the same lines as tab and segment labels ("key.choice") through their localization. Every
// identifier is one line of the input.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabView.h>

#include <cstdlib>

using namespace calderin_test;

namespace {

// A pane with one tab view and one segmented control, opened once. Its tabs and labels are
// replaced for each input.
struct Harness : OpenPane {
    Harness()
    {
        registerPaneTestClasses();
        // Tag 2 has an entry here but no view in the layout: the test makes that view itself and
        // gives it this tag.
        paneTagTable() = { { 1, { "CDRXV2TabView", "PSrc" } }, { 2, { "CDRXV2MoveTabView", "Dupl" } },
            { 3, { "CDRXV2SegmentedControl", "" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout",
            R"(<layout><TagTablePaneView identifier="pane" frame="0 0 300 200"><TabView identifier="tabs" tag="1" frame="0 0 200 80"/>)"
            R"(<SegmentedControl identifier="segments" tag="3" labels="a" frame="0 90 200 24"/></TagTablePaneView></layout>)" } });
        auto data = standardModelData();
        data.set("Settings", driverChoices({ { "PSrc", 3 }, { "Dupl", 0 } }));
        data.set("Ranges", driverRanges({ { "PSrc", { 0, 1, 2, 3 } }, { "Dupl", { 0, 1 } } }));
        // This table has captions for the choices 1 and MAX only, so a label can name a choice
        // with a caption or one without.
        data.set("Captions",
            platform::Value::dictionary({ { "NVIJ_PSrc",
                platform::Value::dictionary({ { "1", platform::Value::array({ "Rear", "" }) },
                    { "MAX", platform::Value::array({ "Largest", "" }) } }) } }));
        open(std::move(data));
    }
    // Dereferences the pane unchecked, so call it only once the pane is known to exist.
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
    // The pane outlives the input, so the tabs of the previous one are still there. Removing index
    // 0 each time stays right as the others move up.
    while (tabs->numberOfItems() > 0)
        tabs->removeItem(*tabs->itemAt(0));

    const std::string input(reinterpret_cast<const char*>(data), size);
    // Made afresh for each input and not added to the pane, so it has no old items to clear.
    auto moving = std::make_shared<platform::ui::TabView>(platform::ui::Rect { 0, 100, 200, 80 });
    moving->setTag(2);
    std::string labels;
    std::size_t start = 0;
    // The <= lets an empty input give one empty identifier, and "a\n" give "a" and then an empty
    // one. After the last line start is size + 1, which ends the loop.
    for (int count = 0; start <= input.size() && count < 64; ++count) {
        auto end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const auto identifier = input.substr(start, end - start);
        // Each view gets an item object of its own; the line serves as both identifier and label.
        tabs->addItem(std::make_shared<platform::ui::TabViewItem>(identifier, identifier));
        moving->addItem(std::make_shared<platform::ui::TabViewItem>(identifier, identifier));
        // "|" separates segments; it stands for a segment boundary in the label text too.
        labels += (count ? "|" : "") + identifier;
        start = end + 1;
    }
    auto* localize = harness.system->get()->getPDEDataManager()->getLocalizeManager();
    platform::Ref<CDRXV2Control> segmentsWrapper;
    harness.container().findControl(3, segmentsWrapper);
    auto* segments = harness.pane->findView<platform::ui::SegmentedControl>("segments");
    if (!localize || !segments || !dynamic_cast<CDRXV2SegmentedControl*>(segmentsWrapper.get()))
        std::abort();
    segments->setLabels(labels);
    // The static_cast relies on the dynamic_cast above having aborted for any other class.
    if (localize->localizeNSSegmentedControlString(static_cast<CDRXV2SegmentedControl*>(segmentsWrapper.get())) != kDRXNoErr)
        std::abort();

    for (const auto& item : wrapper->getTabViewItems()) {
        DataID dataID = 0;
        wrapper->getDataIDByTabViewItem(item.get(), dataID);
        // An identifier has no more parts than characters, so the walk ends.
        for (std::size_t part = 0; part <= item->identifier().size() + 1; ++part) {
            std::int64_t value = 0;
            std::uint64_t unsignedValue = 0;
            platform::ui::Point point;
            std::string text;
            // The results are ignored because a part may well be no number or point. Only the
            // string has a rule: a part cannot be longer than the identifier it was cut from.
            wrapper->getDataValueByTabViewItem(item.get(), part, value);
            wrapper->getSeparateUInt64ByTabViewItem(item.get(), part, unsignedValue);
            wrapper->getSeparatePointByTabViewItem(item.get(), part, point);
            if (wrapper->getSeparateStringByTabViewItem(item.get(), part, text) == kDRXNoErr
                && text.size() > item->identifier().size())
                std::abort();
        }
        platform::ui::TabViewItem* last = nullptr;
        // Whether a tab matches depends on the input, so the result is not judged.
        wrapper->findSeparateStringTabViewItem(1, "3", last);
    }
    if (localize->localizeNSTabViewString(wrapper) != kDRXNoErr)
        std::abort();
    // Brings the new tabs in line with the setting, which may hold a value chosen during an
    // earlier input. Afterwards the view must either be hidden or have a tab selected.
    harness.pane->updateControlsData(1);
    if (!wrapper->isHidden() && !tabs->selectedItem())
        std::abort();
    // The user picks every tab in turn; each choice writes a value and refreshes the pane.
    for (std::size_t index = 0; index < tabs->numberOfItems(); ++index)
        tabs->selectItemAt(index);

    platform::Ref<CDRXV2Control> made;
    // A refusal is a valid outcome here. What must agree is the status and the reference: success
    // without a control aborts, and so does an error that still hands one out.
    const auto status = harness.container().createControl(moving, nullptr, made);
    if ((status == kDRXNoErr) != static_cast<bool>(made))
        std::abort();
    return 0;
}
