// Typed sizes through the size fields of a pane: each input is the text of the percentage field and, by
// its first byte, of the height field over a paper of 0 to 2000 points, read, judged against the limits
// and committed with the end of editing. Every value shown, read or written stays finite, and a write
// lands inside the setting's range.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2SizeEditControls.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/ui/TextField.h>

#include <cmath>
#include <cstdlib>

using namespace calderin_test;

namespace {

// A pane with two text fields whose tags both map to ESizePer, so a commit from either is judged
// by the same setting. The tag table and the bundle have to be in place before the pane is opened.
struct Harness : OpenPane {
    Harness()
    {
        registerPaneTestClasses();
        // The tags 30 and 33 must agree with the layout below and with the numbers the test looks
        // the controls up by.
        paneTagTable() = { { 30, { "CDRXV2SizePercentageEditTextField", "ESizePer" } },
            { 33, { "CDRXV2SizeHeightEditTextField", "ESizePer" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout",
            R"(<layout><TagTablePaneView identifier="pane" frame="0 0 300 100">)"
            R"(<TextField identifier="percentage" tag="30" frame="0 0 80 22"/>)"
            R"(<TextField identifier="height" tag="33" frame="0 30 80 22"/></TagTablePaneView></layout>)" } });
        auto data = standardModelData();
        data.set("Settings",
            driverChoices({ { "ESizeTyp", 2 }, { "ExpaPage", 1 }, { "ExpaPurp", 1 } }));
        data.get("Settings").set("NVIJ_ESizePer", "100.000000");
        // The same 25 and 400 are written out again in the check after each commit; change them
        // together.
        data.set("FloatRanges", platform::Value::dictionary({ { "NVIJ_ESizePer", platform::Value::array({ 25.0, 400.0 }) } }));
        data.set("OutputPaper", platform::Value::dictionary({ { "Paper", platform::Value::array({ 0.0, 0.0, 1000.0, 500.0 }) } }));
        open(std::move(data));
    }
    // Gives null both when no control has this number and when it is of another class. The pointer
    // does not own the control, which must be kept alive by its container.
    template <class T> T* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
};

// Unlike assert, this still aborts in a build with NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Opened once and kept for all inputs, so whatever an input can alter is set again below
    // before its text is typed.
    static Harness harness;
    auto* percentage = harness.control<CDRXV2SizePercentageEditTextField>(30);
    auto* height = harness.control<CDRXV2SizeHeightEditTextField>(33);
    auto* percentageView = harness.pane ? harness.pane->findView<platform::ui::TextField>("percentage") : nullptr;
    auto* heightView = harness.pane ? harness.pane->findView<platform::ui::TextField>("height") : nullptr;
    check(percentage && height && percentageView && heightView);

    auto model = modelDataOf(harness.system->get()->getPDEDataManager());
    // Gives 0, 500, 1000, 1500 or 2000. Text starting with "8" (byte 56) has 56 % 5 = 1 and so a
    // side of 500; an empty input gives 0.
    const double side = size > 0 ? (data[0] % 5) * 500.0 : 0.0;
    model.get("OutputPaper").set("Paper", platform::Value::array({ 0.0, 0.0, side, 500.0 }));
    // Plain ASCII text and an empty input select "2"; "1" takes a first byte of 0x80 or more.
    model.get("Settings").set("NVIJ_ESizeTyp", size > 0 && (data[0] & 0x80) ? "1" : "2");
    model.get("Settings").set("NVIJ_ESizePer", "100.000000");
    (void)harness.pane->updateControlsData(1);

    // The first byte is not cut off: it picks the side and type above and is also the first
    // character typed.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
    check(std::isfinite(UDRXV2Formatter::doubleValueWithFormattedString(text)));
    // The percentage field goes first, and the setting is not put back to 100 in between, so the
    // height is typed over what that commit left.
    for (auto* view : { percentageView, heightView }) {
        view->setStringValue(text);
        // Both branches need one pointer type, so the cast goes to the class that the height field
        // derives from.
        auto* field = view == percentageView ? static_cast<CDRXV2SizePercentageEditTextField*>(percentage) : height;
        const auto value = field->getControlFloat64Value();
        check(std::isfinite(value));
        (void)field->isLimitOverInput();
        // Reading and judging come before this, while the text is still as typed; ending the
        // editing commits it.
        view->endEditing(platform::ui::TextMovement::Tab);
        // Read from the model rather than from the field. Where nothing was written, the 100 set
        // above still passes, and the 1e-6 leaves room for rounding in the setting's text.
        const auto written = CDRXV2SizePercentageEditTextField::percentageOfSettingText(
            model.get("Settings").get("NVIJ_ESizePer").toString());
        check(std::isfinite(written) && written >= 25.0 - 1e-6 && written <= 400.0 + 1e-6);
        check(std::isfinite(field->getLastControlRealNumberValue()));
    }
    return 0;
}
