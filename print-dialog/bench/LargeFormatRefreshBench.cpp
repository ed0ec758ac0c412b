// The large-format panes built from their layouts over the large-format model, with the status reply of
// the simulated large-format printer (its roll 6 mm off the settings) on the virtual clock:
// - a full refresh of the print-setting pane (every wrapper reads its value and allowed values, the status
//   controls read the model's media table "LFP.cmd") against the plain bound of that work, as many value
//   and range reads of the driver data manager as the pane has wrappers plus one parse of the table;
// - a keystroke in the page-layout pane's percentage field against that full refresh: the field takes the
//   text and writes nothing until editing ends.
// The "ratio" counter is the measured work's time over its baseline's; "wrappers" counts the pane's
// wrappers, "messages" the driver data manager messages of one measured step.
#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>

#include <platform/core/Json.h>
#include <platform/core/PropertyList.h>
#include <platform/ui/TextField.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <testing/FreshShared.h>

using namespace calderin_test;

namespace {

double secondsOf(const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string hexOfBytes(const platform::Value& list, bool wide)
{
    std::string hex;
    char text[8];
    for (const auto& item : list.asArray()) {
        const auto number = static_cast<unsigned>(item.toInteger(0));
        std::snprintf(text, sizeof text, wide ? "%02x%02x" : "%02x", number & 0xFF, (number >> 8) & 0xFF);
        hex += text;
    }
    return hex;
}

// The status fields of the simulated large-format printer's fixture, as its replies carry them.
std::string largeFormatPrinterFields()
{
    auto fixture = platform::Json::readFile(LARGE_FORMAT_PRINTER_FIXTURE);
    if (!fixture)
        return {};
    const auto paper = fixture->get("status").get("paper");
    std::string setting;
    for (char c : paper.get("paperSetting").toString())
        if (c != ' ')
            setting.push_back(c);
    return status_test::field(0x06, hexOfBytes(paper.get("paperPath"), false))
        + status_test::field(0x2C, hexOfBytes(paper.get("rollWidth"), true))
        + status_test::field(0x2D, hexOfBytes(paper.get("media"), false)) + status_test::field(0x3F, setting);
}

// The three large-format panes over the model's fixture with the choices given, the printer's reply
// delivered and the panes shown.
struct LargeFormatPanes : OpenPane {
    explicit LargeFormatPanes(std::initializer_list<std::pair<const char*, const char*>> choices = {})
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        sandbox.writePlugInBundle(plugInUIResources());
        const auto table
            = sandbox.host(std::string(driverBasePath) + "/CmdData/LX3600Cmd.bundle/Contents/Resources/LFP.cmd");
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(LARGE_FORMAT_MEDIA_TABLE, table, std::filesystem::copy_options::overwrite_existing);
        auto data = platform::PropertyList::readFile(LARGE_FORMAT_MODEL_FIXTURE);
        if (!data)
            return;
        for (const auto& [key, choice] : choices)
            data->get("Defaults").set(key, choice);
        open(*data);
        if (!pane || !system->panel(1))
            return;
        printer.bind(*system);
        printer.deliver(largeFormatPrinterFields());
        pane->onWillShow();
        layout = dynamic_cast<CDRXV2PDEView*>(system->panel(1)->panelView().get());
        if (layout)
            layout->onWillShow();
    }
    CDRXV2ControlContainer* container() const { return pane->getPDEViewController()->getControlContainer(); }

    ScriptedPrinter printer;
    CDRXV2PDEView* layout = nullptr;
};

std::size_t messageCount()
{
    return NVIJDMStandIn_Messages(nullptr, 0);
}

void BM_FullRefreshOfTheLargeFormatPrintSettingPane(benchmark::State& state)
{
    LargeFormatPanes panes;
    if (!panes.pane || !panes.pane->getPDEViewController()) {
        state.SkipWithError("the large-format print-setting pane did not open");
        return;
    }
    auto* settings = panes.system->get()->getPDEDataManager();
    auto* status = settings->getPrinterStatusDataManager();
    if (!status || status->getStatusReplyRollPaperWidthDot() != 8554 || !status->isWarningByMismatchRollPaperWidth()) {
        state.SkipWithError("the printer's roll did not reach the pane");
        return;
    }
    const auto wrappers = panes.container()->gerControlPaneIDs();
    const auto refresh = [&] { benchmark::DoNotOptimize(panes.pane->updateControlsData(kDRXUpdateReasonShowAgain)); };
    const auto reads = [&] {
        for (const auto& wrapper : wrappers) {
            std::int64_t value = 0;
            platform::Ref<CDRXV2DataRange> range;
            settings->getDataByDataID(wrapper->getDataID(), value);
            settings->getDataRangeByDataID(wrapper->getDataID(), range);
        }
        benchmark::DoNotOptimize(platform::PropertyList::readFile(LARGE_FORMAT_MEDIA_TABLE));
    };
    const auto before = messageCount();
    refresh();
    const auto messages = messageCount() - before;
    for (auto _ : state)
        refresh();
    const double refreshTime = secondsOf(refresh, 20);
    const double readTime = secondsOf(reads, 20);
    state.counters["ratio"] = readTime > 0 ? refreshTime / readTime : 0;
    state.counters["wrappers"] = static_cast<double>(wrappers.size());
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_FullRefreshOfTheLargeFormatPrintSettingPane)->Unit(benchmark::kMillisecond);

void BM_SizeFieldKeystroke(benchmark::State& state)
{
    // Enlargement to a size given as a percentage, so that the percentage field takes typing.
    LargeFormatPanes panes({ { "NVIJ_ExpaPage", "1" }, { "NVIJ_ExpaPurp", "1" }, { "NVIJ_ESizeTyp", "2" } });
    platform::Ref<CDRXV2Control> field;
    // The page-layout pane's percentage field (pane ID 107).
    if (panes.layout && panes.layout->getPDEViewController())
        panes.layout->getPDEViewController()->getControlContainer()->findControlWithKindOfClass(
            107, "CDRXV2SizePercentageEditTextField", field);
    auto* text = field ? dynamic_cast<platform::ui::TextField*>(field->getNibControl()) : nullptr;
    if (!panes.pane || !text) {
        state.SkipWithError("the page-layout pane has no size field");
        return;
    }
    // Digits typed one at a time and taken back, as a user does: the field's text after each key.
    static constexpr const char* texts[] = { "1", "12", "125", "12" };
    std::size_t typed = 0;
    bool refused = false;
    const auto keystroke = [&] { refused |= !text->replaceText(texts[typed++ % std::size(texts)]); };
    const auto refresh = [&] { benchmark::DoNotOptimize(panes.pane->updateControlsData(kDRXUpdateReasonShowAgain)); };
    const auto before = messageCount();
    keystroke();
    const auto messages = messageCount() - before;
    if (refused) {
        state.SkipWithError("the size field takes no typing");
        return;
    }
    for (auto _ : state)
        keystroke();
    const double keystrokeTime = secondsOf(keystroke, 200) / 200;
    if (refused) {
        state.SkipWithError("the size field refused a keystroke");
        return;
    }
    const double refreshTime = secondsOf(refresh, 20) / 20;
    state.counters["ratio"] = refreshTime > 0 ? keystrokeTime / refreshTime : 0;
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_SizeFieldKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
