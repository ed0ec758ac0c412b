// The configuration manager's option table, path expansion, and start and stop.
#include "ECMTestSupport.h"
#include "TestConverter.h"

#include <testing/BundleSearchSandbox.h>

#include <netsetup/core/CKLFileUtility.h>

#include <thread>


// Checks where an option's value comes from, how a path marker is expanded, and what starting and
// stopping leave in the manager. The option cases use a manager that was never started, so its own
// table is empty until a test fills it. The start cases run against a settings folder on disk and
// change one condition at a time: the client, the root folder, the USB plug-in or the place of the
// definition container. Several start the same manager twice, which shows that neither a failed
// start nor a running one stands in the way of the next.
TEST(KLECMOptions, BuiltInTableHoldsEveryEntryWithItsDefault)
{
    const KLECMOptionMap& table = CKLECM::GetDefaultProperties();
    // The count is fixed, so an entry added to or dropped from the table must be matched here,
    // even though only a few values are compared below.
    EXPECT_EQ(table.size(), 104u);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"Initialize.RootDir", "$(DEFAULT_DIR)/Settings"},
        {"Option.GetDetail.PacketListName", "GetDetail"},
        {"Option.CheckUnicast.Timeout", "2600"},
        {"Option.CheckUnicast.Retry", "4"},
        {"Option.RebootPolling.Retry", "0"},
        {"Option.GetNetworkDiagnosis.ExecUDPTest", "true"},
        {"Option.QOCV.SetData.ReceiverFault.Interval", "5000"},
        {"Config.NIFPropTree.LDBCAddress", "LDBCAddress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(CKLECM::GetDefaultProperty(c.key), c.value);
    }
    // A missing key gives an empty string and not a null pointer. The last argument of
    // GetTimeoutKey picks the retry key when true and the timeout key when false.
    EXPECT_STREQ(CKLECM::GetDefaultProperty("Option.Missing"), "");
    EXPECT_STREQ(CKLECM::GetTimeoutKey(KLECM_TIMEOUT_UNLOCK, false), "Option.Unlock.Timeout");
    EXPECT_STREQ(CKLECM::GetTimeoutKey(KLECM_TIMEOUT_GET_NETWORK_DIAGNOSIS, true), "Option.GetNetworkDiagnosis.Retry");
}

TEST(KLECMOptions, SetPropertyRefusesStartUpKeysAndReadsNumbersAndBooleans)
{
    CKLECM manager;
    // The refusal goes by the start of the key: "Initialize.RootDir" is turned down and stays
    // unset, while "Option.Initialize.Later" has the word further in and is accepted.
    EXPECT_FALSE(manager.SetProperty("Initialize.RootDir", "/elsewhere"));
    EXPECT_STREQ(manager.GetProperty("Initialize.RootDir"), "");
    EXPECT_FALSE(manager.SetProperty(nullptr, "x"));
    EXPECT_FALSE(manager.SetProperty("Option.X", nullptr));
    EXPECT_TRUE(manager.SetProperty("Option.Initialize.Later", "1"));
    EXPECT_TRUE(manager.SetProperty("Option.Text", "abc"));
    EXPECT_TRUE(manager.SetPropertyInt("Option.Number", -42));
    EXPECT_TRUE(manager.SetPropertyBoolean("Option.Flag", true));
    EXPECT_TRUE(manager.SetProperty("Option.Upper", "TRUE"));
    EXPECT_TRUE(manager.SetProperty("Option.NonZero", "7"));

    EXPECT_STREQ(manager.GetProperty("Option.Absent"), "");
    // Text that is no number reads as 0, the same as an option set to 0, so the integer getter
    // cannot tell the two apart.
    EXPECT_EQ(manager.GetPropertyInt("Option.Text"), 0);
    EXPECT_EQ(manager.GetPropertyInt("Option.Number"), -42);
    EXPECT_STREQ(manager.GetProperty("Option.Flag"), "true");
    // Booleans are read without regard to case, and a number other than 0 counts as true. An
    // absent option is false.
    EXPECT_TRUE(manager.GetPropertyBoolean("Option.Upper"));
    EXPECT_TRUE(manager.GetPropertyBoolean("Option.NonZero"));
    EXPECT_FALSE(manager.GetPropertyBoolean("Option.Absent"));
}

TEST(KLECMOptions, GetOptionReadsTheCallersMapThenTheOptionsThenTheBuiltInTable)
{
    CKLECM manager;
    // The same key is in two places with different texts, so the answer tells which one was asked
    // first. The built-in table is reached last, with a key that neither of them holds.
    manager.SetProperty("Option.Probe.PacketListName", "FromTable");
    KLECMOptionMap caller = optionsOf({{"Option.Probe.PacketListName", "FromCaller"}});
    bool found = false;
    EXPECT_STREQ(manager.getOption("Option.Probe.PacketListName", &caller, &found), "FromCaller");
    EXPECT_TRUE(found);
    EXPECT_STREQ(manager.getOption("Option.Probe.PacketListName", nullptr, &found), "FromTable");
    EXPECT_STREQ(manager.getOption("Option.Probe.ModuleInstanceName", nullptr, &found), "Probe");
    EXPECT_TRUE(found);
    // The caller's map is given but lacks this key, so all three places are tried. The flag is
    // what reports the miss; the text is merely empty.
    EXPECT_STREQ(manager.getOption("Option.Nowhere", &caller, &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(manager.getOptionInt("Option.RebootPolling.FirstWait", nullptr), 15000);
}

TEST(KLECMOptions, AnOptionReadWhileAnotherThreadSetsItKeepsTheTextItHad)
{
    CKLECM manager;
    manager.SetProperty("Option.Probe.Timeout", "1000");
    // Both results are held as references while the other thread replaces the value. A value that
    // was handed out must therefore neither be overwritten in place nor released when a newer one
    // takes over.
    const CKLString& before = manager.GetProperty("Option.Probe.Timeout");
    const CKLString& optionBefore = manager.getOption("Option.Probe.Timeout", nullptr, nullptr);
    std::thread setter([&] {
        for (int i = 0; i < 200; ++i)
            manager.SetPropertyInt("Option.Probe.Timeout", 2000 + i);
    });
    // Read on this thread while the setter runs: every value seen is one that was set.
    for (int i = 0; i < 200; ++i) {
        // The setter writes 2000 to 2199. Depending on how the threads run, a read gives the first
        // value, 1000, or one from that range.
        int value = manager.getOptionInt("Option.Probe.Timeout", nullptr);
        EXPECT_TRUE(value == 1000 || (value >= 2000 && value < 2200)) << value;
    }
    setter.join();
    EXPECT_STREQ(before, "1000");
    EXPECT_STREQ(optionBefore, "1000");
    // After the join the last write counts: 2000 + 199 = 2199.
    EXPECT_EQ(manager.GetPropertyInt("Option.Probe.Timeout"), 2199);
}

TEST(KLECMOptions, PathStringExpandsOnlyALeadingMarker)
{
    CKLECM manager;
    CKLString app = CKLFileUtility::GetAppPath();
    CKLString resources = CKLFileUtility::GetDefaultResourcePath();
    // A path that begins with a marker has its later occurrences expanded too, so the second row
    // holds the folder twice. One that begins otherwise is left as it is. The library root is
    // empty before a start, which leaves "/file", and backslashes become slashes.
    struct Case {
        const char* path;
        std::string expected;
    } cases[] = {
        {"$(DEFAULT_DIR)/Settings", std::string(resources) + "/Settings"},
        {"$(APP_DIR)/a/$(APP_DIR)", std::string(app) + "/a/" + std::string(app)},
        {"/x/$(APP_DIR)/y", "/x/$(APP_DIR)/y"},
        {"$(LIBROOT_DIR)/file", "/file"},
        {"a\\b\\c", "a/b/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(std::string(manager.GetPathString(c.path)), c.expected);
    }
}

TEST(KLECMStart, RefusesAMissingClientAndAMissingRootFolder)
{
    CKLECM manager;
    RecordingClient client;
    SettingsFolder settings;
    KLECMOptionMap options = settings.options();
    EXPECT_EQ(manager.Initialize(nullptr, nullptr, nullptr, &options), KLECM_RESULT_INVALID_PARAMETER);
    // The settings folder exists but this subfolder was never made, so the start fails on the
    // folder alone; client and options are in order.
    options[CKLString("Initialize.RootDir")] = CKLString((settings.path() + "/missing").c_str());
    EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_FILE_NOT_FOUND);
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_FALSE(manager.IsCallbackNotification());
}

TEST(KLECMStart, AMissingUSBPlugInStopsTheStartUnlessTheWrapperOrServiceIsDisabled)
{
    // The built network-setup bundle carries the plug-in; this start must find a bundle without it.
    platform::testing::BundleSearchSandbox container("Wispel.bundle", "com.norvo.linkmere.Wispel");
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    // This option turns the USB wrapper off and would let the start succeed without the plug-in,
    // so it has to go for the failure to show.
    options.erase(CKLString("Initialize.USBDriverWrapper.Disable"));
    EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_UNEXPECTED_ERROR);
    EXPECT_FALSE(manager.IsStarted());

    // With the service disabled the plug-in is no longer needed. The start succeeds, but service
    // and wrapper stay uninitialized, which is why a converter cannot be set below.
    options[CKLString("Initialize.QOSVManager.Disable")] = CKLString("true");
    EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    EXPECT_FALSE(manager.GetQOSVManager()->IsInitialized());
    EXPECT_FALSE(manager.GetUSBDriverWrapper()->IsInitialized());
    TestConverter converter;
    EXPECT_EQ(manager.SetXMLConverter("Config", &converter), KLECM_RESULT_NOT_INITIALIZED);
    manager.Terminate();
}

TEST(KLECMStart, RunsStopsAndStartsAgainFromTheBuiltInOptions)
{
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    EXPECT_TRUE(manager.IsStarted());
    EXPECT_TRUE(manager.IsCallbackNotification());
    // The library root now stands for the root folder given in the options; after Terminate it is
    // empty again.
    EXPECT_STREQ(manager.GetPathString("$(LIBROOT_DIR)/x"), (settings.path() + "/x").c_str());
    EXPECT_TRUE(manager.GetQOSVManager()->IsInitialized());
    EXPECT_NE(manager.GetNIFInfoList(), nullptr);

    TestConverter converter;
    EXPECT_EQ(manager.SetXMLConverter(nullptr, &converter), KLECM_RESULT_INVALID_PARAMETER);
    EXPECT_EQ(manager.SetXMLConverter("Config", &converter), KLECM_RESULT_SUCCESS);
    // The manager hands back the very pointer it was given, not a copy.
    EXPECT_EQ(manager.GetXMLConverter("Config"), &converter);

    ASSERT_TRUE(manager.SetProperty("Option.Added", "1"));
    ASSERT_NE(manager.CreateDummyNIFInfo("00:11:22:33:44:55"), nullptr);
    // A start without a Terminate before it begins afresh: the option added above and the record
    // made above are both gone afterwards.
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    EXPECT_STREQ(manager.GetProperty("Option.Added"), "");
    EXPECT_EQ(manager.GetNIFInfo("00:11:22:33:44:55"), nullptr);

    manager.Terminate();
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_FALSE(manager.IsCallbackNotification());
    EXPECT_STREQ(manager.GetPathString("$(LIBROOT_DIR)/x"), "/x");
    // The options stay until the next start.
    EXPECT_STREQ(manager.GetProperty("Initialize.RootDir"), settings.path().c_str());
    // A second Terminate on a stopped manager is allowed.
    manager.Terminate();
}

TEST(KLECMStart, WithoutLanguageFoldersTheContainerIsTakenFromTheRootFolder)
{
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    KLECMOptionMap options = settings.options();
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    // A packet count above 0 shows that the container was found and read, not just that the start
    // returned success.
    EXPECT_GT(manager.GetKLECMApi()->GetPacketCount("Probe", "Probe"), 0);

    // With language folders the container is looked for in the default language's folder.
    std::filesystem::remove(settings.path() + "/klres200.dat");
    // The container has just been taken out of the root folder and no language folder exists yet,
    // so this start finds it in neither place.
    options[CKLString("Initialize.DisableLocalizeUtility")] = CKLString("false");
    EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_INTERNAL_ERROR);
    EXPECT_FALSE(manager.IsStarted());
    std::filesystem::create_directory(settings.path() + "/Default");
    // A link is enough, as the container is only looked up by its path in the default language's
    // folder.
    std::filesystem::create_symlink(WISPEL_DEFINITION_CONTAINER, settings.path() + "/Default/klres200.dat");
    ASSERT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
    EXPECT_GT(manager.GetKLECMApi()->GetPacketCount("Probe", "Probe"), 0);
    manager.Terminate();
}
