// The processes behind bus names as a test knows them, for the sender checks of the current sequencer's
// pages (reset with it): the test's own processes stand in for the applications that post.
#pragma once

#include <pagesinstall/ZULSenderCheck.h>

#include <torvane/ZULSequenceManager.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace assistanttest {

struct ScriptedSenderProcesses : ZULSenderProcesses {
    std::function<std::optional<int>(const std::string& sender)> lookup;
    std::optional<int> processOf(const std::string& sender) override { return lookup(sender); }
};

inline void injectSenderProcesses(std::function<std::optional<int>(const std::string& sender)> lookup)
{
    auto processes = std::make_shared<ScriptedSenderProcesses>();
    processes->lookup = std::move(lookup);
    ZULSequenceManager::sharedManager()->services().set<ZULSenderProcesses>(processes);
}

} // namespace assistanttest
