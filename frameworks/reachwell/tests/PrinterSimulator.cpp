#include "PrinterSimulator.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace {

std::filesystem::path freshFolder(const char* prefix)
{
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

PrinterSimulator::PrinterSimulator(const std::string& fixture)
{
    std::filesystem::path fixturePath = std::filesystem::path(REACHWELL_FIXTURES) / fixture;
    if (fixture.starts_with("{")) {
        m_inlineFixture = freshFolder("printer-sim-fixture-") / "fixture.json";
        EXPECT_TRUE(platform::File::writeAtomically(m_inlineFixture, fixture));
        fixturePath = m_inlineFixture;
    }
    m_task.setExecutablePath(PRINTER_SIM_PATH);
    m_task.setArguments({ "--fixture", fixturePath.string(), "--watch-stdin" });
    m_task.setStandardInput(platform::Task::Stream::Pipe);
    m_task.setStandardOutput(platform::Task::Stream::Pipe);
    m_task.setStandardError(platform::Task::Stream::Inherit);
    m_task.setOutputHandler([this](std::string_view chunk) {
        m_output.append(chunk);
        auto line = m_output.find("printer-sim ready");
        auto marker = m_output.find("vekp=127.0.0.1:", line == std::string::npos ? 0 : line);
        if (line != std::string::npos && marker != std::string::npos && m_output.find('\n', marker) != std::string::npos)
            m_port = static_cast<unsigned>(std::strtoul(m_output.c_str() + marker + 15, nullptr, 10));
    });
    auto& loop = platform::RunLoop::current();
    auto launched = m_task.launch(loop);
    EXPECT_TRUE(launched) << (launched ? "" : launched.error().describe());
    if (!launched)
        return;
    // Waits for the ready line (or the end of the process); the bound is only a guard against a hang.
    loop.runUntil([this] { return m_port != 0 || m_task.hasTerminated(); }, std::chrono::minutes(2));
    EXPECT_NE(m_port, 0u) << "printer-sim did not get ready: " << m_output;
}

PrinterSimulator::~PrinterSimulator()
{
    if (m_task.isRunning()) {
        m_task.closeInput();
        m_task.waitUntilExit();
    }
    if (!m_inlineFixture.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_inlineFixture.parent_path(), error);
    }
}

std::string PrinterSimulator::endpoint() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

QBData PrinterSimulator::address() const
{
    std::string text = "vekp://" + endpoint();
    return QBData(text.begin(), text.end());
}

ReachwellSandbox::ReachwellSandbox()
    : m_root(freshFolder("reachwell-root-"))
{
    auto qelFolder = m_root / "Library/Printers/NORVO/QELSupport";
    std::filesystem::create_directories(qelFolder);
    std::filesystem::create_directory_symlink(QELSUPPORT_FRAMEWORK, qelFolder / "QELSupport.framework");
    m_systemRoot.emplace(m_root);
    ::unsetenv("VEKP_DEVICES");
}

ReachwellSandbox::~ReachwellSandbox()
{
    ::unsetenv("VEKP_DEVICES");
    m_systemRoot.reset();
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
}

void ReachwellSandbox::setDevices(const std::vector<const PrinterSimulator*>& printers)
{
    std::string list;
    for (const auto* printer : printers)
        list += (list.empty() ? "" : ";") + printer->endpoint();
    ::setenv("VEKP_DEVICES", list.c_str(), 1);
}

void ReachwellSandbox::setQueues(const std::vector<std::pair<std::string, std::string>>& queues)
{
    std::string text = "# Written by the test\n";
    for (const auto& [name, uri] : queues)
        text += "<Printer " + name + ">\nState Idle\nDeviceURI " + uri + "\n</Printer>\n";
    std::filesystem::create_directories(m_root / "etc/cups");
    EXPECT_TRUE(platform::File::writeAtomically(m_root / "etc/cups/printers.conf", text));
}
