// Test helper: a CUPS scheduler of the test's own, in a fresh folder, reached only through a local socket
// in that folder. While it runs, this process and the programs it starts talk to it instead of the
// machine's print system; the machine's CUPS configuration is never touched.
#pragma once

#include <platform/core/Task.h>

#include <filesystem>
#include <string>

class CupsServer {
public:
    CupsServer();
    ~CupsServer();

    bool isReady() const { return m_ready; }
    const std::filesystem::path& folder() const { return m_folder; }
    std::string socketPath() const { return (m_folder / "cups.sock").string(); }

private:
    std::filesystem::path m_folder;
    platform::Task m_task;
    bool m_ready = false;
};
