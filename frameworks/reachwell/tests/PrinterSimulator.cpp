/*
 * Gives a test its own folder tree as system root and points the printer search at simulated
 * printers. The sandbox builds the tree, links the queue-support framework into it and puts it in
 * place; a test then names its printers and queues, and the destructor clears the variable and
 * deletes the tree. Devices are set after the sandbox is built, since its constructor unsets
 * VEKP_DEVICES.
 */
#include "PrinterSimulator.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

std::filesystem::path freshTestFolder(const char* prefix)
{
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string reachwellFixture(const std::string& fixture)
{
    return fixture.starts_with("{") ? fixture : std::string(REACHWELL_FIXTURES) + "/" + fixture;
}

QBData PrinterSimulator::address() const
{
    std::string text = "vekp://" + endpoint();
    return QBData(text.begin(), text.end());
}

ReachwellSandbox::ReachwellSandbox()
    : m_root(freshTestFolder("reachwell-root-"))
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
    // The system root is reset before its folder is deleted, and the error code keeps a failed
    // removal from throwing out of the destructor.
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
