/*
 * Starts a simulator as a child process and blocks the constructor until its port has been read,
 * the launch fails, the child ends or the wait runs out. The output handler fills the port that
 * the wait checks, and launch gets the same run loop that does the waiting. The destructor ends
 * the child before it removes an inline fixture.
 */
#include "SimulatorProcess.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

std::filesystem::path freshTestFolder(const char* prefix)
{
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

SimulatorProcess::SimulatorProcess(const char* program, const std::string& fixture, std::string readyMarker)
    : m_marker(std::move(readyMarker))
{
    std::filesystem::path fixturePath = std::filesystem::path(REACHWELL_FIXTURES) / fixture;
    if (fixture.starts_with("{")) {
        m_inlineFixture = freshTestFolder("simulator-fixture-") / "fixture.json";
        EXPECT_TRUE(platform::File::writeAtomically(m_inlineFixture, fixture));
        fixturePath = m_inlineFixture;
    }
    m_task.setExecutablePath(program);
    m_task.setArguments({ "--fixture", fixturePath.string(), "--watch-stdin" });
    m_task.setStandardInput(platform::Task::Stream::Pipe);
    m_task.setStandardOutput(platform::Task::Stream::Pipe);
    m_task.setStandardError(platform::Task::Stream::Inherit);
    // Killed with the test process, so a crashed test leaves no simulator behind holding its output open.
    m_task.setEndsWithParent(true);
    // Output may arrive split anywhere, so chunks are joined and the number is read only once a
    // line end follows the marker: "54" and then "321\n" give 54321, not 54.
    m_task.setOutputHandler([this](std::string_view chunk) {
        m_output.append(chunk);
        auto marker = m_output.find(m_marker);
        if (marker != std::string::npos && m_output.find('\n', marker) != std::string::npos)
            m_port = static_cast<unsigned>(std::strtoul(m_output.c_str() + marker + m_marker.size(), nullptr, 10));
    });
    auto& loop = platform::RunLoop::current();
    auto launched = m_task.launch(loop);
    EXPECT_TRUE(launched) << (launched ? "" : launched.error().describe());
    if (!launched)
        return;
    // Waits for the ready line (or the end of the process); the bound is only a guard against a hang.
    loop.runUntil([this] { return m_port != 0 || m_task.hasTerminated(); }, std::chrono::minutes(2));
    EXPECT_NE(m_port, 0u) << program << " did not get ready: " << m_output;
}

SimulatorProcess::~SimulatorProcess()
{
    // Closing the input makes the program end, so it has to come before the wait.
    if (m_task.isRunning()) {
        m_task.closeInput();
        m_task.waitUntilExit();
    }
    // Set only for inline JSON, whose folder was made for this one fixture; the shared fixtures
    // stay untouched.
    if (!m_inlineFixture.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_inlineFixture.parent_path(), error);
    }
}
