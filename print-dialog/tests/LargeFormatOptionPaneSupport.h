// What the tests of the large-format page-layout and extension-setting panes share: the pane opened from
// the plug-in's own layout over the classic model with the large-format settings these panes bind, the
// captions the panes look up, a dialog run from its opening button, and the alerts shown meanwhile.
#pragma once

#include "ClassicPaneTestSupport.h"

#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2PDEDialogView.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>

#include <functional>
#include <memory>

namespace calderin_test {

// The setting of `code` with its allowed values, current value and, where given, captions of the title and
// of each value ({ value, caption }).
inline void addSetting(platform::Value& data, const char* code, std::vector<std::int64_t> allowed, std::int64_t value,
    const char* title = nullptr, std::initializer_list<std::pair<std::int64_t, const char*>> choices = {})
{
    const std::string key = std::string("NVIJ_") + code;
    auto texts = platform::Value::array();
    for (auto each : allowed)
        texts.append(std::to_string(each));
    data.get("Ranges").set(key, texts);
    data.get("Defaults").set(key, std::to_string(value));
    if (data.get("Settings").isDictionary())
        data.get("Settings").remove(key);
    auto options = data.get("Options").get("0");
    bool listed = false;
    for (const auto& option : options.asArray())
        listed = listed || option.toString() == key;
    if (!listed)
        options.append(key);
    if (!title && choices.size() == 0)
        return;
    auto captions = data.get("Captions").get(key).isDictionary() ? data.get("Captions").get(key)
                                                                  : platform::Value::dictionary();
    if (title)
        captions.set("", platform::Value::array({ title, "" }));
    for (const auto& [choice, text] : choices)
        captions.set(std::to_string(choice), platform::Value::array({ text, "" }));
    data.get("Captions").set(key, captions);
}

// A caption looked up by key ("NVIJUI_Dialog_HDDSetting").
inline void addCaption(platform::Value& data, const char* key, const char* text)
{
    data.get("Captions").set(key, platform::Value::dictionary({ { "", platform::Value::array({ text, "" }) } }));
}

class LargeFormatOptionPaneTest : public ClassicPaneTest {
public:
    // The captions every test of these panes reads.
    static platform::Value withCaptions(platform::Value data);

protected:
    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        platform::ui::Application::shared().setAlertResponder([this](const platform::ui::Alert& alert) {
            alerts.push_back(alert.messageText() + " / " + alert.informativeText());
            alertButtons = alert.buttonTitles();
            return alertAnswer;
        });
    }
    void TearDown() override { platform::RunLoop::main().runUntilIdle(); }

    CDRXV2Control* control(std::int32_t paneID, CDRXV2PDEViewController* controller = nullptr)
    {
        platform::Ref<CDRXV2Control> found;
        auto* owner = controller ? controller : pane->getPDEViewController();
        owner->getControlContainer()->findControl(paneID, found);
        return found.get();
    }
    // The dialog the opening button of the pane ID received; none when it got none.
    CDRXV2PDEDialogView* dialogOf(std::int32_t openerPaneID)
    {
        auto* opener = dynamic_cast<CDRXV2DialogOpenButton*>(control(openerPaneID));
        return opener ? opener->getDialogView() : nullptr;
    }
    platform::ui::Window& dialogWindow(std::int32_t openerPaneID)
    {
        return *dynamic_cast<CDRXV2DialogOpenButton*>(control(openerPaneID))->getDialogWindow();
    }
    // Clicks the opening button and runs `inside` within the dialog's modal run; a run still going then is
    // ended, and the answer tells whether that was needed.
    bool runDialog(const char* openerIdentifier, std::function<void()> inside)
    {
        auto stillOpen = std::make_shared<bool>(false);
        auto running = std::make_shared<bool>(true);
        platform::RunLoop::main().post([inside, stillOpen, running] {
            inside();
            platform::RunLoop::main().post([stillOpen, running] {
                if (!*running)
                    return;
                *stillOpen = true;
                platform::ui::Application::shared().stopModal();
            });
        });
        EXPECT_TRUE(find<platform::ui::Button>(openerIdentifier)->performClick());
        *running = false;
        platform::RunLoop::main().runUntilIdle();
        return *stillOpen;
    }

    std::vector<std::string> alerts;
    std::vector<std::string> alertButtons;
    std::int32_t alertAnswer = 1000;
};

inline platform::Value LargeFormatOptionPaneTest::withCaptions(platform::Value data)
{
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJUI_Dialog_PaperConfiguration", "Paper Configuration" },
             { "NVIJUI_Dialog_HDDSetting", "Hard Disk Settings" }, { "NVIJUI_Dialog_Expansion", "Amount of Extension" },
             { "NVIJUI_RollPaperOption", "Roll Paper Options" }, { "NVIJUI_InkDuty", "Ink Duty" },
             { "NVIJUI_IkDt_Unit", "(min)" }, { "NVIJUI_DrTm_Unit", "(sec)" }, { "NVIJUI_Thck_Unit", "(mm)" },
             { "NVIJUI_PaFd_Unit", "(%)" }, { "NVIJUI_BPDT_Unit", "(sec)" },
             { "NVIJUI_Alert_OverConfigurationRange", "A value is out of range." },
             { "NVIJUI_Alert_ChangeConfiguration", "Enter a value within the range." },
             { "NVIJUI_Alert_OverPrintableSize", "The size is over the printable size." },
             { "NVIJUI_Alert_ChangeOutputSize", "Change the output size." }, { "NVIJUI_OkButton", "OK" },
             { "NVIJUI_SizePerc_Unit", "%" }, { "Centimeters", "cm" }, { "Inches", "in" },
             { "NVIJUI_PS_Alert_DriverIsNotEqual", "The printer's paper differs from the settings." },
             { "NVIJUI_PS_Alert_LoadingPaper", "Load paper." },
             { "NVIJUI_PS_Alert_StackerMounted", "A stacker is mounted." },
             { "NVIJUI_PS_Alert_UnknownMediaType", "The printer's media is unknown." },
             { "NVIJUI_Alert_AMM", "The print system manages the colours." },
             { "NVIJUI_Alert_UnsupportedCustomSize", "The printer cannot print this size." } })
        addCaption(data, key, text);
    return data;
}


} // namespace calderin_test
