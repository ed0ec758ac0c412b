// The classic model as the plug-in's own tests open it: the driver data manager stand-in's classic
// fixture and the plug-in's own layouts and pictures.
#pragma once

#include "CalderinTestSupport.h"

#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>

#include <platform/core/PropertyList.h>
#include <platform/ui/Application.h>
#include <platform/ui/Window.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace calderin_test {

// A model fixture beside the classic one.
inline std::string fixturePath(const char* name) { return (std::filesystem::path(CLASSIC_MODEL_FIXTURE).parent_path() / name).string(); }

// The fixture as the stand-in reads it from its file (with the model it is based on), for the life of
// the guard.
class ScopedFixtureFile {
public:
    explicit ScopedFixtureFile(const char* name)
    {
        NVIJDMStandIn_SetFixture(nullptr);
        ::setenv("NVIJ_DATAMANAGER_FIXTURE", fixturePath(name).c_str(), 1);
    }
    ~ScopedFixtureFile() { ::unsetenv("NVIJ_DATAMANAGER_FIXTURE"); }
};

inline platform::Value classicModelData()
{
    auto data = platform::PropertyList::readFile(CLASSIC_MODEL_FIXTURE);
    EXPECT_TRUE(data.hasValue());
    return data.hasValue() ? *data : platform::Value::dictionary();
}

// Every file of the plug-in's UI resources by name, for DriverSandbox::writePlugInBundle.
inline std::map<std::string, std::string> plugInUIResources()
{
    std::map<std::string, std::string> resources;
    for (const auto& entry : std::filesystem::directory_iterator(CALDERIN_UI_RESOURCES))
        resources.emplace(entry.path().filename().string(), readText(entry.path()));
    return resources;
}

inline platform::Value captionEntry(const char* text)
{
    return platform::Value::array({ text, "" });
}

// The classic model with the display's texts and the captions of the printer's paper sizes.
inline platform::Value classicModelWithStatusTexts()
{
    auto model = classicModelData();
    auto captions = model.get("Captions");
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJUI_Dialog_PrinterStatus", "Printer Status" },
             { "NVIJUI_PS_Alert_General", "The printer's paper could not be read." },
             { "NVIJUI_PrinterStatusButtonGuide", "Shows the paper loaded in the printer." },
             { "NVIJUI_PrinterStatusCustomPaperSize", "Custom" }, { "Millimeters", "mm" }, { "Inches", "in" } })
        captions.set(key, platform::Value::dictionary({ { "", captionEntry(text) } }));
    captions.set(
        "NVIJ_Size", platform::Value::dictionary({ { "0", captionEntry("A4") }, { "1", captionEntry("Letter") } }));
    return model;
}

// The window of the printer status display once the printer's reply has opened it; none before.
inline platform::ui::Window* shownStatusDisplay()
{
    for (const auto& window : platform::ui::Application::shared().windows())
        if (window->isVisible() && dynamic_cast<CDRXV2PrinterStatusDisplayDialogView*>(window->contentView().get()))
            return window.get();
    return nullptr;
}

} // namespace calderin_test
