#include <torvane/ZULArgumentsManager.h>

#include <mutex>

namespace {

std::mutex argumentsMutex;
std::vector<std::string> processArguments;
std::shared_ptr<ZULArgumentsManager> sharedArguments;

} // namespace

ZULArgumentsManager::ZULArgumentsManager(const std::vector<std::string>& arguments)
{
    auto keyOnly = keyOnlyArgumentsKeys();
    auto valueKeys = keyValuePairArgumentsKeys();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        if (keyOnly.contains(argument)) {
            m_arguments[argument] = "YES";
            continue;
        }
        bool takesValue = valueKeys.contains(argument) || (!argument.empty() && argument[0] == '-');
        if (!takesValue || i + 1 >= arguments.size())
            continue;
        m_arguments[argument] = arguments[i + 1];
        ++i;
    }
}

std::shared_ptr<ZULArgumentsManager> ZULArgumentsManager::sharedManager()
{
    std::lock_guard lock(argumentsMutex);
    if (!sharedArguments)
        sharedArguments = std::make_shared<ZULArgumentsManager>(processArguments);
    return sharedArguments;
}

void ZULArgumentsManager::setProcessArguments(std::vector<std::string> arguments)
{
    std::lock_guard lock(argumentsMutex);
    processArguments = std::move(arguments);
    sharedArguments.reset();
}

std::optional<std::string> ZULArgumentsManager::getArgumentsValueWithKey(std::string_view key) const
{
    auto found = m_arguments.find(key);
    if (found == m_arguments.end())
        return std::nullopt;
    return found->second;
}

bool ZULArgumentsManager::isContainsArgumentsKey(std::string_view key) const
{
    return m_arguments.find(key) != m_arguments.end();
}
