// Start-up, shut-down, strings and paths of the setup facade on a sandbox settings tree.
#include <testing/netsetup/FacadeTestSupport.h>

#include <testing/BundleSearchSandbox.h>

#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/OSVersion.h>
#include <netsetup/xml-script/CKLXmlDocument.h>


TEST(KLHBKFacade, TheBuiltSettingsAreEncipheredContainersOfTheReadableOnes)
{
    for (const char* name : {"klres300", "klres304"}) {
        SCOPED_TRACE(name);
        std::string built = std::string(WISPEL_FACADE_SETTINGS) + "/Framework/" + name + ".dat";
        // The first four bytes are read without any deciphering. A file that starts with "<?xm"
        // would be readable XML, which the built settings must not be.
        std::ifstream raw(built, std::ios::binary);
        char magic[4] = {};
        raw.read(magic, 4);
        EXPECT_NE(std::string(magic, 4), "<?xm");
        // The second half reads the same file through the deciphering stream. Only a sound
        // container gives a document with the expected root element.
        CKLEEFileStream stream;
        stream.SetFilePath(built.c_str());
        CKLXmlDocument document;
        document.Load(stream);
        ASSERT_NE(document.GetRootElement(), nullptr);
        EXPECT_EQ(std::string(document.GetRootElement()->GetLocalName()),
                  std::string(name) == "klres300" ? "Configurations" : "FixPropertyInfo");
    }
}

TEST(KLHBKFacade, StartsOnItsOwnThreadAndStopsAgain)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    // The result must be delivered on a thread other than the caller's, so a listener has to
    // expect calls from outside its own thread.
    EXPECT_NE(listener.threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(facade.IsInitialized());
    EXPECT_EQ(facade.GetAppBootMode(), "Normal");
    unsigned char klpc = 0;
    facade.GetSupportKLPCTypeVersion(klpc);
    // This and the values after it come from the sandbox's settings, so a change to those settings
    // has to be followed here.
    EXPECT_EQ(klpc, 3);
    unsigned short cableless = 0;
    facade.GetSupportCablelessTypeVersion(cableless);
    EXPECT_EQ(cableless, 2);
    int major = 0, minor = 0;
    facade.GetSupportAuthenticationVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    // The communication tests for mode 10 rest on this minimum: type 0x1F is refused and 0x20 is
    // relayed.
    EXPECT_EQ(facade.GetCommunicationManager()->GetMinimumHardwareType(), 0x20u);
    EXPECT_EQ(facade.GetCommunicationManager()->GetConverter()->GetFixPropertyTable().size(), 2u);

    EXPECT_EQ(facade.Terminate(), KLHBK_RESULT_SUCCESS);
    // The line of the start-up is at index 0, so the end is known once a second line is there.
    ASSERT_TRUE(listener.waitFor(2));
    EXPECT_EQ(listener.lines()[1], "OnTerminate");
    EXPECT_FALSE(facade.IsInitialized());
    // A second call has nothing left to stop and says so by its result.
    EXPECT_EQ(facade.Terminate(), KLHBK_RESULT_NOT_INITIALIZED);
}

TEST(KLHBKFacade, FailedStartUpsLeaveItUninitialisedWithEveryManagerTerminated)
{
    // Each case spoils one thing, so the expected number belongs to that fault: 12 for a bad root
    // folder or device information, 13 for the wrong root element, 4 for a value that is not
    // hexadecimal, 20 for a missing file and 21 for a system that is too old.
    struct Case {
        const char* what;
        std::vector<std::string> leftOut;
        const char* rootChildren;
        const char* deviceInfo;
        const char* osVersion;
        bool missingFolder;
        bool badRoot;
        int expected;
    } cases[] = {
        {"settings folder missing", {}, "", nullptr, nullptr, true, false, 12},
        {"device information without product type", {}, "", "<DInfo mn=\"X\" kls_dm=\"false\"/>", nullptr, false,
         false, 12},
        {"device information with WAC mode 5", {}, "", "<DInfo kls_sf=\"0\" kls_dm=\"true\" wac_md=\"5\"/>", nullptr,
         false, false, 12},
        {"wrong root element", {}, "", nullptr, nullptr, false, true, 13},
        {"protocol type not hexadecimal", {}, "  <KLPCMaxType value=\"zz\"/>\n", nullptr, nullptr, false, false, 4},
        {"fixed properties missing", {"klres304.dat"}, "", nullptr, nullptr, false, false, 20},
        {"settings file missing", {"klres300.dat"}, "", nullptr, nullptr, false, false, 20},
        {"system too old", {}, "", nullptr, "10.4.10", false, false, 21},
        {"definitions missing", {"klres200.dat"}, "", nullptr, nullptr, false, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SandboxRoot root(c.leftOut);
        if (*c.rootChildren)
            root.writeSettings("", c.rootChildren);
        // The replacement is well-formed XML, so the start-up gets as far as the root element and
        // fails on its name, not on the parsing.
        if (c.badRoot) {
            std::ofstream(root.folder() / "Framework" / "klres300.dat")
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings/>";
        }
        // The parameters hold bare pointers into this string and into missing below, so both must
        // live until the start-up has finished.
        std::string deviceInfo = (root.folder() / "klsconf.xml").string();
        if (c.deviceInfo)
            std::ofstream(deviceInfo) << c.deviceInfo;
        // The changed system version lasts until the end of this round of the loop. It therefore
        // covers the start-up and does not reach the next case.
        std::unique_ptr<OSVersionSetting> os;
        if (c.osVersion)
            os = std::make_unique<OSVersionSetting>(c.osVersion);
        RecordingListener listener;
        CKLHBK facade;
        KLHBK_InitializeParam param = paramsFor(root, &listener);
        std::string missing = root.path() + "/nowhere";
        if (c.missingFolder)
            param.rootPath = missing.c_str();
        if (c.deviceInfo)
            param.deviceInfoFilePath = deviceInfo.c_str();
        EXPECT_EQ(startFacade(facade, param, listener), c.expected);
        EXPECT_FALSE(facade.IsInitialized());
        // The start-up can fail at different stages, so the managers are asked one by one whether
        // any of them was left initialized.
        EXPECT_FALSE(facade.GetCommunicationManager()->isInitialize());
        EXPECT_FALSE(facade.GetStringManager()->isInitialize());
        EXPECT_FALSE(facade.GetTargetNIFInfoManager()->isInitialize());
        EXPECT_FALSE(facade.GetAppSequenceManager()->isInitialize());
        EXPECT_FALSE(facade.GetCablelessSetupManager()->isInitialize());
        // After a failed start-up the caller has nothing to terminate.
        EXPECT_EQ(facade.Terminate(), KLHBK_RESULT_NOT_INITIALIZED);
    }
}

namespace {
// A settings stream whose first read waits until released, which holds the start-up run.
class HoldingStream : public CKLStringStream {
public:
    // The lock is given up before the real read. Once released, the flag stays set, so later reads
    // pass without waiting.
    int Read(unsigned char* buffer, int count) override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_reading = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_release; });
        }
        return CKLStringStream::Read(buffer, count);
    }
    // Answers false if no read has begun within 60 seconds, so a start-up that never touches the
    // settings fails the test instead of blocking it.
    bool waitForRead()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_reading; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_release = true;
        m_changed.notify_all();
    }

private:
    // Guards the two flags, which are shared between the start-up's thread and the test's thread.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reading = false;
    bool m_release = false;
};
} // namespace

TEST(KLHBKFacade, InitializeAndTerminateAnswerRunningWhileTheStartUpRuns)
{
    SandboxRoot root;
    // Declared before the facade, which reads from it through a pointer, so that it is destroyed
    // after the facade.
    HoldingStream settings;
    // The sandbox's own settings are copied into the stream, so the start-up can succeed once it
    // is let go.
    std::ifstream in(root.folder() / "Framework" / "klres300.dat");
    std::stringstream text;
    text << in.rdbuf();
    settings.SetString(text.str().c_str());
    RecordingListener listener;
    CKLHBK facade;
    KLHBK_InitializeParam param = paramsFor(root, &listener);
    param.settingsStream = &settings;
    // Success here means only that the start-up has begun. Its outcome comes later with
    // OnInitialize.
    ASSERT_EQ(facade.Initialize(param), KLHBK_RESULT_SUCCESS);
    // From here on the start-up is known to be in progress, so the next two answers do not depend
    // on timing.
    ASSERT_TRUE(settings.waitForRead());
    EXPECT_EQ(facade.Initialize(param), KLHBK_RESULT_RUNNING);
    EXPECT_EQ(facade.Terminate(), KLHBK_RESULT_RUNNING);
    settings.release();
    ASSERT_TRUE(listener.waitFor(1));
    EXPECT_EQ(listener.lines()[0], "OnInitialize result=0");
    // The Terminate() refused above must have left no trace: the start-up ended well, and this
    // call is the one that stops the facade.
    EXPECT_EQ(facade.Terminate(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(listener.waitFor(2));
}

TEST(KLHBKFacade, InitializeRefusesMissingCallbackAndBothModesZero)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    KLHBK_InitializeParam param = paramsFor(root, nullptr);
    EXPECT_EQ(facade.Initialize(param), KLHBK_RESULT_INVALID_PARAMETER);
    param = paramsFor(root, &listener);
    // Both modes are set to zero together, which is the combination that is refused.
    param.appMode = 0;
    param.connectionMode = 0;
    EXPECT_EQ(facade.Initialize(param), KLHBK_RESULT_INVALID_PARAMETER);
    // A refusal is told by the return value alone, and the listener gets no OnInitialize for it.
    EXPECT_EQ(listener.count(), 0u);
}

TEST(KLHBKFacade, StringsFollowTheAcceptedLanguagesAndTheModel)
{
    SandboxRoot root;
    // The list asks for Austrian German first and French second. "de-AT" is met by the strings for
    // "de", so French is not used.
    root.writeSettings("", "  <AcceptLanguage value=\"de-AT,fr\"/>\n");
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    EXPECT_EQ(facade.GetString("NIFLIST_ITEM_NETWORK_DEVICE"), "Netzwerkgerät");
    EXPECT_EQ(facade.GetLangCode(), "de");
    // An unknown key comes back as its own text, but with the two characters backslash and n
    // turned into a line break.
    EXPECT_EQ(facade.GetString("NO_SUCH_KEY\\nX"), "NO_SUCH_KEY\nX");
    EXPECT_EQ(facade.GetStringEx("MSG_SEARCH"), "Searching Drucker...\nPlease wait.");
    // An empty second argument gives the same text as the call without one.
    EXPECT_EQ(std::string(facade.GetStringExV2("MSG_SEARCH", "")), std::string(facade.GetStringEx("MSG_SEARCH")));
}

TEST(KLHBKFacade, PathsExpandTheFrameworkRootOnlyAtTheStart)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    EXPECT_EQ(std::string(facade.GetPathString("$(FWROOT_DIR)/Framework")), root.path() + "/Framework");
    // The placeholder stands in the middle here and must come back unchanged.
    EXPECT_EQ(facade.GetPathString("x/$(FWROOT_DIR)"), "x/$(FWROOT_DIR)");
    // The language folder is put between the given folder and the file name, which here is
    // "Default".
    EXPECT_EQ(std::string(facade.GetLocalizedPathString("$(FWROOT_DIR)/Strings/00", "StringInfo.xml")),
              root.path() + "/Strings/00/Default/StringInfo.xml");
}

TEST(KLHBKFacade, AuthenticationVersionTexts)
{
    // One digit, a point and one digit are accepted, so "1.2" gives 1 and 2. Two digits after the
    // point, a missing point, a letter and null all give -1 for both parts.
    struct Case {
        const char* text;
        int major, minor;
    } cases[] = {{"1.2", 1, 2}, {"12", -1, -1}, {"1.23", -1, -1}, {"a.2", -1, -1}, {nullptr, -1, -1}};
    for (const Case& c : cases) {
        // Starting from 0 shows that the -1 of a refused text is written by the call.
        int major = 0, minor = 0;
        CKLHBK::MakeAuthenticationVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

TEST(KLHBKFacade, ListenersAndInternalErrors)
{
    SandboxRoot root;
    RecordingListener listener;
    RecordingListener extra;
    CKLHBK facade;
    EXPECT_EQ(facade.AddCallbackIF(&extra), KLHBK_RESULT_NOT_INITIALIZED);
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    EXPECT_EQ(facade.AddCallbackIF(&extra), KLHBK_RESULT_SUCCESS);
    // A listener registered twice would hear everything twice, so the second registration is
    // refused.
    EXPECT_EQ(facade.AddCallbackIF(&extra), KLHBK_RESULT_ALREADY_REGISTERED);
    EXPECT_EQ(facade.AddCallbackIF(nullptr), KLHBK_RESULT_INVALID_PARAMETER);
    // The error is relayed before the call returns, so the last lines can be checked without a
    // wait.
    facade.OnInternalError(1004);
    EXPECT_EQ(listener.lines().back(), "OnInternalError 1004");
    EXPECT_EQ(extra.lines().back(), "OnInternalError 1004");
    facade.SetCallbackNotification(false);
    // Not relayed while notification is off, so 1004 stays the last line.
    facade.OnInternalError(7);
    EXPECT_EQ(listener.lines().back(), "OnInternalError 1004");
    facade.RemoveCallbackIF(&extra);
    facade.SetCallbackNotification(true);
    // The error 8 goes out with notification on again. The removed listener must still end with
    // 1004, although it was taken out while notification was off.
    facade.OnInternalError(8);
    EXPECT_EQ(extra.lines().back(), "OnInternalError 1004");
}

TEST(KLHBKFacade, ScreenOperationsAreTheSequenceManagersAnswers)
{
    // The built network-setup bundle carries a Wi-Fi helper; this facade must find a bundle without one.
    platform::testing::BundleSearchSandbox container("Wispel.bundle", "com.norvo.linkmere.Wispel");
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    CHBKAppSequenceManager& sequence = *facade.GetAppSequenceManager();
    EXPECT_EQ(facade.GetCurrentPageID(), 1);
    EXPECT_EQ(facade.GetCategolyID(), sequence.GetCategolyID());
    // The sequence manager answers with a number, and the facade turns 1 into true and anything
    // else into false.
    EXPECT_EQ(facade.CanGoNext(), sequence.CanGoNext() == 1);
    EXPECT_EQ(facade.CanGoBack(), sequence.CanGoBack() == 1);
    // The search has no guide-opening event: the page stays and the facade hears why.
    listener.clear();
    // The return value is the page after the operation, still 1 as before.
    EXPECT_EQ(facade.DoGuideOpeningPage(), 1);
    EXPECT_EQ(listener.lines(), std::vector<std::string>{"OnInternalError 1001"});
    EXPECT_FALSE(facade.CanDoHelp());
    EXPECT_EQ(facade.GetConnectionType(), 10u);
    // No Wi-Fi helper bundle in this process: the cableless manager is not initialized.
    EXPECT_EQ(facade.ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_NOT_INITIALIZED);
}

TEST(KLHBKFacade, TerminateForgetsTheNetworkNameAndPassPhrase)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    KLHBK_InitializeParam param = paramsFor(root, &listener);
    param.ssid = "HomeNet";
    param.password = "secret-phrase";
    ASSERT_EQ(startFacade(facade, param, listener), 0);
    // Checked before the end as well, since the last check would otherwise pass for credentials
    // that had never been kept.
    EXPECT_TRUE(facade.GetCablelessSetupManager()->HasKeptCredentials());
    ASSERT_EQ(facade.Terminate(), KLHBK_RESULT_SUCCESS);
    // The credentials are looked at only after OnTerminate has arrived, when the shut-down has
    // reported its end.
    ASSERT_TRUE(listener.waitFor(2));
    EXPECT_FALSE(facade.GetCablelessSetupManager()->HasKeptCredentials());
}

TEST(KLHBKProcessCheck, RequiredFilesInAnyOfTheFiveFolders)
{
    // The definitions may come as klres200.dat alone or as the four files 201, 202, 203 and 206.
    // The third case lacks 206 and gives 20. The second case also spreads the files over three
    // folders.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int expected;
    } cases[] = {
        {"container alone", {"Framework/klres300.dat", "Framework/klres304.dat", "Framework/klres200.dat"}, 0},
        {"the four definition files",
         {"Framework/klres300.dat", "Strings/00/Default/klres304.dat", "UI/00/Default/klres201.dat",
          "Framework/klres202.dat", "Framework/klres203.dat", "Framework/klres206.dat"},
         0},
        {"one definition file short",
         {"Framework/klres300.dat", "Framework/klres304.dat", "Framework/klres201.dat", "Framework/klres202.dat",
          "Framework/klres203.dat"},
         20},
        {"a folder counts", {"Framework/klres300.dat/", "Framework/klres304.dat", "Framework/klres200.dat"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::TempFolder folder;
        for (const std::string& file : c.files) {
            // A trailing slash makes a folder of that name, which the check accepts in place of a
            // file.
            if (file.back() == '/')
                fs::create_directories(folder.path() / file);
            else
                folder.write(file, "x");
        }
        CHBKProcessCheck check;
        check.SetSettingsFolder(folder.path().c_str());
        EXPECT_EQ(check.StartCheck("00", "00"), c.expected);
    }
    // Missing files decide before the system's version.
    OSVersionSetting old("10.4.10");
    platform::testing::TempFolder empty;
    CHBKProcessCheck check;
    check.SetSettingsFolder(empty.path().c_str());
    // The start-up gives 21 for this system version when its files are there. With an empty folder
    // the answer is 20, so the files are checked first.
    EXPECT_EQ(check.StartCheck("00", "00"), 20);
}
