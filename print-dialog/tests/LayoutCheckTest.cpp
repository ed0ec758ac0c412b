// Every shipped layout under every model fixture, in every fold and switch state and with each of its
// dialogs open, checked as a person sees it (platform/ui/ShownLayoutCheck.h): inside its window, no
// shown view over a sibling, every text a caption and not a key, a label for every popup and field, a
// picture in every image view, and every view that draws itself drawn. The panes are opened by the
// print-panel host over a queue of a private scheduler, as the print dialog opens them; a new layout is
// checked by adding its row.
#include "OfficePrinterDialogs.h"
#include "PaneLayoutRules.h"

#include <testing/PrivateCupsServer.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/ShownLayoutCheck.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

using namespace calderin_test;

namespace {

struct LayoutRow {
    // A model fixture of the driver data manager stand-in.
    const char* fixture;
    // The pane's title in the dialog.
    const char* pane;
    // Check boxes that fold or unfold an area: every combination of them is checked.
    std::vector<const char*> folds = {};
    // Segmented controls a person switches: each of their segments is checked.
    std::vector<const char*> switches = {};
    // Buttons that open a dialog: each dialog is checked while it is open.
    std::vector<const char*> dialogs = {};
    // The operating-system version the plug-in reads, where it changes what shows.
    const char* osVersion = nullptr;
    // The paper source a person chooses on Print Settings before turning to the pane, by its caption.
    const char* paperSource = nullptr;
};

const LayoutRow rows[] = {
    { "classic-model.plist", "Print Settings", { "advanced" } },
    { "classic-model.plist", "Colour", { "disclosure" }, { "matching" } },
    { "classic-model.plist", "Output Tray", { "disclosure" } },
    { "classic-model.plist", "Two-sided Printing", { "doubleSided", "faceDown", "doubleSidedAdvanced" } },
    { "fy07-model.plist", "Print Settings", { "preview" }, { "switch" } },
    { "small-print-model.plist", "Print Settings" },
    { "small-print-model.plist", "Print Settings", {}, {}, {}, nullptr, "Cassette" },
    { "small-print-model.plist", "Colour", { "disclosure" }, { "matching" } },
    { "large-format-model.plist", "Print Settings", { "preview", "simpleMode" }, { "mode" }, { "colorOptions", "purposeDetails" } },
    // Before 10.6 the colour settings show the colour-space box.
    { "large-format-model.plist", "Print Settings", {}, { "mode" }, { "colorOptions", "purposeDetails" }, "10.5.8" },
    { "large-format-monochrome-model.plist", "Print Settings", {}, { "mode" } },
    { "large-format-model.plist", "Page Layout", { "enlarge", "borderless" }, {}, { "expansionOpen" } },
    { "large-format-model.plist", "Additional Settings", {}, {}, { "multiInkOpen", "expansionOpen" } },
    { "large-format-hdd-model.plist", "Additional Settings", {}, {}, { "hardDiskOpen" } },
    { "classic-roll-model.plist", "Page Layout" },
    { "classic-roll-model.plist", "Roll Paper" },
    // Each kind of roll has its own tab in the roll-paper area.
    { "classic-roll-model.plist", "Roll Paper", {}, {}, {}, nullptr, "Roll Paper" },
    { "classic-roll-model.plist", "Roll Paper", {}, {}, {}, nullptr, "Roll Paper (Manual)" },
    { "classic-roll-model.plist", "Roll Paper", {}, {}, {}, nullptr, "Roll Paper (Banner)" },
    { "classic-roll-model.plist", "Page Layout", {}, {}, {}, nullptr, "Roll Paper" },
    { "classic-roll-model.plist", "Print Settings", { "advanced" }, {}, {}, nullptr, "Roll Paper (Banner)" },
    { "classic-roll-model.plist", "Expansion" },
    { "classic-roll-model.plist", "Paper Configuration", { "margin" } },
    { "classic-roll-model.plist", "Extensions" },
    // Every alert on: each shares its rows with other controls or changes its pane's height.
    { "classic-alerts-model.plist", "Print Settings" },
    { "classic-alerts-model.plist", "Print Settings", {}, {}, {}, nullptr, "Cassette" },
    { "classic-alerts-model.plist", "Two-sided Printing", { "doubleSided", "faceDown", "doubleSidedAdvanced" } },
    { "classic-alerts-model.plist", "Roll Paper", {}, {}, {}, nullptr, "Roll Paper" },
    { "classic-alerts-model.plist", "Roll Paper", {}, {}, {}, nullptr, "Roll Paper (Banner)" },
    { "classic-alerts-model.plist", "Extensions" },
};

// The wrapper of a view in the controller or one of its children; none when the view has none.
CDRXV2Control* wrapperOf(CDRXV2PDEViewController* controller, platform::ui::View* view)
{
    if (!controller)
        return nullptr;
    platform::Ref<CDRXV2Control> found;
    if (controller->getControlContainer() && controller->getControlContainer()->findControlByView(view, found))
        return found.get();
    for (const auto& child : controller->getChildPDEViewControllers())
        if (auto* control = wrapperOf(child.get(), view))
            return control;
    return nullptr;
}

// Every picture that the setting of a shown image view names for its value is among the plug-in's
// pictures.
void findNamedPictures(platform::ui::View& view, CDRXV2PDEViewController* controller, std::vector<std::string>& out)
{
    if (view.isHidden())
        return;
    if (dynamic_cast<platform::ui::ImageView*>(&view)) {
        auto* wrapper = dynamic_cast<CDRXV2ImageView*>(wrapperOf(controller, &view));
        std::string name, path;
        // Only a caption that names a picture file: other captions of the same setting are texts.
        auto isPicture = [](const std::string& file) { return file.ends_with(".png") || file.ends_with(".jpg") || file.ends_with(".tiff"); };
        if (wrapper && wrapper->getImageFileName(name) == 0 && isPicture(name) && wrapper->getUIPluginFile(name, path) != 0)
            out.push_back("#" + view.identifier() + " names the picture \"" + name + "\", which is not there");
        return;
    }
    if (auto* tabs = dynamic_cast<platform::ui::TabView*>(&view)) {
        if (auto* item = tabs->selectedItem(); item && item->view())
            findNamedPictures(*item->view(), controller, out);
        return;
    }
    for (const auto& child : view.subviews())
        findNamedPictures(*child, controller, out);
}

void addProblems(platform::ui::Window& window, const std::string& state, std::vector<std::string>& out)
{
    for (const auto& problem : platform::ui::shownLayoutProblems(window, paneLayoutRules()))
        out.push_back(state + ": " + problem);
    auto* root = dynamic_cast<CDRXV2PDESuperView*>(window.contentView().get());
    std::vector<std::string> pictures;
    if (root)
        findNamedPictures(*root, root->getPDEViewController(), pictures);
    for (const auto& problem : pictures)
        out.push_back(state + ": " + problem);
}

std::string describeFolds(const std::vector<const char*>& folds, unsigned mask)
{
    std::string out;
    for (std::size_t i = 0; i < folds.size(); ++i)
        out += std::string(out.empty() ? "" : ", ") + folds[i] + (mask & (1u << i) ? " on" : " off");
    return out.empty() ? "as opened" : out;
}

enum class Reached { Yes, Unreachable, Failed };

// Brings each fold to its state of the mask, as a person's clicks do. A fold a person cannot reach in
// that state (hidden or disabled by another) makes the state one nobody sees.
Reached setFolds(platform::ui::Window& window, const std::vector<const char*>& folds, unsigned mask, std::string& why)
{
    for (std::size_t i = 0; i < folds.size(); ++i) {
        auto* box = window.findView<platform::ui::Button>(folds[i]);
        if (!box) {
            why = std::string("no check box \"") + folds[i] + "\"";
            return Reached::Failed;
        }
        bool wanted = mask & (1u << i);
        if ((box->state() == platform::ui::ControlState::On) == wanted)
            continue;
        if (auto clicked = platform::ui::UserEvents::click(window, folds[i]); !clicked) {
            auto code = clicked.error().code();
            if (code == platform::ui::UserEvents::NotShown || code == platform::ui::UserEvents::Disabled)
                return Reached::Unreachable;
            why = std::string(folds[i]) + ": " + clicked.error().describe();
            return Reached::Failed;
        }
    }
    return Reached::Yes;
}

// How many times each opener's dialog was checked.
std::map<std::string, int> openedDialogs;

// The dialog the button opens, checked in its modal session, which then ends.
void checkDialog(platform::ui::Window& window, const char* opener, const std::string& state, std::vector<std::string>& out)
{
    bool seen = lookAtModalDialog(
        [&] {
            if (auto clicked = platform::ui::UserEvents::click(window, opener); !clicked)
                out.push_back(state + ": " + opener + " cannot be clicked: " + clicked.error().describe());
        },
        [&](platform::ui::Window& dialog) {
            ++openedDialogs[opener];
            addProblems(dialog, state + ", " + opener + "'s dialog", out);
        });
    if (!seen)
        out.push_back(state + ": " + opener + " opened no dialog");
}

// A switch a person uses: a segmented control's segments or a matrix's cells.
std::size_t switchChoices(platform::ui::Window& window, const char* name)
{
    if (auto* segments = window.findView<platform::ui::SegmentedControl>(name))
        return segments->segmentCount();
    if (auto* matrix = window.findView<platform::ui::Matrix>(name))
        return matrix->cells().size();
    return 0;
}

platform::Expected<void> chooseSwitch(platform::ui::Window& window, const char* name, std::size_t choice)
{
    if (auto* matrix = window.findView<platform::ui::Matrix>(name)) {
        auto reachable = platform::ui::UserEvents::reachableView(window, name);
        if (!reachable)
            return reachable.error();
        if (!matrix->clickCellAt(choice / matrix->numberOfColumns(), choice % matrix->numberOfColumns()))
            return platform::Error("layout.check", 1, "the cell takes no click");
        return {};
    }
    return platform::ui::UserEvents::select(window, name, choice);
}

TEST(LayoutCheck, EveryLayoutUnderEveryModelInEveryStateIsLaidOutForAPerson)
{
    OfficePrinterDialogs dialogs;
    ASSERT_TRUE(dialogs.isReady());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " " + row.pane + (row.osVersion ? std::string(" on ") + row.osVersion : "")
            + (row.paperSource ? std::string(" from ") + row.paperSource : ""));
        std::optional<ScopedOSVersion> version;
        if (row.osVersion)
            version.emplace(row.osVersion);
        auto opened = dialogs.openShowing(row.fixture, row.paperSource ? "Print Settings" : row.pane);
        ASSERT_TRUE(opened);
        auto& host = *opened;
        auto& window = host.window();
        if (row.paperSource) {
            auto chosen = chooseItemTitled(window, "paperSource", row.paperSource);
            ASSERT_TRUE(chosen) << chosen.error().describe();
            ASSERT_TRUE(host.show(row.pane));
        }
        std::vector<std::string> problems;
        std::size_t checked = 0;
        for (unsigned mask = 0; mask < (1u << row.folds.size()); ++mask) {
            std::string state = std::string(row.pane) + " (" + describeFolds(row.folds, mask) + ")";
            std::string why;
            auto reached = setFolds(window, row.folds, mask, why);
            if (reached == Reached::Failed)
                problems.push_back(state + ": " + why);
            if (reached != Reached::Yes)
                continue;
            // The state as the folds leave it, then each choice of each switch; the dialogs are opened
            // wherever their buttons are shown.
            auto checkState = [&](const std::string& shownState) {
                addProblems(window, shownState, problems);
                ++checked;
                for (const char* opener : row.dialogs)
                    if (platform::ui::UserEvents::reachableView(window, opener))
                        checkDialog(window, opener, shownState, problems);
            };
            checkState(state);
            for (const char* name : row.switches) {
                auto choices = switchChoices(window, name);
                if (choices == 0)
                    problems.push_back(state + ": no switch \"" + name + "\"");
                for (std::size_t choice = 0; choice < choices; ++choice) {
                    if (auto chosen = chooseSwitch(window, name, choice); !chosen) {
                        problems.push_back(state + ": choice " + std::to_string(choice) + " of " + name + ": " + chosen.error().describe());
                        continue;
                    }
                    checkState(state + ", " + name + " " + std::to_string(choice));
                }
            }
        }
        for (const char* opener : row.dialogs)
            if (std::none_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(opener) != std::string::npos; })
                && openedDialogs[opener] == 0)
                problems.push_back(std::string(opener) + " was never shown, so its dialog was not checked");
        std::string all;
        for (const auto& problem : problems)
            all += "\n  " + problem;
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << all;
        EXPECT_GT(checked, 0u) << "no state of the pane was checked";
    }
}

} // namespace
