// The scanner-software launchers against the companion stand-in at the programs' paths under a
// sandbox system root: which program runs with which arguments, how its exit status counts, and the
// file kept for the scanner software.
#include <netsetup/front/KLPagewickHelper.h>

#include "ScriptedFacade.h"

#include <testing/TempFolder.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Value;

namespace {

// A fresh system root per case: bundles are opened once per folder, so a version written for one
// case never reaches the next.
class ScannerSoftware {
public:
    ScannerSoftware() : m_root(m_folder.path()) {}

    // The stand-in at `systemPath`, ending with `status`.
    void install(const char* systemPath, int status)
    {
        fs::path path = platform::SystemRoot::resolve(systemPath);
        fs::create_directories(path.parent_path());
        fs::copy_file(COMPANION_APP, path, fs::copy_options::overwrite_existing);
        std::ofstream(path.string() + ".status") << status << "\n";
    }
    void installSettings(const char* version, int status)
    {
        install(KLPagewickSettingsPath, status);
        std::ofstream(platform::SystemRoot::resolve(KLPagewickSettingsBundlePath) / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.norvo.pagewick.settings</string>"
               "<key>CFBundleVersion</key><string>"
            << version << "</string></dict></plist>";
    }
    // The argument lines the program at `systemPath` was started with, one per run.
    static std::string calls(const char* systemPath)
    {
        std::ifstream in(platform::SystemRoot::resolve(systemPath).string() + ".calls");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    platform::testing::TempFolder m_folder;
    platform::ScopedSystemRoot m_root;
};

struct SettingsDelegate : KLPagewickHelperDelegate {
    void DoPagewickSettingsComplete(int value) override { result = value; }
    std::optional<int> result;
};

struct ScanningDelegate : KLTLYCHelperDelegate {
    void DoTLYCComplete(int value, int exitStatus) override
    {
        result = value;
        status = exitStatus;
    }
    std::optional<int> result;
    int status = -1;
};

constexpr int kAbsent = -1;

struct SettingsCase {
    const char* name;
    int utilityStatus;       // kAbsent: not installed
    const char* version;     // of the settings application; null: not installed
    int settingsStatus;
    bool scanner;
    bool dummy;
    const char* model;
    int expected;
    const char* utilityCalls;
    const char* settingsCalls;
};

} // namespace

TEST(KLPagewickHelper, TheVersionAndExitRulesOfTheScannerPrograms)
{
    const std::string utilityLine = "-ADD\tNAME\tNV 40\tMAC\t001122334455\n";
    const std::string settingsLine = "-KLPC:\"NV 40\",MAC:001122334455\n";
    const SettingsCase cases[] = {
        {"utility succeeds with 0", 0, "3.7.0", 1, true, false, "NV 40", 0, "u", ""},
        {"utility fails with 2", 2, "3.7.0", 1, true, false, "NV 40", 1, "u", ""},
        {"utility hands over with 10, settings 1", 10, "3.7.0", 1, true, false, "NV 40", 0, "u", "s"},
        {"utility hands over with 10, settings 0", 10, "3.7.0", 0, true, false, "NV 40", 1, "u", "s"},
        {"utility hands over with 10, no settings", 10, nullptr, 0, true, false, "NV 40", 1, "u", ""},
        {"settings succeed with 1", kAbsent, "3.7.0", 1, true, false, "NV 40", 0, "", "s"},
        {"settings 3.7 is new enough", kAbsent, "3.7", 1, true, false, "NV 40", 0, "", "s"},
        {"settings 3.10 is new enough", kAbsent, "3.10", 1, true, false, "NV 40", 0, "", "s"},
        {"settings 3.6.9 count as missing", kAbsent, "3.6.9", 1, true, false, "NV 40", 1, "", ""},
        {"settings ending with 0 fail", kAbsent, "3.7.0", 0, true, false, "NV 40", 1, "", "s"},
        {"nothing installed", kAbsent, nullptr, 0, true, false, "NV 40", 1, "", ""},
        {"no scanner: nothing runs", 0, "3.7.0", 1, false, false, "NV 40", 0, "", ""},
        {"dummy device: nothing runs", 0, "3.7.0", 1, true, true, "NV 40", 0, "", ""},
        // Texts that would break out of the quoted model name never reach the settings application;
        // the utility takes each value as an argument of its own.
        {"quote in the model name", kAbsent, "3.7.0", 1, true, false, "NV \"40", 1, "", ""},
        {"backslash in the model name", kAbsent, "3.7.0", 1, true, false, "NV\\40", 1, "", ""},
        {"control byte in the model name", kAbsent, "3.7.0", 1, true, false, "NV\n40", 1, "", ""},
        {"quote reaches the utility as it is", 0, "3.7.0", 1, true, false, "NV \"40", 0, "q", ""},
    };
    KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper();
    ASSERT_NE(helper, nullptr);
    for (const SettingsCase& row : cases) {
        SCOPED_TRACE(row.name);
        MainLoopPump pump;
        ScannerSoftware software;
        if (row.utilityStatus != kAbsent)
            software.install(KLPagewick2UtilityPath, row.utilityStatus);
        if (row.version)
            software.installSettings(row.version, row.settingsStatus);

        SettingsDelegate delegate;
        std::string model = row.model;
        std::string mac = "00:11:22:33:44:55";
        auto start = pump.clock->now();
        helper->DoPagewickSettings(&delegate, false, &model, &mac, row.scanner, row.dummy);
        ASSERT_TRUE(pump.until([&] { return delegate.result.has_value(); }, [&] { return helper->IsProgramRunning(); }));
        EXPECT_EQ(*delegate.result, row.expected);
        // The scanner software is given a moment to settle after the last program.
        EXPECT_EQ(pump.clock->now() - start, std::chrono::milliseconds(3100));
        std::string utility = row.utilityCalls[0] == 'u'   ? utilityLine
                              : row.utilityCalls[0] == 'q' ? "-ADD\tNAME\tNV \"40\tMAC\t001122334455\n"
                                                           : "";
        EXPECT_EQ(ScannerSoftware::calls(KLPagewick2UtilityPath), utility);
        EXPECT_EQ(ScannerSoftware::calls(KLPagewickSettingsPath), row.settingsCalls[0] == 's' ? settingsLine : "");
        EXPECT_FALSE(helper->IsRunning());
    }
}

TEST(KLPagewickHelper, SkippingAndMissingTextsEndWithoutAProgram)
{
    KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper();
    MainLoopPump pump;
    ScannerSoftware software;
    software.install(KLPagewick2UtilityPath, 0);
    std::string mac = "001122334455";
    struct Case {
        const char* name;
        bool skip;
        bool withModel;
        int expected;
        std::chrono::milliseconds after;
    };
    const Case cases[] = {
        {"skipped", true, true, 0, std::chrono::milliseconds(3100)},
        {"model name missing", false, false, 1, std::chrono::milliseconds(0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SettingsDelegate delegate;
        std::string model = "NV 40";
        auto start = pump.clock->now();
        helper->DoPagewickSettings(&delegate, row.skip, row.withModel ? &model : nullptr, &mac, true, false);
        EXPECT_FALSE(delegate.result.has_value()) << "never inside the call that asked";
        ASSERT_TRUE(pump.until([&] { return delegate.result.has_value(); }, [&] { return helper->IsProgramRunning(); }));
        EXPECT_EQ(*delegate.result, row.expected);
        EXPECT_EQ(pump.clock->now() - start, row.after);
    }
    EXPECT_EQ(ScannerSoftware::calls(KLPagewick2UtilityPath), "");
}

TEST(KLTLYCHelper, ArgumentsOfEachModeAndTheProgramsStatus)
{
    struct Case {
        const char* name;
        int mode;
        Value option;
        const char* calls; // empty: not run, result -1
        int status;
    };
    const Case cases[] = {
        {"add by model ID", 10005,
         Value::dictionary({{"ModelID", "1234"}, {"KLPCModelName", "NV 40"}, {"AddrValue", "C0A80001"}, {"-Silent", ""},
                            {"-NoPairing", "1"}}),
         "-ADD\tID\t1234\tIP\tC0A80001\t-Silent\t-NoPairing\n", 3},
        {"silent only", 10005, Value::dictionary({{"ModelID", "1234"}, {"AddrValue", "C0A80001"}, {"-Silent", true}}),
         "-ADD\tID\t1234\tIP\tC0A80001\t-Silent\n", 0},
        {"switch names without their dash", 10005,
         Value::dictionary({{"ModelID", "1234"}, {"AddrValue", "C0A80001"}, {"Silent", ""}, {"NoPairing", "1"}}),
         "-ADD\tID\t1234\tIP\tC0A80001\n", 0},
        {"add by model name", 10005, Value::dictionary({{"KLPCModelName", "NV 40; rm -rf ~"}, {"AddrValue", "0a000001"}}),
         "-ADD\tNAME\tNV 40; rm -rf ~\tIP\t0a000001\n", 0},
        {"add without a name", 10005, Value::dictionary({{"AddrValue", "C0A80001"}}), "", 0},
        {"add without an address", 10005, Value::dictionary({{"ModelID", "1234"}}), "", 0},
        {"address of seven digits", 10005, Value::dictionary({{"ModelID", "1"}, {"AddrValue", "C0A8001"}}), "", 0},
        {"address not hexadecimal", 10005, Value::dictionary({{"ModelID", "1"}, {"AddrValue", "C0A8000G"}}), "", 0},
        {"address with more behind", 10007, Value::dictionary({{"ModelID", "1"}, {"AddrValue", "C0A80001 -ADD"}}), "", 0},
        {"address not a text", 10007, Value::dictionary({{"ModelID", "1"}, {"AddrValue", Value::integer(12345678)}}), "", 0},
        {"reset by display name", 10006, Value::dictionary({{"DisplayName", "Office"}}), "-RESETPREFDEV\tDNAME\tOffice\n", 0},
        {"reset by model ID", 10006, Value::dictionary({{"ModelID", "9"}, {"DisplayName", "Office"}}), "-RESETPREFDEV\tID\t9\n", 1},
        {"reset without either", 10006, Value::dictionary(), "", 0},
        {"check pairing", 10007, Value::dictionary({{"KLPCModelName", "NV 40"}, {"AddrValue", "C0A80001"}}),
         "-CHKPAIRNG\tNAME\tNV 40\tIP\tC0A80001\n", 12},
        {"unknown mode", 10008, Value::dictionary({{"ModelID", "1"}, {"AddrValue", "C0A80001"}}), "", 0},
    };
    KLTLYCHelper* helper = KLTLYCHelper::SharedHelper();
    ASSERT_NE(helper, nullptr);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        MainLoopPump pump;
        ScannerSoftware software;
        software.install(KLTallyscanPath, row.status);
        ScanningDelegate delegate;
        helper->Run(&delegate, row.mode, row.option);
        EXPECT_FALSE(delegate.result.has_value()) << "never inside the call that asked";
        ASSERT_TRUE(pump.until([&] { return delegate.result.has_value(); }, [&] { return helper->IsProgramRunning(); }));
        bool ran = row.calls[0] != '\0';
        EXPECT_EQ(ScannerSoftware::calls(KLTallyscanPath), row.calls);
        EXPECT_EQ(*delegate.result, ran ? 0 : -1);
        if (ran) {
            EXPECT_EQ(delegate.status, row.status);
        }
    }
}

TEST(KLTLYCHelper, AMissingApplicationAnswersMinusOne)
{
    MainLoopPump pump;
    ScannerSoftware software;
    ScanningDelegate delegate;
    KLTLYCHelper::SharedHelper()->Run(&delegate, 10006, Value::dictionary({{"DisplayName", "Office"}}));
    ASSERT_TRUE(pump.until([&] { return delegate.result.has_value(); }));
    EXPECT_EQ(*delegate.result, -1);
}

TEST(KLPagewickHelper, AnotherCallerWhileARunIsUnderWayIsAnsweredAtOnce)
{
    KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper();
    MainLoopPump pump;
    ScannerSoftware software;
    software.install(KLPagewick2UtilityPath, 0);
    std::string model = "NV 40", mac = "001122334455";
    SettingsDelegate running, whileRunning, whileSettling;
    helper->DoPagewickSettings(&running, false, &model, &mac, true, false);
    ASSERT_TRUE(helper->IsProgramRunning());
    helper->DoPagewickSettings(&whileRunning, true, &model, &mac, true, false);
    ASSERT_TRUE(pump.until([&] { return whileRunning.result.has_value(); }));
    EXPECT_EQ(*whileRunning.result, 1);
    // After the program, while its end settles, the run is still under way.
    ASSERT_TRUE(pump.until([&] { return !helper->IsProgramRunning(); }, [&] { return helper->IsProgramRunning(); }));
    ASSERT_TRUE(helper->IsRunning());
    helper->DoPagewickSettings(&whileSettling, false, nullptr, nullptr, true, false);
    ASSERT_TRUE(pump.until([&] { return running.result.has_value(); }));
    EXPECT_EQ(*running.result, 0);
    EXPECT_EQ(whileSettling.result, std::optional<int>(1));
    EXPECT_EQ(ScannerSoftware::calls(KLPagewick2UtilityPath), "-ADD\tNAME\tNV 40\tMAC\t001122334455\n");
}

TEST(KLTLYCHelper, AnotherCallerWhileTheProgramRunsIsAnsweredAtOnce)
{
    KLTLYCHelper* helper = KLTLYCHelper::SharedHelper();
    MainLoopPump pump;
    ScannerSoftware software;
    software.install(KLTallyscanPath, 5);
    ScanningDelegate running, second;
    helper->Run(&running, 10006, Value::dictionary({{"DisplayName", "Office"}}));
    ASSERT_TRUE(helper->IsProgramRunning());
    helper->Run(&second, 10006, Value::dictionary({{"DisplayName", "Hall"}}));
    ASSERT_TRUE(pump.until([&] { return running.result && second.result; }, [&] { return helper->IsProgramRunning(); }));
    EXPECT_EQ(*second.result, -1);
    EXPECT_EQ(*running.result, 0);
    EXPECT_EQ(running.status, 5);
    EXPECT_EQ(ScannerSoftware::calls(KLTallyscanPath), "-RESETPREFDEV\tDNAME\tOffice\n");
}

namespace {

fs::path targetFile()
{
    return platform::SystemRoot::resolve(KLTargetMACAddressFile);
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(KLPagewickHelperTargetFile, WrittenPrivatelyThroughARename)
{
    ScannerSoftware software;
    fs::path path = targetFile();
    fs::create_directories(path.parent_path());
    // A link someone placed there is replaced, never written through.
    fs::path elsewhere = path.parent_path() / "elsewhere.plist";
    std::ofstream(elsewhere) << "kept";
    fs::create_symlink(elsewhere, path);

    ASSERT_TRUE(KLPagewickHelper::SaveMACAddres_TG("00:11:22:33:44:55"));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(contentsOf(elsewhere), "kept");
    auto written = platform::PropertyList::readFile(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->get("TargetMACAddress").toString(), "00:11:22:33:44:55");
    EXPECT_EQ(written->size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Nothing but the file and the link's old target is left in the folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 2u);

    // A second setup replaces the first address; an empty address writes nothing.
    ASSERT_TRUE(KLPagewickHelper::SaveMACAddres_TG("00AABBCCDDEE"));
    EXPECT_EQ(platform::PropertyList::readFile(path)->get("TargetMACAddress").toString(), "00AABBCCDDEE");
    EXPECT_FALSE(KLPagewickHelper::SaveMACAddres_TG(""));
    EXPECT_EQ(platform::PropertyList::readFile(path)->get("TargetMACAddress").toString(), "00AABBCCDDEE");
}

TEST(KLPagewickHelperTargetFile, AnotherUsersFileOrAFolderIsLeftAlone)
{
    ScannerSoftware software;
    fs::path path = targetFile();
    fs::create_directories(path.parent_path());

    fs::create_directory(path);
    EXPECT_FALSE(KLPagewickHelper::SaveMACAddres_TG("001122334455"));
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove(path);

    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can only be made as root";
    std::ofstream(path) << "theirs";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(KLPagewickHelper::SaveMACAddres_TG("001122334455"));
    EXPECT_EQ(contentsOf(path), "theirs");
}
