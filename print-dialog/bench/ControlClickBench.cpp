// One click in a pane of 150 bound wrappers over 300 driver options: the value written, the pane
// refreshed (every wrapper reads its value and allowed values through the bridge), against the plain
// bound of the same bridge work, 150 value and range reads. The "ratio" counter is the click's time over
// the reads'; "messages" counts the bridge messages of one click.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>

#include <platform/ui/TextField.h>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace calderin_test;

namespace {

constexpr int kWrappers = 150;
// Twice the number of wrappers, so half the options are in the model without a control of their
// own.
constexpr int kOptions = 300;

// Pads to three digits, so 7 gives "B007". The settings, the wrappers and the plain reads must all
// build their keys here, or they would address different options.
std::string code(int index)
{
    char text[8];
    std::snprintf(text, sizeof text, "B%03d", index);
    return text;
}

// Tags 1 to 150 are plain buttons bound to the options B001 to B150.
class BenchController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        // Views with other tags get no creation data.
        if (tag < 1 || tag > kWrappers)
            return kDRXParamErr;
        // The record names the wrapper class, so the text fields of the layout are driven by
        // button wrappers.
        record.mControlClassNameP = "CDRXV2Button";
        record.mDataID = UDRXV2DataTranslation::getDataIDFromString(code(tag));
        return kDRXNoErr;
    }
};

class BenchPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<BenchController>();
        return kDRXNoErr;
    }
};

// Builds the pane once, outside the measured time. The order matters: classes are registered
// before the layout that names them is loaded, and the layout and the model data are complete
// before open uses them.
struct Pane : OpenPane {
    Pane()
    {
        registerPaneTestClasses();
        platform::ui::ClassRegistry::shared().add<BenchPaneView>("BenchPaneView", "CDRXV2PDEView");
        std::string layout = R"(<?xml version="1.0" encoding="UTF-8"?><layout><BenchPaneView identifier="pane" frame="0 0 400 3000">)";
        for (int i = 1; i <= kWrappers; ++i)
            layout += "<TextField tag=\"" + std::to_string(i) + "\" stringValue=\"0\" frame=\"0 " + std::to_string(i * 20)
                + " 80 20\"/>";
        layout += "</BenchPaneView></layout>";
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", layout } });
        auto data = standardModelData();
        auto settings = platform::Value::dictionary();
        auto ranges = platform::Value::dictionary();
        for (int i = 1; i <= kOptions; ++i) {
            // Each option starts at "0" and allows 0, 1 and 2, the same three values the click
            // cycles through.
            settings.set("NVIJ_" + code(i), "0");
            ranges.set("NVIJ_" + code(i), platform::Value::array({ "0", "1", "2" }));
        }
        data.set("Settings", settings);
        data.set("Ranges", ranges);
        open(std::move(data));
        // Brings the wrappers up to date once before any click is measured.
        pane->updateControlsData(1);
        platform::Ref<CDRXV2Control> found;
        // Tag 1 is the wrapper bound to B001; it is the one clicked in every round.
        pane->getPDEViewController()->getControlContainer()->findControl(1, found);
        clicked = found;
    }
    platform::Ref<CDRXV2Control> clicked;
};

// Returns the total for all repeats, not the mean; the ratio below is fair because both sides use
// the same number. The steady clock is not moved by changes of the system time.
double secondsOf(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ClickRefreshesThePane(benchmark::State& state)
{
    Pane pane;
    auto* dataManager = pane.system->get()->getPDEDataManager();
    int value = 0;
    const auto click = [&] {
        // Runs 1, 2, 0, 1 and so on, so each click brings a value different from the one before
        // and within the allowed range.
        value = (value + 1) % 3;
        pane.clicked->setControlValue(value);
        // The last value is set to -1, which is none of the allowed values, so the new value
        // differs from it and the click is not taken as a repeat.
        pane.clicked->getControlEventInfo()->setLastControlValue(-1);
        pane.clicked->onClicked(nullptr);
    };
    // One value read and one range read for each bound option, 300 reads in all, without any
    // control work.
    const auto reads = [&] {
        for (int i = 1; i <= kWrappers; ++i) {
            std::int64_t read = 0;
            platform::Ref<CDRXV2DataRange> range;
            const auto dataID = UDRXV2DataTranslation::getDataIDFromString(code(i));
            dataManager->getDataByDataID(dataID, read);
            dataManager->getDataRangeByDataID(dataID, range);
        }
    };
    // Clears what building the pane logged, so that the count taken after the single click belongs
    // to that click alone.
    NVIJDMStandIn_ClearMessages();
    click();
    const auto messages = standInMessages().size();
    for (auto _ : state)
        click();
    // Timed apart from the benchmark loop, because the ratio needs clicks and reads measured in
    // the same way.
    const double clickTime = secondsOf(click, 20);
    const double readTime = secondsOf(reads, 20);
    // A read time of 0 gives a ratio of 0 instead of a division by zero.
    state.counters["ratio"] = readTime > 0 ? clickTime / readTime : 0;
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_ClickRefreshesThePane)->Unit(benchmark::kMillisecond);

} // namespace
