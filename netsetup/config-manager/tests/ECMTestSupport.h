// Helpers of the configuration manager's tests: a client that records what reaches it, a settings
// folder holding the built definition container, and the start options that go with it.
#pragma once

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <testing/netsetup/CallbackLog.h>

// One line per report: "<operation> <MAC or ?> type=<t> result=<r>[ flag=<0|1>][ again=<0|1>]".
class RecordingClient : public IKLECMCallbackIF, public CallbackLog {
public:
    void OnProbe(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, bool unicast, bool again) override
    {
        // A probe report has no result, so -1 leaves that part out: "OnProbe 00:00:00:00:00:0A
        // type=0 flag=1 again=0".
        record("OnProbe", r, t, -1, unicast ? 1 : 0, again ? 1 : 0);
    }
    void OnCheckUnicast(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res, bool unicast) override
    {
        record("OnCheckUnicast", r, t, res, unicast ? 1 : 0);
    }
    void OnGetSupportInformation(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnGetSupportInformation", r, t, res);
    }
    void OnGetListInfo(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnGetListInfo", r, t, res);
    }
    void OnGetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        // Recorded before the throw, so a test can wait for the line even when the client fails.
        record("OnGetDetail", r, t, res);
        if (throwOnGetDetail)
            throw std::runtime_error("client failure");
    }
    void OnGetWirelessLANInfo(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnGetWirelessLANInfo", r, t, res);
    }
    void OnCheckPassword(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnCheckPassword", r, t, res);
    }
    void OnSetDetail(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnSetDetail", r, t, res);
    }
    void OnFactReset(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnFactReset", r, t, res);
    }
    void OnRebootPolling(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res, bool unicast) override
    {
        record("OnRebootPolling", r, t, res, unicast ? 1 : 0);
    }
    void OnGetNetworkDiagnosis(CKLECMNIFInfo* r, _KLECM_CONNECT_TYPE t, _KLECM_RESULT res) override
    {
        record("OnGetNetworkDiagnosis", r, t, res);
    }

    // Set it before any GetDetail is started, because the callback may read it on another thread
    // than the test's.
    bool throwOnGetDetail = false;

private:
    // Builds one line from the parts that apply. A negative result, flag or again is left out,
    // which is how callbacks lacking that argument get shorter lines: result 5 without a flag
    // gives "OnGetDetail 00:00:00:00:00:0A type=0 result=5".
    void record(const char* name, CKLECMNIFInfo* r, int type, int result, int flag = -1, int again = -1)
    {
        std::string line = name;
        line += " ";
        // A null record is written as "?" instead of being dereferenced.
        line += r ? static_cast<const char*>(r->GetMACAddress()) : "?";
        line += " type=" + std::to_string(type);
        if (result >= 0)
            line += " result=" + std::to_string(result);
        if (flag >= 0)
            line += " flag=" + std::to_string(flag);
        if (again >= 0)
            line += " again=" + std::to_string(again);
        // The finished line is added in one call, so the log never holds half a report.
        CallbackLog::add(line);
    }
};

// A fresh settings folder with the built definition container in it; removed at the end.
class SettingsFolder {
public:
    SettingsFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ecm-settings-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer with a terminating
        // zero, not the string's constant text.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_path = ::mkdtemp(buffer.data());
        // The container is linked, not copied. The manager finds it under the name klres200.dat
        // inside its root folder.
        std::filesystem::create_symlink(WISPEL_DEFINITION_CONTAINER, m_path / "klres200.dat");
    }
    // remove_all deletes the link itself and does not follow it, so the built container survives.
    ~SettingsFolder() { std::filesystem::remove_all(m_path); }
    std::string path() const { return m_path.string(); }
    // Start options for this folder: no language folders, no USB plug-in.
    KLECMOptionMap options() const
    {
        KLECMOptionMap map;
        map[CKLString("Initialize.RootDir")] = CKLString(path().c_str());
        map[CKLString("Initialize.DisableLocalizeUtility")] = CKLString("true");
        map[CKLString("Initialize.USBDriverWrapper.Disable")] = CKLString("true");
        return map;
    }
    // The same with the USB road on and its passes 20 ms apart.
    KLECMOptionMap usbOptions() const
    {
        KLECMOptionMap map = options();
        // The entry is erased rather than set to "false", so the USB road runs on the manager's
        // own default.
        map.erase(CKLString("Initialize.USBDriverWrapper.Disable"));
        map[CKLString("Option.USBProbe.Interval")] = CKLString("20");
        return map;
    }

private:
    std::filesystem::path m_path;
};

// Builds an option map from literal pairs. A key given twice keeps its last value, because each
// entry is assigned in turn.
inline KLECMOptionMap optionsOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    KLECMOptionMap map;
    for (const auto& entry : entries)
        map[CKLString(entry.first)] = CKLString(entry.second);
    return map;
}
