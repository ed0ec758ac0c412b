// The data-collection agent's answer and the survey's results, from any bytes: the bytes before the first
// NUL are the agent's "IsAlreadyAnswered" text, the whole input (as JSON) the survey plug-in's answers.
#include <pagesinstall/ZULTQoggerManager.h>

#include <platform/core/Json.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto flag = bytes.substr(0, bytes.find('\0'));
    (void)ZULTQoggerManager::alreadyAnsweredOf(platform::Value::dictionary({ { "IsAlreadyAnswered", std::string(flag) } }));
    if (auto answers = platform::Json::parse(bytes))
        (void)ZULTQoggerManager::surveyResultsText(*answers);
    return 0;
}
