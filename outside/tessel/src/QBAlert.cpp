#include <tessel/QBAlert.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>

long QBAlert::alertWithMessageText(const std::string& message, const std::string& informativeText,
    const std::string& defaultButton, const std::string& alternateButton, const std::function<void(long response)>& response)
{
    platform::ui::Alert alert;
    alert.setMessageText(message);
    alert.setInformativeText(informativeText);
    alert.addButton(defaultButton);
    if (!alternateButton.empty())
        alert.addButton(alternateButton);
    int code = alert.runModal();
    long answer = code == platform::ui::ModalResponse::FirstButton ? defaultButtonResponse : alternateButtonResponse;
    if (response)
        response(answer);
    return answer;
}
