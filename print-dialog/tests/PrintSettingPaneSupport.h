// The print-setting pane in one of the plug-in's own layouts (or a changed copy of one) over the classic
// model's fixture, with its controller at hand.
#pragma once

#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2PrintSettingPDEViewController.h>

namespace calderin_test {

inline std::string classicLayout()
{
    return pluginLayout("PrintSetting_C208");
}

class PrintSettingPane : public ClassicPaneTest {
protected:
    // The print-setting pane with the nib `nibName`; the controller is the classic one or a subclass of it.
    void openLayout(platform::Value data, const std::string& nibName, std::optional<std::string> layout = {})
    {
        openPane("NVIJ_Pane_PrintSetting", nibName, std::move(data), std::move(layout));
        controller = pane ? dynamic_cast<CDRXV2PrintSettingPDEViewController*>(pane->getPDEViewController()) : nullptr;
    }
    void openClassic(platform::Value data = classicModelData(), std::string layout = classicLayout())
    {
        openLayout(std::move(data), "PrintSetting_C208", std::move(layout));
        ASSERT_NE(controller, nullptr);
    }

    CDRXV2PrintSettingPDEViewController* controller = nullptr;
};

} // namespace calderin_test
