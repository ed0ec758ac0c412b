// The print-setting pane as the dialog opens it over the classic model's fixture, in one of the plug-in's
// own layouts (or a changed copy of one), with its controller, wrappers and settings at hand.
#pragma once

#include "CalderinTestSupport.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/Application.h>

#include <fstream>
#include <sstream>

namespace calderin_test {

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline platform::Value classicModel()
{
    auto data = platform::PropertyList::readFile(CLASSIC_MODEL_FIXTURE);
    EXPECT_TRUE(data.hasValue());
    return data.hasValue() ? *data : platform::Value::dictionary();
}

// A layout of the plug-in's resources by its nib's name.
inline std::string paneLayout(const std::string& nibName)
{
    return readText(std::filesystem::path(CALDERIN_UI_RESOURCES) / (nibName + ".layout"));
}

inline std::string classicLayout()
{
    return paneLayout("PrintSetting_C208");
}

// What a view of a layout is expected to become.
struct WrapperRow {
    const char* identifier;
    std::int32_t paneID;
    const char* className;
    const char* code;
};

class PrintSettingPane : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override { platform::ui::Application::resetShared(); }

    // The first pane of the model, its nib named `nibName`, shown; the layout is the plug-in's own unless given.
    void openLayout(platform::Value data, const std::string& nibName, std::optional<std::string> layout = {})
    {
        // The plug-in's own pictures and layouts, with the layout under test.
        std::map<std::string, std::string> resources;
        for (const auto& entry : std::filesystem::directory_iterator(CALDERIN_UI_RESOURCES))
            resources.emplace(entry.path().filename().string(), readText(entry.path()));
        if (layout)
            resources[nibName + ".layout"] = std::move(*layout);
        sandbox.writePlugInBundle(resources);
        data.get("MachineAttributes").get("NVIJPaneInfo").at(0).set("NibName", nibName + ".nib");
        open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->onWillShow();
        controller = dynamic_cast<CDRXV2PrintSettingPDEViewController*>(pane->getPDEViewController());
    }
    void openClassic(platform::Value data = classicModel(), std::string layout = classicLayout())
    {
        openLayout(std::move(data), "PrintSetting_C208", std::move(layout));
        ASSERT_NE(controller, nullptr);
    }
    // The wrapper of the view in that container (the print-setting controller's by default).
    CDRXV2Control* wrapperOf(const char* identifier, CDRXV2ControlContainer* container = nullptr)
    {
        platform::Ref<CDRXV2Control> found;
        if (!container && controller)
            container = controller->getControlContainer();
        auto* target = pane->findView<platform::ui::View>(identifier);
        if (!target || !container || !container->findControlByView(target, found))
            return nullptr;
        return found.get();
    }
    // Each view has its wrapper in that container, with the row's pane ID, class and setting.
    void expectWrappers(std::initializer_list<WrapperRow> rows, CDRXV2ControlContainer* container = nullptr)
    {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.identifier);
            auto* control = wrapperOf(row.identifier, container);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->getPaneID(), row.paneID);
            EXPECT_EQ(control->getControlClassName(), row.className);
            EXPECT_EQ(control->getDataID(), UDRXV2DataTranslation::getDataIDFromString(row.code));
        }
    }
    void set(const char* code, std::int64_t value)
    {
        ASSERT_EQ(system->get()->getPDEDataManager()->setDataByDataID(
                      UDRXV2DataTranslation::getDataIDFromString(code), value), 0);
    }

    CDRXV2PrintSettingPDEViewController* controller = nullptr;
};

} // namespace calderin_test
