// What the shell asks of the network-setup client and its network record: the external caller's Wi-Fi
// password, the interface mask, the network name and band, and the item rows' clicks.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULItemViewController.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULProgressSheetController.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <functional>
#include <unistd.h>

namespace {

using platform::Value;
using shelltest::ShellUITest;

// Keeps every request that would go to the bundle, so a test can look at the final dictionary that
// startConnectionWithDictionary built from the caller's one.
class RecordingClient : public ZULNetSetupManager {
public:
    int transport(const Value& request) override
    {
        sent.push_back(request);
        // Zero reports the request as accepted. The client answers -1 when it has no bundle to
        // send to.
        return 0;
    }
    // Requests in the order they were sent. The tests read back(), which needs at least one
    // request to have been sent.
    std::vector<Value> sent;
};

class ZULNetSetupClient : public ShellUITest {
protected:
    void TearDown() override
    {
        // The arguments belong to the whole process, so a -pwd set by one test would still be
        // there in the next one if it were not cleared here.
        ZULArgumentsManager::setProcessArguments({});
        ShellUITest::TearDown();
    }
};

TEST_F(ZULNetSetupClient, ExternalCallerWiFiRequestsCarryThePasswordFromTheRequestOrTheCommandLine)
{
    shelltest::TemporaryFolder root("netsetup-root");
    // Declared after the folder and therefore destroyed before it, so the system root no longer
    // points into the folder when the folder goes.
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto client = std::make_shared<RecordingClient>();
    auto wifi = Value::dictionary({ { "ConnectionType", "8" }, { "SSID", "Office" } });

    // No request file exists yet, so this first call shows the plain mode: neither a password nor
    // the keychain flag is added.
    client->startConnectionWithDictionary(wifi);
    EXPECT_FALSE(client->sent.back().contains("Password")) << "not in the external-caller mode";
    EXPECT_FALSE(client->sent.back().contains("UsbKeychainPassword"));

    auto request = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    // The folder has to be made by this function, before the file is written: a request counts
    // only in a private folder, as the next test shows. From the moment the file exists the client
    // is in the external-caller mode.
    ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
    ASSERT_TRUE(platform::PropertyList::writeFile(wifi, request));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Eight letters and a newline make the nine bytes. The pipe holds them until the client reads,
    // so no second thread is needed, and closing the write end lets the reader meet the end of the
    // data. The newline is not part of the expected password.
    ASSERT_EQ(::write(pipeEnds[1], "fromPipe\n", 9), 9);
    ::close(pipeEnds[1]);
    struct Case {
        std::vector<std::string> arguments;
        Value request;
        const char* password; // nullptr: the keychain flag instead
    };
    // A deep copy, because the other cases share wifi and the loop checks that it never gains a
    // password.
    auto withPassword = wifi.deepCopy();
    withPassword.set("Password", "inFile");
    // The rows fix the order of precedence: a password in the request wins over the command line,
    // and -pwdfd wins over -pwd. An empty -pwd counts as no password and leads to the keychain
    // flag, just like no option at all. The pipe can be read once, so just one row uses it.
    const Case cases[] = {
        { { "Torvane", "-pwd", "s3cret" }, wifi, "s3cret" },
        { { "Torvane", "-pwdfd", std::to_string(pipeEnds[0]), "-pwd", "s3cret" }, wifi, "fromPipe" },
        { { "Torvane", "-pwd", "s3cret" }, withPassword, "inFile" },
        { { "Torvane", "-pwd", "" }, wifi, nullptr },
        { { "Torvane" }, wifi, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        ZULArgumentsManager::setProcessArguments(c.arguments);
        client->startConnectionWithDictionary(c.request);
        const auto& sent = client->sent.back();
        // Each request carries exactly one of the two keys, so both branches also check that the
        // other key is absent.
        if (c.password) {
            EXPECT_EQ(sent.get("Password"), Value(c.password));
            EXPECT_FALSE(sent.contains("UsbKeychainPassword"));
        } else {
            EXPECT_EQ(sent.get("UsbKeychainPassword"), Value(true)) << "a Boolean, not the text YES";
            EXPECT_FALSE(sent.contains("Password"));
        }
        EXPECT_FALSE(wifi.contains("Password")) << "the caller's dictionary stays as it was";
    }
    // Must be read before the next request, which has the type 3 and would replace the 8 left by
    // the loop.
    EXPECT_EQ(client->currentConnectionTypeString(), "8");
    // The request file is still in place and the command line still has no password, so the
    // missing SSID is the only reason for leaving the flag out.
    client->startConnectionWithDictionary(Value::dictionary({ { "ConnectionType", "3" } }));
    EXPECT_FALSE(client->sent.back().contains("UsbKeychainPassword")) << "no SSID: not a Wi-Fi request";

    // Reads at most 1 << 24 bytes, which is 16 MiB.
    auto log = platform::File::read(shelltest::testLogPath(), 1 << 24);
    ASSERT_TRUE(log);
    // Finding this warning proves that the log was written during the -pwd cases. Without it the
    // two searches below would also succeed on an empty log.
    EXPECT_NE(log->find("W:the Wi-Fi password came as -pwd"), std::string::npos);
    EXPECT_EQ(log->find("s3cret"), std::string::npos) << "no password reaches the log";
    EXPECT_EQ(log->find("fromPipe"), std::string::npos);

    // A reply handed straight to the client, as if the bundle had sent it. The -3000 in it arrives
    // in the request file as the return code 0, and the file keeps the keys it had, such as the
    // SSID.
    client->messageFromWispel(Value::dictionary(
        { { "ConnectionType", "8" }, { "TaskID", "100" }, { "TaskState", "2" }, { "TaskResult", "-3000" } }));
    auto written = platform::PropertyList::readFile(request);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->get("ReturnCode"), Value("0"));
    EXPECT_EQ(written->get("SSID"), Value("Office"));
}

// The request file is trusted only in the user's own folder (0700, no link) and as the user's own
// regular file; a planted file or a link is no request, and nothing is written through it.
TEST_F(ZULNetSetupClient, RequestFileOutsideAPrivateFolderOrThroughALinkIsNoRequest)
{
    shelltest::TemporaryFolder root("request-root");
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto application = ZULAppManager::sharedManager();
    auto folder = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIFolderPath());
    auto request = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    // A well-formed request outside the folder. A case that links to it can therefore be refused
    // only because of the link, and any write through the link would leave a trace here.
    auto target = root.path() / "victim.plist";
    auto wifi = Value::dictionary({ { "ConnectionType", "3" } });
    ASSERT_TRUE(platform::PropertyList::writeFile(wifi, target));

    struct Case {
        const char* name;
        // An ASSERT inside such a function leaves only that function, not the test, and it needs
        // the void return type. The functions capture the locals by reference, so the table must
        // not outlive this test.
        std::function<void()> arrange;
        bool trusted;
    };
    const Case cases[] = {
        { "private folder, own file",
            [&] {
                ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
                ASSERT_TRUE(platform::PropertyList::writeFile(wifi, request));
            },
            true },
        { "folder open to others",
            [&] {
                std::filesystem::create_directories(folder);
                // The file itself is as good as in the first case. The mode 0755 is the single
                // difference, so it alone must cause the refusal.
                std::filesystem::permissions(folder, std::filesystem::perms(0755));
                ASSERT_TRUE(platform::PropertyList::writeFile(wifi, request));
            },
            false },
        { "request is a link",
            [&] {
                ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
                std::filesystem::create_symlink(target, request);
            },
            false },
        { "folder is a link",
            [&] {
                std::filesystem::create_directories(root.path() / "elsewhere");
                // The real folder has the private mode and holds a valid request, which leaves the
                // link as the only ground for refusal.
                std::filesystem::permissions(root.path() / "elsewhere", std::filesystem::perms(0700));
                ASSERT_TRUE(platform::PropertyList::writeFile(wifi, root.path() / "elsewhere/norvotempEI.plist"));
                // Only the parent is created, because the name of the folder itself must be free
                // for the link.
                std::filesystem::create_directories(folder.parent_path());
                std::filesystem::create_directory_symlink(root.path() / "elsewhere", folder);
            },
            false },
        { "request is a folder",
            [&] {
                ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
                std::filesystem::create_directories(request);
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without the folder. When the folder is a link, remove_all deletes the
        // link and does not follow it, so the folder behind it stays.
        std::filesystem::remove_all(folder);
        c.arrange();
        // The mode, the reading and the writing must agree: a request that is not trusted for one
        // of them is not trusted for the others.
        EXPECT_EQ(application->isHalvernMode(), c.trusted);
        EXPECT_EQ(application->dictionaryOfHalvern().has_value(), c.trusted);
        EXPECT_EQ(application->writeReturnCodeToHalvernFile(-3001), c.trusted);
    }
    // Read once after all cases, since a return code written by any of them through the file link
    // would still be there.
    auto victim = platform::PropertyList::readFile(target);
    ASSERT_TRUE(victim);
    EXPECT_FALSE(victim->contains("ReturnCode")) << "nothing is written through a link";
    std::filesystem::remove_all(folder);
}

TEST(ZULNetworkAvailability, ReadsTheBundlesInformationKeys)
{
    ZULNetworkAvailability none;
    EXPECT_EQ(none.nicAvailability(), 0u);
    EXPECT_EQ(none.ssidString(), std::nullopt);
    EXPECT_FALSE(none.is5GHz());
    EXPECT_FALSE(none.canCablelessSetupWithFlagFGH(true));

    // Builds only the network-interface part of the information. HasEnableNIC is true as soon as
    // one of the three kinds is present.
    auto nic = [](bool wired, bool wireless, bool direct) {
        return Value::dictionary({ { "GetNICAvailability",
            Value::dictionary({ { "HasEnableNIC", wired || wireless || direct }, { "HasEnableWiredNIC", wired },
                { "HasEnableWirelessNIC", wireless }, { "HasEnableWiFiDirect", direct } }) } });
    };
    // Wired and wireless together fill the two low bits and give 3, Wi-Fi Direct is the bit 4, and
    // all three make 3 + 4 = 7.
    EXPECT_EQ(ZULNetworkAvailability(nic(true, true, false)).nicAvailability(), 3u);
    EXPECT_EQ(ZULNetworkAvailability(nic(false, false, true)).nicAvailability(), 4u);
    EXPECT_EQ(ZULNetworkAvailability(nic(true, true, true)).nicAvailability(), 7u);

    auto info = nic(false, true, false);
    // The flags come both as Booleans and as the texts true and false, and both forms must be
    // understood. The text false below must not count as set merely because it is not empty.
    info.set("GetWirelessSSIDInfo", Value::dictionary({ { "SSID", "Home-5G" }, { "Is5GHz", "true" } }));
    info.set("GetCablelessSetupCapabilityWithHWType2", Value::dictionary({ { "CanCablelessSetup", true } }));
    info.set("GetSimpleAPSetupCapabilityWithHWType", Value::dictionary({ { "CanSimpleAPSetup", "false" } }));
    ZULNetworkAvailability wireless(info);
    EXPECT_EQ(wireless.ssidString(), "Home-5G");
    EXPECT_TRUE(wireless.is5GHz());
    EXPECT_TRUE(wireless.canCablelessSetupWithFlagFGH(true)) << "with the flag the capability alone counts";
    EXPECT_FALSE(wireless.canCablelessSetupWithFlagFGH(false)) << "a computer at 5 GHz cannot without it";
    EXPECT_FALSE(wireless.canSimpleAPSetup());
    // A value of the wrong type, at the top or under a known key, reads like missing information
    // and gives an empty mask.
    EXPECT_EQ(ZULNetworkAvailability(Value("not a dictionary")).nicAvailability(), 0u);
    EXPECT_EQ(ZULNetworkAvailability(Value::dictionary({ { "GetNICAvailability", "junk" } })).nicAvailability(), 0u);
}

class RowController : public ZULItemViewController {
public:
    void mouseDown(ZULItemView&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(ZULNetSetupClient, ItemRowsTellTheirControllerAndIndeterminateSheetsWaitForThePage)
{
    auto controller = std::make_shared<RowController>();
    controller->setView(std::make_shared<ZULItemView>(platform::ui::Rect { 0, 0, 100, 30 }));
    auto row = std::static_pointer_cast<ZULItemView>(controller->view());
    // The row gets a plain pointer, so the controller must live as long as the row can be clicked.
    // The local shared pointer sees to that.
    row->setDelegate(controller.get());
    row->mouseDown({ 5, 5 });
    EXPECT_EQ(controller->clicks, 1);

    auto main = std::make_shared<platform::ui::Window>();
    main->orderFront();
    ZULAppManager::sharedManager()->setWindow(main);
    auto sheet = ZULProgressSheetController::initWithDefaultNib();
    // Empty until the handler runs, which keeps a sheet that is still open apart from one that
    // ended with the code 0.
    std::optional<long> ended;
    ASSERT_TRUE(sheet->showIndeterminateProgressSheet([&](long code) { ended = code; }));
    EXPECT_TRUE(sheet->progressIndicator()->isIndeterminate());
    EXPECT_TRUE(sheet->progressIndicator()->isAnimating());
    // Thirty seconds of the test clock pass without ending the sheet: it has no time limit of its
    // own. Only the explicit call below ends it, and the handler has run by the time that call
    // returns.
    m_clock->advance(std::chrono::seconds(30));
    EXPECT_FALSE(ended);
    sheet->endSheetWithReturnCode(1);
    EXPECT_EQ(ended, 1);
}

} // namespace
