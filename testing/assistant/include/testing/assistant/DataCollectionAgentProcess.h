// Test helper: a stand-in of the data-collection agent's process, an executable inside the agent's
// application under the current system root that only waits, so that a bus name resolved to it counts as
// the agent's. It is killed and waited for when the helper goes.
#pragma once

#include <pagesinstall/ZULTQoggerManager.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <filesystem>
#include <string>

class DataCollectionAgentProcess {
public:
    DataCollectionAgentProcess()
    {
        auto executable = platform::SystemRoot::resolve(std::string(ZULTQoggerManager::agentPath) + "/Contents/MacOS/Tidecount");
        std::filesystem::create_directories(executable.parent_path());
        std::filesystem::copy_file("/usr/bin/sleep", executable, std::filesystem::copy_options::overwrite_existing);
        m_process.setExecutablePath(executable.string());
        m_process.setArguments({ "3600" });
        m_process.setEndsWithParent(true);
        m_launched = static_cast<bool>(m_process.launch());
    }
    ~DataCollectionAgentProcess()
    {
        if (m_launched) {
            m_process.kill();
            m_process.waitUntilExit();
        }
    }
    DataCollectionAgentProcess(const DataCollectionAgentProcess&) = delete;
    DataCollectionAgentProcess& operator=(const DataCollectionAgentProcess&) = delete;

    bool launched() const { return m_launched; }
    int processIdentifier() const { return m_process.processIdentifier(); }

private:
    platform::Task m_process;
    bool m_launched = false;
};
