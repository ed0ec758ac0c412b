// Every test process writes the framework's log into a folder of its own, not into the user's log folder.
#include "PrinterSimulator.h"

#include <tessel/QBLog.h>

#include <gtest/gtest.h>

namespace {

class LogFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = freshTestFolder("reachwell-log-");
        QBLog::sharedObject()->setLogFilePath(m_folder / "Reachwell.log");
    }
    void TearDown() override
    {
        QBLog::sharedObject()->setLogFilePath(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_folder;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new LogFolder);

} // namespace
