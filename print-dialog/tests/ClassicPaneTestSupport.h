// What the tests of the classic option panes share: one pane of the plug-in's own layouts opened over the
// classic model's fixture, its wrappers found by view identifier in the pane's controller and its children;
// a pane view of the real classes whose controller counts the refreshes that writes cause; the page
// layout the sheet-orientation timers follow.
#pragma once

#include "ClassicModelSupport.h"
#include "StatusReplyTestSupport.h"

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Clock.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TextField.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <testing/FreshShared.h>

namespace calderin_test {

// The layout of that name ("ExpandMargin_C208") as the plug-in ships it.
inline std::string pluginLayout(const std::string& name)
{
    return plugInUIResources()[name + ".layout"];
}

// The text with its first `from` replaced by `to`; the test fails when `from` is not there.
inline std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A roll-paper layout of the plug-in with the width's caption field (tag 501) under the width popup, where
// a layout may have one: the shipped ones show the width in the popup's face alone.
inline std::string withRollWidthCaption(const std::string& name)
{
    return replacedOnce(pluginLayout(name), R"(<Button identifier="autoRotate")",
        R"(<TextField identifier="widthText" tag="501" editable="false" frame="140 1 280 17"/><Button identifier="autoRotate")");
}

// The layout with every use of its root view class replaced (the opening and the closing tag).
inline std::string withRootClass(std::string layout, const std::string& from, const std::string& to)
{
    for (auto at = layout.find(from); at != std::string::npos; at = layout.find(from, at + to.size()))
        layout.replace(at, from.size(), to);
    return layout;
}

// Where the layout's view of that class lies, opening tag to closing tag; npos when it has none.
inline std::pair<std::size_t, std::size_t> viewSpan(const std::string& layout, const std::string& viewClass)
{
    const auto begin = layout.find("<" + viewClass);
    const auto close = "</" + viewClass + ">";
    const auto end = begin == std::string::npos ? begin : layout.find(close, begin);
    EXPECT_NE(end, std::string::npos) << viewClass;
    if (end == std::string::npos)
        return { std::string::npos, 0 };
    return { begin, end + close.size() - begin };
}

// The layout's view of that class (a top-level dialog, say), as its text.
inline std::string viewOf(const std::string& layout, const std::string& viewClass)
{
    const auto [at, size] = viewSpan(layout, viewClass);
    return at == std::string::npos ? std::string() : layout.substr(at, size) + "\n";
}

// The layout without its view of that class.
inline std::string withoutView(std::string layout, const std::string& viewClass)
{
    const auto [at, size] = viewSpan(layout, viewClass);
    if (at != std::string::npos)
        layout.erase(at, size);
    return layout;
}

// How many refreshes writes caused (clicks, the timers' and the queued writes) in every counting pane.
inline int& writeRefreshes()
{
    static int count = 0;
    return count;
}

template <class Controller> class CountingController : public Controller {
public:
    OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray) override
    {
        ++writeRefreshes();
        return Controller::onControlClicked(control, dataArray);
    }
};

// A pane view of the real class whose controller is the real one, counting.
template <class View, class Controller> class CountingPaneView : public View {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<CountingController<Controller>>();
        return kDRXNoErr;
    }
};

// The page orientation (1 portrait to 4 reverse landscape) and the pages-per-sheet layout.
inline void setPageLayout(CDRXV2PDEDataManager& settings, std::uint16_t orientation, std::int32_t rows, std::int32_t columns)
{
    ASSERT_EQ(settings.getPMPageFormat()->setOrientation(orientation), 0);
    auto* print = settings.getPMPrintSettings();
    ASSERT_EQ(print->setCFTypeRef("com.apple.print.PrintSettings.PMLayoutNUp", rows * columns > 1, false), 0);
    ASSERT_EQ(print->setCFTypeRef("com.apple.print.PrintSettings.PMLayoutRows", rows, false), 0);
    ASSERT_EQ(print->setCFTypeRef("com.apple.print.PrintSettings.PMLayoutColumns", columns, false), 0);
}

// Lets the driver keep every value of the settings it knew, and allows only the default (`one`) or none.
inline void allowOnlyTheDefaultOrNone(platform::Value& data, std::initializer_list<const char*> keys, bool one)
{
    auto all = data.get("AllRanges").isDictionary() ? data.get("AllRanges") : platform::Value::dictionary();
    for (const char* key : keys) {
        all.set(key, data.get("Ranges").get(key));
        auto allowed = platform::Value::array();
        if (one)
            allowed.append(data.get("Defaults").get(key));
        data.get("Ranges").set(key, allowed);
    }
    data.set("AllRanges", all);
}

// A view's wrapper as a row of a pane's tables: pane ID, wrapper class, setting code ("" for none) and,
// where given, the controller whose container holds it.
struct WrapperRow {
    const char* identifier;
    std::int32_t paneID;
    const char* className;
    const char* code;
    CDRXV2PDEViewController* owner = nullptr;
};

// The classic model with roll sources (11 to 13) and the large-format status model, whose values the driver
// applies ("NVIJ_PrStAppl" 1), so that the classic panes' controls read it.
inline platform::Value rollModel()
{
    auto data = classicModelData();
    data.get("Ranges").set("NVIJ_PSrc", platform::Value::array({ "1", "3", "7", "11", "12", "13" }));
    data.get("MachineAttributes").set("NVIJUIType", "FY17LFPUI");
    data.get("Defaults").set("NVIJ_PrStAppl", "1");
    return data;
}

// The large-format printer-status model over the plain reply, so a test can post the fields it needs;
// installed as the settings models' choice for the life of the test.
class ScriptedPaperSettingStatus : public CDRXV2LFPPaperSettingInfoPrinterStatusDataManager {
public:
    static void install()
    {
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedPaperSettingStatus>(); };
    }
    std::int32_t sendGetPritnerStatusMessage() override
    {
        return CDRXV2PrinterStatusDataManager::sendGetPritnerStatusMessage();
    }

protected:
    platform::Ref<CDRXV2PrinterStatusReply> makeStatusReply() override
    {
        return platform::makeRef<CDRXV2PrinterStatusReply>();
    }
};

// A roll 36 inches wide on the printer's roll path.
inline const std::string rollOf36Inches = status_test::field(0x06, "0300") + status_test::field(0x2C, "a032");

// The pane system's printer behind a queue the test scripts, posting its replies on the virtual clock.
class ScriptedPrinter {
public:
    ~ScriptedPrinter() { calderin_test::CallLog::shared().statusModels = nullptr; }
    void bind(PaneSystem& system)
    {
        m_system = &system;
        ASSERT_NE(status(), nullptr);
        ASSERT_EQ(status()->getPrinterStatusReply()->onInitialize(queue), 0);
    }
    CDRXV2PrinterStatusDataManager* status() const
    {
        return m_system ? m_system->get()->getPDEDataManager()->getPrinterStatusDataManager() : nullptr;
    }
    // One status poll whose reply carries the fields.
    void deliver(const std::string& fields)
    {
        using namespace std::chrono_literals;
        clock->advance(1s);
        ASSERT_EQ(status()->sendReplyPritnerStatusMessage(), 0);
        queue->reasons = status_test::replyEntries(
            CDRXV2PrinterStatusReply::formatDateStamp(platform::Date::now()), status_test::replyHex(fields));
        ASSERT_EQ(status()->sendGetPritnerStatusMessage(), 1);
    }

    platform::ScopedVirtualClock clock;
    platform::Ref<status_test::ScriptedQueue> queue = platform::makeRef<status_test::ScriptedQueue>();

private:
    PaneSystem* m_system = nullptr;
};

class ClassicPaneTest : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override { platform::testing::FreshShared<platform::ui::Application>::renew(); }

    // The pane of the identifier ("NVIJ_Pane_ExpandMargin") with the nib of `name` over `data`; `layout`
    // stands in for the shipped layout of that name. The pane is shown once.
    void openPane(const std::string& identifier, const std::string& name, platform::Value data,
        std::optional<std::string> layout = std::nullopt)
    {
        auto resources = plugInUIResources();
        if (layout)
            resources[name + ".layout"] = *layout;
        sandbox.writePlugInBundle(resources);
        data.get("MachineAttributes")
            .set("NVIJPaneInfo", platform::Value::array({ paneEntry(identifier, "Pane", name + ".nib") }));
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->getPDEViewController(), nullptr);
        pane->onWillShow();
    }

    // The wrapper of the view in the pane's controller or any of its children; none when unwrapped.
    CDRXV2Control* wrapperOf(const char* identifier, CDRXV2PDEViewController** owner = nullptr)
    {
        auto* target = pane->findView<platform::ui::View>(identifier);
        EXPECT_NE(target, nullptr) << identifier;
        return target ? wrapperIn(pane->getPDEViewController(), target, owner) : nullptr;
    }
    template <class View> View* find(const char* identifier)
    {
        auto* view = pane->findView<View>(identifier);
        EXPECT_NE(view, nullptr) << identifier;
        return view;
    }
    void expectWrappers(std::initializer_list<WrapperRow> rows)
    {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.identifier);
            CDRXV2PDEViewController* owner = nullptr;
            auto* control = wrapperOf(row.identifier, &owner);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->getPaneID(), row.paneID);
            EXPECT_EQ(control->getControlClassName(), row.className);
            EXPECT_EQ(control->getDataID(), UDRXV2DataTranslation::getDataIDFromString(row.code));
            if (row.owner) {
                EXPECT_EQ(owner, row.owner);
            }
        }
    }
    // Each view is shown, and shown disabled.
    void expectShownAndDisabled(std::initializer_list<const char*> identifiers)
    {
        for (const char* identifier : identifiers) {
            SCOPED_TRACE(identifier);
            auto* view = find<platform::ui::Control>(identifier);
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->isHidden());
            EXPECT_FALSE(view->isEnabled());
        }
    }
    void set(const char* code, std::int64_t value)
    {
        ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(
                      UDRXV2DataTranslation::getDataIDFromString(code), value),
            0)
            << code;
    }
    // Allowed values of a setting in the driver data manager from now on.
    void allow(const char* code, std::vector<std::int64_t> values)
    {
        auto texts = platform::Value::array();
        for (auto value : values)
            texts.append(std::to_string(value));
        modelDataOf(system->get()->getPDEDataManager()).get("Ranges").set(std::string("NVIJ_") + code, texts);
    }
    void refresh() { ASSERT_EQ(pane->updateControlsData(kDRXUpdateReasonShowAgain), 0); }
    bool ticked(const char* identifier)
    {
        return find<platform::ui::Button>(identifier)->state() == platform::ui::ControlState::On;
    }
    std::string selectedTab(const char* identifier)
    {
        auto* item = find<platform::ui::TabView>(identifier)->selectedItem();
        return item ? item->identifier() : std::string();
    }
    // Writes to the driver data manager (one setting each) since its record was last cleared.
    static std::size_t writes()
    {
        const auto codes = standInMessages();
        return std::count_if(
            codes.begin(), codes.end(), [](std::uint32_t code) { return code == 3400 || code == 3401; });
    }

private:
    static CDRXV2Control* wrapperIn(
        CDRXV2PDEViewController* controller, platform::ui::View* view, CDRXV2PDEViewController** owner)
    {
        if (!controller)
            return nullptr;
        platform::Ref<CDRXV2Control> found;
        if (controller->getControlContainer() && controller->getControlContainer()->findControlByView(view, found)) {
            if (owner)
                *owner = controller;
            return found.get();
        }
        for (const auto& child : controller->getChildPDEViewControllers())
            if (auto* control = wrapperIn(child.get(), view, owner))
                return control;
        return nullptr;
    }
};

} // namespace calderin_test
