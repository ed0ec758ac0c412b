// Helpers of the facade's tests: a sandbox settings tree made from the built resources (with named
// files left out and the settings document rewritten), a listener that records what reaches it,
// and a started facade. The program runs in a network of its own: the facade's searches send
// broadcasts onto every network of the computer.
#pragma once

#include <testing/TestNetwork.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/core/OSVersion.h>
#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IKLHBKCallbackIF.h>
#include <platform/core/Clock.h>

#include <testing/netsetup/CallbackLog.h>

#include <testing/DummyPrinters.h>
#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Dummy printers are reported only where the dummy probe is built in (the test presets): elsewhere
// a test on them skips instead of waiting for printers that never come.
#define REQUIRE_DUMMY_PROBE()                                                                          \
    if (!CKLECMDummyProbe::IsBuiltIn())                                                                \
    GTEST_SKIP() << "built without the dummy probe (SUITE_DUMMY_PROBE), which reports the test's printers"

namespace fs = std::filesystem;

// A settings folder in a fresh temporary folder: the facade's built resources, the communication
// definitions, and the dummy printers of the test. Removed at the end.
class SandboxRoot {
public:
    // The settings are rewritten readable with the USB road off (the tests bring no USB plug-in
    // unless they say so).
    explicit SandboxRoot(std::vector<std::string> leftOut = {}, bool keepUSB = false)
        : m_keepUSB(keepUSB), m_path(m_folder.path())
    {
        fs::copy(WISPEL_FACADE_SETTINGS, m_path, fs::copy_options::recursive);
        fs::copy_file(WISPEL_DEFINITION_CONTAINER, m_path / "Framework" / "klres200.dat");
        for (const std::string& name : leftOut)
            for (const auto& entry : fs::recursive_directory_iterator(m_path))
                if (entry.path().filename() == name) {
                    fs::remove(entry.path());
                    break;
                }
        if (fs::exists(m_path / "Framework" / "klres300.dat"))
            writeSettings("");
    }
    std::string path() const { return m_path.string(); }
    fs::path folder() const { return m_path; }

    // The readable settings with `extra` added to the configuration manager's options, written as
    // plain XML in place of the container (the container reader takes both).
    void writeSettings(const std::string& extraOptions, const std::string& rootChildren = "")
    {
        std::ifstream in(std::string(WISPEL_FACADE_RESOURCES) + "/Settings/Framework/klres300.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        std::string usb = m_keepUSB ? "" : "        <Property name=\"Initialize.USBDriverWrapper.Disable\" value=\"true\"/>\n";
        replace(settings, "      </PropertyMap>", extraOptions + usb + "      </PropertyMap>");
        replace(settings, "  <AppSequenceManager/>", rootChildren + "  <AppSequenceManager/>");
        std::ofstream(m_path / "Framework" / "klres300.dat") << settings;
    }
    // Dummy printers for the configuration manager's dummy probe, and the options that find them.
    std::string useDummyPrinters(const std::string& printerList, const std::string& propertyInfo)
    {
        fs::create_directories(m_path / "DummyProbe");
        std::ofstream(m_path / "DummyProbe" / "PrinterList.xml") << printerList;
        std::ofstream(m_path / "DummyProbe" / "PropertyInfo.xml") << propertyInfo;
        return "        <Property name=\"Initialize.DummyProbe.RootDir\" value=\"$(FWROOT_DIR)/DummyProbe\"/>\n"
;
    }

private:
    static void replace(std::string& text, const std::string& from, const std::string& to)
    {
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    bool m_keepUSB;
    platform::testing::TempFolder m_folder;
    fs::path m_path;
};

// The compatibility OS version for the life of the guard (set while no other thread reads it).
class OSVersionSetting {
public:
    explicit OSVersionSetting(const char* version)
    {
        const char* old = std::getenv("SUITE_COMPAT_OS_VERSION");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("SUITE_COMPAT_OS_VERSION", version, 1);
        KLResetOSVersionCache();
    }
    ~OSVersionSetting()
    {
        if (m_had)
            ::setenv("SUITE_COMPAT_OS_VERSION", m_old.c_str(), 1);
        else
            ::unsetenv("SUITE_COMPAT_OS_VERSION");
        KLResetOSVersionCache();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// One line per callback: "<name> <MAC> type=<t> result=<r> ...".
class RecordingListener : public IKLHBKCallbackIF, public CallbackLog {
public:
    void OnInitialize(_KLHBK_RESULT result) override { add("OnInitialize result=" + std::to_string(result)); }
    void OnTerminate() override { add("OnTerminate"); }
    void OnProbe(CKLHBKNIFInfo* record, CKLString mac, _KLHBK_CONNECT_TYPE type, bool unicast, bool updated) override
    {
        add("OnProbe " + std::string(mac) + " type=" + std::to_string(type) + " unicast=" + std::to_string(unicast) +
            " updated=" + std::to_string(updated) + " conflict=" + std::to_string(record->IsIPAddrssConflict()));
        if (onProbe)
            onProbe();
    }
    void OnGetDetail(CKLHBKNIFInfo* record, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override
    {
        add("OnGetDetail " + std::string(mac) + " type=" + std::to_string(type) + " result=" + std::to_string(result) +
            " slot0=" + std::to_string(record->GetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL)));
    }
    void OnSetDetail(CKLHBKNIFInfo*, CKLString mac, _KLHBK_CONNECT_TYPE type, _KLHBK_RESULT result) override
    {
        add("OnSetDetail " + std::string(mac) + " type=" + std::to_string(type) + " result=" + std::to_string(result));
    }
    void OnInternalError(_KLHBK_ERROR error) override { add("OnInternalError " + std::to_string(error)); }

    std::function<void()> onProbe;
};

// Start parameters for a sandbox root.
inline KLHBK_InitializeParam paramsFor(const SandboxRoot& root, IKLHBKCallbackIF* callback, uint32_t connectionMode = 10)
{
    KLHBK_InitializeParam param;
    static thread_local std::string rootPath;
    rootPath = root.path();
    param.appMode = 1;
    param.connectionMode = connectionMode;
    param.callbackIF = callback;
    param.rootPath = rootPath.c_str();
    return param;
}

// Starts the facade and waits for its OnInitialize; answers the reported result.
inline int startFacade(CKLHBK& facade, KLHBK_InitializeParam param, RecordingListener& listener)
{
    size_t before = listener.count();
    if (facade.Initialize(param) != KLHBK_RESULT_SUCCESS)
        return -1;
    if (!listener.waitFor(before + 1))
        return -2;
    std::string line = listener.lines()[before];
    return std::stoi(line.substr(line.find('=') + 1));
}

// Advances the virtual clock until the condition holds; the count only guards against a hang.
template <typename Condition> bool advanceUntil(platform::VirtualClock& clock, Condition&& done)
{
    using namespace std::chrono_literals;
    for (int step = 0; step < 100000; ++step) {
        if (done())
            return true;
        clock.advance(10ms);
        std::this_thread::yield();
    }
    return done();
}
