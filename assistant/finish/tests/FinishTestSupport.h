// Shared set-up of the finishing pages' tests: a sandbox of the test's own for everything they write, the
// connection pages' test base with this library's layouts and pages, the demo model on the medium, and a
// private CUPS scheduler without queues, whose queue tools run under a system root of the test's own.
#pragma once

#include <testing/assistant/ConnectTestSupport.h>
#include <testing/frameworks/CupsToolSandbox.h>
#include <testing/PrivateCupsServer.h>

#include <finish/ZULFinishDevices.h>
#include <finish/ZULFinishPages.h>

#include <torvane/ZULSequenceManager.h>

#include <hostprobe/QBLinuxHostSystem.h>
#include <reachwell/QBCUPSPrinterController.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace finishtest {

inline constexpr const char* demoModel = "NORVO NV-Demo 300";

// A computer with one wired network that is up, in `locale` when one is given.
class WiredHost : public QBLinuxHostSystem {
public:
    explicit WiredHost(std::optional<std::string> locale = std::nullopt)
        : m_locale(std::move(locale))
    {
    }
    std::vector<QBNetworkService> networkServices() override
    {
        QBNetworkService wired;
        wired.name = "eth0";
        wired.type = QBNetworkInterfaceType::Ethernet;
        wired.isUp = true;
        wired.hasLink = true;
        return { wired };
    }
    std::optional<std::string> currentLocaleIdentifier() override
    {
        return m_locale ? m_locale : QBLinuxHostSystem::currentLocaleIdentifier();
    }

private:
    std::optional<std::string> m_locale;
};

// The devices a test gives the finishing pages: each operation the test scripted answers as scripted,
// the others take the printer-access framework's road. Scripts are set before the pages run; status and
// version scripts are called on background queues.
class ScriptedDevices : public ZULReachwellDevices {
public:
    std::function<std::shared_ptr<void>(bool usb, const std::string& deviceID, const std::optional<std::string>& mac, Answer)>
        printerSearch;
    std::function<void(const std::string& deviceID, const std::optional<std::string>& mac, std::chrono::milliseconds, TimedAnswer)>
        timedPrinterSearch;
    std::function<std::shared_ptr<void>(bool usb, const std::string& deviceID, const std::optional<std::string>& key, ScannerAnswer)>
        scannerSearch;
    std::function<std::shared_ptr<QBPrinterStatusReply>(const QBConnectedPrinter&)> statusReader;
    std::function<std::optional<std::string>(const std::string& address, bool snmp)> versionReader;

    std::shared_ptr<void> searchRegisteredPrinters(
        bool usb, const std::string& deviceID, const std::optional<std::string>& mac, Answer answer) override
    {
        if (!printerSearch)
            return ZULReachwellDevices::searchRegisteredPrinters(usb, deviceID, mac, std::move(answer));
        return printerSearch(usb, deviceID, mac, std::move(answer));
    }
    std::shared_ptr<void> searchRegisteredPrintersOnce(const std::string& deviceID, const std::optional<std::string>& mac,
        std::chrono::milliseconds interval, TimedAnswer answer) override
    {
        if (!timedPrinterSearch)
            return ZULReachwellDevices::searchRegisteredPrintersOnce(deviceID, mac, interval, std::move(answer));
        timedPrinterSearch(deviceID, mac, interval, std::move(answer));
        return nullptr;
    }
    std::shared_ptr<void> searchRegisteredScanners(
        bool usb, const std::string& deviceID, const std::optional<std::string>& key, ScannerAnswer answer) override
    {
        if (!scannerSearch)
            return ZULReachwellDevices::searchRegisteredScanners(usb, deviceID, key, std::move(answer));
        return scannerSearch(usb, deviceID, key, std::move(answer));
    }
    std::shared_ptr<QBPrinterStatusReply> statusReply(const QBConnectedPrinter& printer) override
    {
        return statusReader ? statusReader(printer) : ZULReachwellDevices::statusReply(printer);
    }
    std::optional<std::string> scannerFirmwareVersion(const std::string& address, bool snmp) override
    {
        return versionReader ? versionReader(address, snmp) : ZULReachwellDevices::scannerFirmwareVersion(address, snmp);
    }
};

// Gives the pages of the current sequencer (reset with it) a set of scripted devices.
inline std::shared_ptr<ScriptedDevices> injectDevices()
{
    auto devices = std::make_shared<ScriptedDevices>();
    ZULSequenceManager::sharedManager()->services().set<ZULFinishDevices>(devices);
    return devices;
}

// Writes a user default of the current system root.
inline void setDefault(const char* domain, const char* key, const platform::Value& value)
{
    platform::UserDefaults defaults(domain);
    defaults.set(key, value);
    ASSERT_TRUE(defaults.synchronize());
}

// TMPDIR points at the /tmp of the system root installed now, while this lives: the temporary files of
// the test, of the programs it starts and of the print library land in the sandbox, not in the machine's.
class SandboxTemporaryFolder {
public:
    SandboxTemporaryFolder()
        : m_path(platform::SystemRoot::resolve("/tmp"))
    {
        std::filesystem::create_directories(m_path);
        if (const char* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        ::setenv("TMPDIR", m_path.c_str(), 1);
    }
    ~SandboxTemporaryFolder()
    {
        if (m_previous)
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    SandboxTemporaryFolder(const SandboxTemporaryFolder&) = delete;
    SandboxTemporaryFolder& operator=(const SandboxTemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_previous;
};

// Everything a test writes (defaults under the home, applications, downloads, volumes, tools, temporary
// files) lands under a root of the test's own. A first base, so that it is in place before the test
// base's own folders are made.
class SandboxedRoot {
protected:
    shelltest::TemporaryFolder m_rootFolder { "finish-root" };
    platform::ScopedSystemRoot m_root { m_rootFolder.path() };
    SandboxTemporaryFolder m_temporary;
};

class FinishCupsTest : public SandboxedRoot, public connecttest::ConnectUITest {
protected:
    // The scheduler starts before the test's virtual clock exists: its start waits on real time.
    static void SetUpTestSuite() { server = std::make_unique<PrivateCupsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ConnectUITest::SetUp();
        ASSERT_TRUE(server && server->isReady());
        for (const auto& name : QBCUPSPrinterController::queueNames())
            ASSERT_TRUE(m_controller.removeQueue(name));
        platform::ui::Layout::addSearchFolder(FINISH_LAYOUTS);
        ZULFinishPages::registerPages();
        setModelFlags(std::string("DeviceID=") + demoModel);
    }
    void TearDown() override
    {
        platform::ui::Layout::removeSearchFolder(FINISH_LAYOUTS);
        ConnectUITest::TearDown();
    }
    std::vector<std::string> queues() { return QBCUPSPrinterController::queueNames(); }

    static inline std::unique_ptr<PrivateCupsServer> server;
    // The queue tools' root lies inside the sandbox's; the temporary files follow it there.
    ToolSandbox m_tools;
    SandboxTemporaryFolder m_toolsTemporary;
    QBCUPSPrinterController m_controller;
};

} // namespace finishtest
