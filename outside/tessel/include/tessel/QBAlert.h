// The modal alert the assistant asks its yes/no and OK questions with.
#pragma once

#include <functional>
#include <string>

class QBAlert {
public:
    // Answers the callers compare against.
    static constexpr long defaultButtonResponse = 1;
    static constexpr long alternateButtonResponse = 0;

    // Shows a modal alert with the default button and, when its title is not empty, the alternate
    // button, and waits for the answer: 1 for the default button, 0 for the alternate one. `response`,
    // when given, hears the same answer before the call returns.
    static long alertWithMessageText(const std::string& message, const std::string& informativeText,
        const std::string& defaultButton, const std::string& alternateButton,
        const std::function<void(long response)>& response = {});
};
