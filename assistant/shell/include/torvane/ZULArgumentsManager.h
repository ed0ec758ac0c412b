// The command-line arguments of the assistant as key/value pairs: "-pwd <password>" and the like.
//
// The arguments are scanned from the second one on. A key-only key is stored with "YES". A value key,
// or any argument beginning with "-", takes the next argument as its value and the scan skips it; a
// hyphen argument in last position is dropped. Every other argument is ignored.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ZULArgumentsManager {
public:
    explicit ZULArgumentsManager(const std::vector<std::string>& arguments);

    // Made on first use from the arguments the program handed over (setProcessArguments()).
    static std::shared_ptr<ZULArgumentsManager> sharedManager();
    // The process's arguments, the program's path first; main() gives them before anything asks.
    static void setProcessArguments(std::vector<std::string> arguments);

    std::optional<std::string> getArgumentsValueWithKey(std::string_view key) const;
    bool isContainsArgumentsKey(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& argumentsDictionary() const { return m_arguments; }

    static std::set<std::string> keyValuePairArgumentsKeys() { return { "-pwd" }; }
    static std::set<std::string> keyOnlyArgumentsKeys() { return {}; }

private:
    std::map<std::string, std::string, std::less<>> m_arguments;
};
