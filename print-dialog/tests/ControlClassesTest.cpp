// Every wrapper class that a pane's or dialog's tag table or class rule names for a view of its layout is
// one the plug-in registered. A layout that names an unknown view class fails to load, but a wrapper name
// nobody registered is not refused where it is used (the view gets the plain wrapper), so a misspelt name
// would pass every other test; a new pane is checked by adding its row.
#include "OfficePrinterDialogs.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <optional>
#include <set>
#include <utility>

using namespace calderin_test;

namespace {

struct PaneRow {
    const char* fixture;
    const char* pane;
    // Buttons that open a dialog of the pane, whose own tables are checked while it is open.
    std::vector<const char*> dialogs = {};
    // A matrix cell a person clicks before the dialogs are opened: the matrix and the cell's column.
    std::optional<std::pair<const char*, std::size_t>> choice = {};
};

const PaneRow rows[] = {
    { "classic-model.plist", "Print Settings" },
    { "classic-model.plist", "Colour" },
    { "classic-model.plist", "Output Tray" },
    { "classic-model.plist", "Two-sided Printing" },
    { "fy07-model.plist", "Print Settings" },
    { "small-print-model.plist", "Print Settings" },
    { "small-print-model.plist", "Colour" },
    { "large-format-model.plist", "Print Settings", { "purposeDetails" } },
    { "large-format-model.plist", "Print Settings", { "colorOptions" }, std::pair { "mode", std::size_t(1) } },
    { "large-format-model.plist", "Page Layout", { "expansionOpen" } },
    { "large-format-model.plist", "Additional Settings", { "multiInkOpen", "expansionOpen" } },
    { "large-format-hdd-model.plist", "Additional Settings", { "hardDiskOpen" } },
    { "classic-roll-model.plist", "Page Layout" },
    { "classic-roll-model.plist", "Roll Paper" },
    { "classic-roll-model.plist", "Expansion" },
    { "classic-roll-model.plist", "Paper Configuration" },
    { "classic-roll-model.plist", "Extensions" },
};

// Every view below `view`, the views of every tab item too.
void collectViews(platform::ui::View& view, std::vector<platform::ui::View*>& out)
{
    out.push_back(&view);
    if (auto* tabs = dynamic_cast<platform::ui::TabView*>(&view)) {
        for (const auto& item : tabs->items())
            if (item->view())
                collectViews(*item->view(), out);
        return;
    }
    for (const auto& child : view.subviews())
        collectViews(*child, out);
}

// The wrapper classes the controller's tag table and class rule name for each view of its pane view,
// and those of its child controllers; every name once.
void collectNamedClasses(CDRXV2PDEViewController& controller, std::set<std::string>& out)
{
    auto* container = controller.getControlContainer();
    if (auto* pane = controller.getPDEView(); pane && container) {
        std::vector<platform::ui::View*> views;
        collectViews(*pane, views);
        for (auto* view : views) {
            SNSControlCreationData record;
            if (container->setupControlCreationData(view, nullptr, record) != 0)
                continue;
            if (controller.getControlCreationData(view, record) == 0 && !record.mControlClassNameP.empty())
                out.insert(record.mControlClassNameP);
            controller.resetControlCreationData(record);
            if (controller.getControlCreationDataByClass(view, record) == 0 && !record.mControlClassNameP.empty())
                out.insert(record.mControlClassNameP);
        }
    }
    for (const auto& child : controller.getChildPDEViewControllers())
        collectNamedClasses(*child, out);
}

void collectNamedClasses(platform::ui::Window& window, std::set<std::string>& out)
{
    auto* root = dynamic_cast<CDRXV2PDESuperView*>(window.contentView().get());
    ASSERT_TRUE(root && root->getPDEViewController()) << "the window shows no pane view";
    collectNamedClasses(*root->getPDEViewController(), out);
}

std::vector<std::string> unregistered(const std::set<std::string>& names)
{
    std::vector<std::string> missing;
    for (const auto& name : names)
        if (!CDRXV2Control::isRegisteredControlClass(name))
            missing.push_back(name);
    return missing;
}

TEST(ControlClasses, EveryWrapperClassAPaneOrDialogNamesIsRegistered)
{
    OfficePrinterDialogs dialogs;
    ASSERT_TRUE(dialogs.isReady());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " " + row.pane);
        auto opened = dialogs.openShowing(row.fixture, row.pane);
        ASSERT_TRUE(opened);
        auto& host = *opened;
        std::set<std::string> names;
        collectNamedClasses(host.window(), names);
        EXPECT_GT(names.size(), 1u) << "the pane's tables named no wrapper";
        EXPECT_EQ(unregistered(names), std::vector<std::string> {});
        if (row.choice) {
            auto* matrix = host.window().findView<platform::ui::Matrix>(row.choice->first);
            ASSERT_TRUE(matrix && matrix->clickCellAt(0, row.choice->second)) << row.choice->first;
            platform::RunLoop::main().runUntilIdle();
        }

        for (const char* opener : row.dialogs) {
            SCOPED_TRACE(opener);
            std::set<std::string> dialogNames;
            bool seen = lookAtModalDialog(
                [&] {
                    auto clicked = platform::ui::UserEvents::click(host.window(), opener);
                    ASSERT_TRUE(clicked) << clicked.error().describe();
                },
                [&](platform::ui::Window& dialog) { collectNamedClasses(dialog, dialogNames); });
            ASSERT_TRUE(seen) << "no dialog opened";
            EXPECT_EQ(unregistered(dialogNames), std::vector<std::string> {});
        }
    }
}

} // namespace
