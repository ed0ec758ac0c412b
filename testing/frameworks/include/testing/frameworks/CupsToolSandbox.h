// Test helper: a fresh system root with stand-ins for the tools the CUPS queue controller starts, for
// tests of the print-queue code that talk to a private scheduler.
#pragma once

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBICADriverController.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>
#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline std::string readText(const std::filesystem::path& path)
{
    auto text = platform::File::read(path, 1 << 20);
    return text ? *text : std::string();
}

// A fresh system root with stand-ins for the tools the controller starts. Each stand-in notes its
// arguments, one line per run, in "<root>/calls/<tool>". The queue tool and the unpacker pass on to the
// real programs (the queue tool then reaches only the test's own scheduler); the default-printer tool
// only takes notes, so that no option file of this machine is written.
class ToolSandbox {
public:
    ToolSandbox()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "cups-tools-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_root = made ? made : pattern;
        std::filesystem::create_directories(m_root / "calls");
        m_systemRoot.emplace(m_root);
        tool("/usr/sbin/lpadmin", "exec /usr/sbin/lpadmin \"$@\"");
        tool("/usr/bin/lpoptions", "exit 0");
        tool("/usr/bin/gunzip", "exec /bin/gunzip \"$@\"");
        tool(QBCUPSPrinterController::autoSetupToolPath, "cat \"$2\"; echo '*APAutoSetupURI: \"'\"$1\"'\"'");
    }

    ~ToolSandbox()
    {
        m_systemRoot.reset();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    // A stand-in at a system path: notes its arguments, then runs `body`.
    void tool(const std::string& systemPath, const std::string& body)
    {
        auto path = platform::SystemRoot::resolve(systemPath);
        std::filesystem::create_directories(path.parent_path());
        auto calls = (m_root / "calls" / path.filename()).string();
        std::string script = "#!/bin/sh\necho \"$*\" >> '" + calls + "'\n" + body + "\n";
        ASSERT_TRUE(platform::File::writeAtomically(path, script));
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::string calls(const char* tool) const { return readText(m_root / "calls" / tool); }

    // The PPD packed as the model's installed PPD.
    void installPPD(const std::filesystem::path& ppd, const std::string& fileName)
    {
        auto folder = platform::SystemRoot::resolve(QBCUPSPrinterController::installedPPDFolder);
        std::filesystem::create_directories(folder);
        auto plain = folder / fileName;
        std::filesystem::copy_file(ppd, plain, std::filesystem::copy_options::overwrite_existing);
        auto packed = platform::Task::run("/bin/gzip", { "-f", plain.string() });
        ASSERT_TRUE(packed && packed->exitStatus == 0);
    }

    // An image-capture driver bundle listing the models.
    void addDriverBundle(const std::string& name, const std::vector<std::string>& models)
    {
        auto resources = platform::SystemRoot::resolve(std::string(QBICADriverController::devicesFolder) + name) / "Contents/Resources";
        std::filesystem::create_directories(resources);
        auto devices = platform::Value::dictionary();
        for (const auto& model : models)
            devices.set(model, platform::Value::dictionary({ { "type", platform::Value::string("scanner") } }));
        auto info = platform::Value::dictionary({ { "devices", devices } });
        ASSERT_TRUE(platform::PropertyList::writeFile(info, resources / "DeviceInfo.plist", platform::PropertyListFormat::Xml));
    }

    bool exists(const char* systemPath) const { return std::filesystem::exists(platform::SystemRoot::resolve(systemPath)); }

private:
    std::filesystem::path m_root;
    std::optional<platform::ScopedSystemRoot> m_systemRoot;
};
