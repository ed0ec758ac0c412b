// Runs of the assistant from the choice of connection (page 11) to the completion or an error page, on
// the sample medium with the scripted bundle, as a user clicks through them.
#include "ScriptedConnectDevices.h"

#include <testing/assistant/ConnectTestSupport.h>

#include <torvane/ZULTextField.h>

#include <connect/ZULAPConfigSSIDSettingViewController.h>
#include <connect/ZULConnectionGuidePages.h>
#include <connect/ZULConnectionRoutePages.h>
#include <connect/ZULPrinterListSheetController.h>

#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULPrinter.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/Alert.h>
#include <platform/ui/UserEvents.h>

namespace {

using namespace connecttest;
using platform::ui::UserEvents;

// Drives the assistant through its window and collects what each test compares: the pages in
// m_pages, the messages sent to the bundle and the texts on the error page. Alerts are answered
// automatically, so a question in the middle of a run does not stop it.
class ConnectionWalk : public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        answerAlerts();
    }
    void TearDown() override
    {
        stopMainArea();
        ConnectUITest::TearDown();
    }

    // The main area in a window, first page 11 (the test-mode result of the initial page) unless the
    // external caller chooses it.
    void start(Value pageSettings = Value::dictionary(), bool fromPage11 = true)
    {
        // The copy keeps the added "Default" entry out of the caller's dictionary.
        auto settings = pageSettings.deepCopy();
        if (fromPage11)
            settings.set("Default", Value::dictionary({ { "Result", 11 } }));
        startMainArea(settings);
        record();
    }
    void click(std::string_view identifier)
    {
        auto clicked = UserEvents::click(*m_window, identifier);
        ASSERT_TRUE(clicked) << identifier << ": " << clicked.error().describe();
        // Work queued by the click runs before the test looks at the page. Steps that depend on
        // time need wait() as well.
        platform::RunLoop::current().runUntilIdle();
        record();
    }
    void wait(double seconds)
    {
        advance(seconds);
        record();
    }
    // Every page the main area shows is noted by the observer; nothing to do between steps.
    void record() { }
    unsigned current() const { return ZULSequenceManager::sharedManager()->currentSequence(); }
    // The line of the connection-error page that says what failed.
    std::string shownReason() const
    {
        // A missing view and a view of another type both give a null field, and the marker text
        // then shows up in the failed comparison instead of a crash.
        auto* field = dynamic_cast<ZULTextField*>(m_window->contentView()->findView("reason"));
        return field ? field->stringValue() : std::string("<no reason line>");
    }
    // The ConnectionType and TaskState of every message sent after the initialize request.
    std::vector<std::string> messages()
    {
        // A message with a TaskState becomes type/TaskID/TaskState, as in "10003/200/1"; one
        // without it is the bare type, as in "3".
        std::vector<std::string> out;
        for (const auto& message : sent()) {
            auto text = message.get("ConnectionType").toString();
            if (message.contains("TaskState"))
                text += "/" + message.get("TaskID").toString() + "/" + message.get("TaskState").toString();
            out.push_back(text);
        }
        return out;
    }

    // A complete setup run for one connection type: four progress replies, then reply 100, which
    // alone carries the result and the extra keys. Calling it with (3, -3001) lets a wired setup
    // go through its stages and fail at the end.
    static Value setupReplies(int type, int result, Value extra = Value::dictionary())
    {
        return rule(match({ { "ConnectionType", std::to_string(type) }, { "TaskID", Value() } }),
            { reply(type, 201, 2), reply(type, 101, 2), reply(type, 102, 2), reply(type, 205, 2),
                reply(type, 100, 2, result, extra) });
    }
    // Answers the two requests a run from page 11 begins with: 10002 gets the list of printers,
    // empty by default, and 10003 gets the network information for the mask.
    Value probeAndNetwork(unsigned mask, Value printers = Value::array())
    {
        return Value::array({ rule(match({ { "ConnectionType", "10002" }, { "TaskState", Value() } }),
                                  { reply(10002, 101, 2, 0, Value::dictionary({ { "DeviceList", printers } })) }),
            rule(match({ { "ConnectionType", "10003" }, { "TaskState", Value() } }),
                { reply(10003, 200, 2, 0, Value::dictionary({ { "KLSF", networkInfo(mask) } })) }) });
    }
    // The mask goes into both the reply to 10003 and the NetworkInfo entry, so the two sources
    // describe the same computer. The keychain holds a password for "Office" only, which the
    // access-point test relies on.
    void useScript(unsigned mask, std::vector<Value> rules, Value printers = Value::array())
    {
        auto all = probeAndNetwork(mask, printers);
        for (auto& item : rules)
            all.append(item);
        script(Value::dictionary({ { "Rules", all }, { "NetworkInfo", networkInfo(mask) },
            { "Keychain", Value::dictionary({ { "Office", "stored-pw" } }) } }));
    }

    // The device ID the USB page searched for. It is a member because the scripted search writes
    // it from a callback that captures this.
    std::string m_searched;
};

TEST_F(ConnectionWalk, WiredLANFromTheChoiceToTheCompletionPage)
{
    useScript(1, { setupReplies(3, 0) });
    start();
    // The start of page 11 is covered by a progress sheet, still up after one second; six seconds
    // take the run past it, so the choice can be clicked.
    wait(6);
    click("lan");
    click("next");
    wait(12); // the network check re-checks for a wireless interface before it decides
    EXPECT_EQ(caches().connectionType, 2u);
    click("next");
    wait(2);
    // Only two clicks on Next are made: the first leads from 11 through 12 and 15 to the guide on
    // 20, the second through 38 to the completion on 52.
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 15, 20, 38, 52 })) << "the firewall warning passes itself";
    // The two opening requests go out first, then one message with TaskState 1 for each of their
    // replies (200 and 101), and the setup request comes last.
    EXPECT_EQ(messages(), (std::vector<std::string> { "10002", "10003", "10003/200/1", "10002/101/1", "3" }));
    EXPECT_EQ(sent().back().get("ConnectionType"), Value("3"));
}

TEST_F(ConnectionWalk, USBWaitsForTheRegistrationThenCompletes)
{
    useScript(3, {});
    // The scripted devices go in before start(), so they are in place by the time the USB page
    // asks for its search.
    injectConnectDevices()->usbSearch =
        [this](const std::string& deviceID, bool, const std::string&, std::function<void(std::size_t)> found) {
            m_searched = deviceID;
            // One match is reported 20 seconds after the search starts. The test waits exactly
            // that long, still sees page 21, and gives the page three more seconds to move on.
            platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(20), [found] { found(1); });
            return std::function<void()>();
        };
    start();
    wait(6);
    click("usb");
    click("next");
    EXPECT_EQ(current(), 21u);
    EXPECT_EQ(m_searched, "NORVO NV-Demo 300");
    wait(20);
    EXPECT_EQ(current(), 21u) << "the connected page shows for a moment";
    wait(3);
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 21, 52 }));
    EXPECT_EQ(caches().connectionType, 1u);
}

TEST_F(ConnectionWalk, APrinterAlreadyOnTheNetworkIsChosenFromTheListAndOnlyItsScannerIsSetUp)
{
    auto printers = Value::array({ Value::dictionary({ { "ModelName", "Sample Inkjet 100" }, { "ConnectType", "1" },
        { "MACAddress", "001122334455" }, { "IPAddress", "192.168.0.10" } }) });
    // The first rule answers the message sent after the choice by ending task 101, which lets the
    // run leave the list. The second ends the scanner's setup with -3000, a result that still
    // leads to the completion page.
    useScript(3,
        { rule(match({ { "ConnectionType", "10002" }, { "TaskState", "1" } }), { reply(10002, 101, 1) }),
            rule(match({ { "ConnectionType", "10004" } }), { reply(10004, 205, 2), reply(10004, 100, 2, -3000) }) },
        printers);
    start();
    wait(1);
    ASSERT_NE(m_window->attachedSheet(), nullptr);
    EXPECT_EQ(m_window->attachedSheet()->identifier(), "progressSheet") << "the list waits for the progress sheet";
    wait(5);
    auto sheet = m_window->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->identifier(), "printerListSheet") << "the printers found are offered";
    // The fixture's click() addresses the main window, so controls on a sheet are clicked through
    // UserEvents with the sheet itself.
    ASSERT_TRUE(UserEvents::clickTableCell(*sheet, "printers", 0, "name"));
    ASSERT_TRUE(UserEvents::click(*sheet, "right"));
    EXPECT_FALSE(UserEvents::click(*sheet, "right")) << "after Next neither button can be clicked again";
    wait(1);
    EXPECT_EQ(caches().connectionType, 10u);
    ASSERT_TRUE(caches().selectedPrinter);
    EXPECT_EQ(caches().selectedPrinter->macAddress, "001122334455");
    wait(3);
    // Pages 12 and 20 are missing: with a printer chosen from the list the run needs neither the
    // network check nor the wired guide.
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 15, 42, 52 }));
    // The MAC address in the last request ties the setup to the printer picked in the list, not
    // just to some printer.
    auto last = sent().back();
    EXPECT_EQ(last.get("ConnectionType"), Value("10004"));
    EXPECT_EQ(last.get("MACAddress"), Value("001122334455"));
}

TEST_F(ConnectionWalk, EachFailureEndsOnItsErrorPage)
{
    // One failing run: the button chosen on page 11, the result of the setup and the pages
    // expected. The reason is null where the run ends on a page other than 48, which has no such
    // line to compare.
    struct Case {
        const char* name;
        const char* item;
        unsigned mask;
        int result;
        std::vector<unsigned> pages;
        const char* reason; // the line of the connection-error page
    };
    const Case cases[] = {
        { "wired setup fails", "lan", 1, -1, { 11, 12, 15, 20, 38, 48 }, "TXT_Failed" },
        { "no printer answers", "lan", 1, -3001, { 11, 12, 15, 20, 38, 48 }, "TXT_NoPrinter" },
        { "the printer refuses the address", "lan", 1, -2002, { 11, 12, 15, 20, 38, 48 }, "TXT_Refused" },
        { "the computer's network check fails", "lan", 1, -2100, { 11, 12, 15, 20, 38, 48 }, "TXT_NetworkCheck" },
        { "no wireless interface for Wi-Fi", "wifi", 0, 0, { 11, 12, 46 }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new sequencer and an empty page list; otherwise the pages of the case
        // before would stand in front of the expected ones.
        shelltest::resetSequencerKeepingClients();
        m_pages.clear();
        // The Wi-Fi case gets the wired rule too, but ends on page 46 before any setup is
        // requested.
        useScript(c.mask, { setupReplies(3, c.result) });
        start();
        wait(6);
        click(c.item);
        click("next");
        wait(12);
        // Only the wired cases stop at the guide on page 20 and need a second Next. The Wi-Fi case
        // is on its error page by now.
        if (current() == 20) {
            click("next");
            wait(2);
        }
        EXPECT_EQ(m_pages, c.pages);
        if (c.reason) {
            EXPECT_EQ(shownReason(), ZULBaseViewController::localizedString(c.reason, "NWSettingError"));
        }
    }
}

TEST_F(ConnectionWalk, USBRegistrationThatNeverComesEndsOnTheUSBErrorPage)
{
    useScript(3, {});
    // The search drops its callback, so no registration is ever reported and only the page's own
    // time limit can end the wait.
    injectConnectDevices()->usbSearch = [](const std::string&, bool, const std::string&, std::function<void(std::size_t)>) {
        return std::function<void()>();
    };
    start();
    wait(6);
    click("usb");
    click("next");
    // 179 seconds after Next the page still waits; one more second completes the 180 and leads to
    // page 49.
    wait(179);
    EXPECT_EQ(current(), 21u);
    wait(1);
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 21, 49 }));
}

// A bundle that never answers does not hold the connection page for ever; while the page is shown the
// window offers no Cancel (the person cancels from the bundle's sheets).
TEST_F(ConnectionWalk, SilentBundleTimesOutAndTheConnectionPageOffersNoCancel)
{
    // The rule matches the setup request but has no replies, so the bundle stays silent from the
    // start.
    useScript(1, { rule(match({ { "ConnectionType", "3" } }), {}) });
    start();
    wait(6);
    click("lan");
    click("next");
    wait(12);
    click("next");
    EXPECT_EQ(current(), 38u);
    EXPECT_FALSE(m_area->cancelButton()->isEnabled());
    EXPECT_FALSE(UserEvents::click(*m_window, "cancel"));
    // The limit is 600 seconds: page 38 is still shown after 599 and gives way to the error page
    // with the next one.
    wait(599);
    EXPECT_EQ(current(), 38u);
    wait(1);
    EXPECT_EQ(current(), 48u);
    EXPECT_EQ(shownReason(), ZULBaseViewController::localizedString("TXT_NoAnswer", "NWSettingError"));
    EXPECT_EQ(m_area->titleTextField()->title(), ZULBaseViewController::localizedString("TITLE", "NWSettingError"));
}

// Cancel of the bundle's list of printers during the setup ends the bundle's task as the bundle routes a
// cancel: the sheet closes on the task's end and the setup's final reply leads to the page after it, which
// tells the person's own cancel and no failure of the network or the printer.
TEST_F(ConnectionWalk, CancelOfThePrinterListEndsOnThePersonsOwnCancel)
{
    auto printers = Value::array({ Value::dictionary({ { "ModelName", "NV-Demo 300" }, { "ConnectType", "1" },
        { "MACAddress", "0026AB030001" }, { "IPAddress", "10.77.0.2" } }) });
    // The first rule leaves the setup open: it offers the list with reply 101 and sends no final
    // 100. The second answers the cancel, TaskState 6, by ending task 101 and then the whole setup
    // with -1.
    useScript(1, { rule(match({ { "ConnectionType", "3" }, { "TaskID", Value() } }),
                       { reply(3, 201, 2), reply(3, 101, 3, 0, Value::dictionary({ { "DeviceList", printers }, { "CanDoBack", "false" } })) }),
                     rule(match({ { "ConnectionType", "3" }, { "TaskState", "6" } }), { reply(3, 101, 1), reply(3, 100, 2, -1) }) });
    start();
    wait(6);
    click("lan");
    click("next");
    wait(12);
    click("next");
    wait(1);
    ASSERT_EQ(current(), 38u);
    auto sheet = m_window->attachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->identifier(), "printerListSheet");
    ASSERT_TRUE(UserEvents::click(*sheet, "left"));
    // Checked without a wait in between, so the cancel has to be sent by the click itself.
    EXPECT_EQ(sent().back().get("TaskID"), Value("0"));
    EXPECT_EQ(sent().back().get("TaskState"), Value("6")) << "the bundle's task is cancelled";
    wait(1);
    EXPECT_FALSE(m_window->attachedSheet());
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 15, 20, 38, 48 }));
    EXPECT_EQ(m_area->titleTextField()->title(), ZULBaseViewController::localizedString("TITLE_Cancelled", "NWSettingError"));
    // A result of -1 alone gives TXT_Failed, as in the table of failures. Here the same -1 follows
    // the person's cancel, and that changes both the title and the reason.
    EXPECT_EQ(shownReason(), ZULBaseViewController::localizedString("TXT_Cancelled", "NWSettingError"));
    auto* help = m_window->contentView()->findView("web");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isHidden()) << "the help on a failed connection is no help on a cancel";
}

// The external caller's request chooses the first page, the bundle gets the caller's request, and the
// final result is written back into the caller's file before the run ends.
TEST_F(ConnectionWalk, ExternalCallerRequestChoosesThePageAndGetsTheReturnCode)
{
    shelltest::TemporaryFolder root("connect-root");
    // From here on system paths resolve inside the temporary folder, so the request file must be
    // resolved after this. The folder is declared first and therefore outlives the redirection.
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto request = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
    // One request of the external caller: its type, the connection page it leads to, the scripted
    // result and the code written back. A null code marks a type that ends the run without a
    // connection page or a code.
    struct Case {
        int type;
        unsigned page;
        int result;
        const char* returnCode;
    };
    // The code is not always the result: -3000 is reported as "0" and -3001 as "-1", while -98 is
    // passed on unchanged.
    const Case cases[] = {
        { 1, 40, 0, "0" },
        { 2, 39, -3001, "-1" },
        { 3, 38, -3000, "0" },
        { 4, 39, -1, "-1" },
        { 5, 71, 0, nullptr },
        { 6, 71, 0, nullptr },
        { 7, 71, 0, nullptr },
        { 8, 37, -98, "-98" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        shelltest::resetSequencerKeepingClients();
        m_pages.clear();
        // The request is written before start() because it decides the first page. A new
        // dictionary for each case also means that a ReturnCode found later was written by this
        // run.
        ASSERT_TRUE(platform::PropertyList::writeFile(Value::dictionary({ { "ConnectionType", c.type }, { "Mode", "1" } }), request));
        // The sent messages add up over the cases, so this count is the index of the first message
        // of the present run.
        auto before = sent().size();
        script(Value::dictionary({ { "Rules", Value::array({ setupReplies(c.type == 4 ? 4 : c.type, c.result) }) } }));
        start(Value::dictionary(), false);
        wait(3);
        // Page 71 is the end of the run and is not noted in m_pages, which is why the list can be
        // empty or hold just the connection page.
        EXPECT_EQ(current(), 71u) << "the run ends after the connection page";
        auto written = platform::PropertyList::readFile(request);
        ASSERT_TRUE(written);
        if (!c.returnCode) {
            EXPECT_TRUE(m_pages.empty()) << "no connection page for this type";
            EXPECT_FALSE(written->contains("ReturnCode"));
            continue;
        }
        ASSERT_GT(sent().size(), before);
        EXPECT_EQ(sent()[before].get("Mode"), Value("1")) << "the caller's own keys reach the bundle";
        EXPECT_EQ(written->get("ReturnCode"), Value(c.returnCode));
        EXPECT_EQ(m_pages, (std::vector<unsigned> { c.page }));
    }
}

// Wi-Fi through the printer's access-point configuration: the selection guide, the network menu with a
// keychain password, the panel guide, and the connection page twice (types 11, then 2).
TEST_F(ConnectionWalk, WiFiWithAccessPointConfigurationRunsBothPasses)
{
    // The medium's two panel guides have one page each.
    writeModel(m_medium.path(), "FLG_Panel=0\nFLG_IFSwitch=1");
    // Two of the four networks must not reach the menu: "Office-5G" because of Is5GHz and
    // "DIRECT-printer" because of IsDirectSSID. "attic" is in lower case to test the sorting: by
    // byte value "Office" would come before it.
    auto ssids = Value::array({ Value::dictionary({ { "SSID", "Office" }, { "HasSecurity", true }, { "HasPassword", true } }),
        Value::dictionary({ { "SSID", "Office-5G" }, { "Is5GHz", true } }),
        Value::dictionary({ { "SSID", "DIRECT-printer" }, { "IsDirectSSID", true } }),
        Value::dictionary({ { "SSID", "attic" } }) });
    useScript(2,
        { rule(match({ { "ConnectionType", "10008" }, { "TaskState", Value() } }),
              { reply(10008, 206, 2, 0, Value::dictionary({ { "SSIDList", ssids } })) }),
            setupReplies(11, 0), setupReplies(2, 0) });
    start();
    wait(6);
    click("wifi");
    click("next");
    wait(2);
    EXPECT_EQ(current(), 18u) << "no cableless setup: the user chooses";
    click("item2");
    click("next");
    EXPECT_EQ(current(), 32u);
    wait(1);
    auto* page = dynamic_cast<ZULAPConfigSSIDSettingViewController*>(m_area->contentViewController().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ssidPopUpButton()->itemTitles(),
        (std::vector<std::string> { ZULBaseViewController::localizedString("PLS_SSID", "ifs_input"), "attic", "Office" }))
        << "2.4 GHz infrastructure networks only, sorted without regard to case";
    // The menu opens on its prompt, entry 0, which is no network, so Next stays off until one is
    // selected.
    EXPECT_FALSE(m_area->nextButton()->isEnabled());
    // With the prompt at 0 and "attic" at 1, index 2 is "Office", the network whose password is in
    // the scripted keychain.
    ASSERT_TRUE(UserEvents::select(*m_window, "ssids", 2));
    // select() is called directly and not through the fixture's click(), so the queued work has to
    // be run here before Next is clicked.
    platform::RunLoop::current().runUntilIdle();
    click("next");
    EXPECT_EQ(current(), 33u);
    click("next");
    wait(2);
    EXPECT_EQ(current(), 34u) << "the first pass leads to the second panel guide";
    click("next");
    wait(2);
    // Page 43 appears twice: after the type 11 pass it leads to the guide on 34, and after the
    // type 2 pass to the completion on 52.
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 15, 18, 32, 33, 43, 34, 43, 52 }));
    std::vector<Value> setups;
    for (const auto& message : sent()) {
        // Picks out the setup requests: they name a device information file and have no TaskState,
        // and the printer search 10002 is excluded by its type.
        if (message.contains("DeviceInfoFilePath") && !message.contains("TaskState") && message.get("ConnectionType") != Value("10002"))
            setups.push_back(message);
    }
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[0].get("ConnectionType"), Value("11"));
    EXPECT_EQ(setups[1].get("ConnectionType"), Value("2"));
    EXPECT_EQ(setups[0].get("SSID"), Value("Office"));
    EXPECT_EQ(setups[0].get("Password"), Value("stored-pw")) << "the keychain's password";
    // The request above shows that the password was used in this run, so its absence from the log
    // says something about the logging.
    auto log = platform::File::read(shelltest::testLogPath(), 1 << 24);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->find("stored-pw"), std::string::npos) << "no Wi-Fi password in the log";
}

TEST_F(ConnectionWalk, WiFiDirectOnlyComputerGoesThroughTheWiFiDirectPages)
{
    useScript(4, { setupReplies(2, 0) });
    auto info = networkInfo(4, false, false, true);
    // This script has no rules for 10002 and 10003; the network information comes from the
    // NetworkInfo entry alone.
    script(Value::dictionary({ { "Rules", Value::array({ setupReplies(2, 0) }) }, { "NetworkInfo", info } }));
    start();
    wait(6);
    click("wifi");
    click("next");
    wait(12);
    EXPECT_EQ(caches().connectionType, 7u);
    EXPECT_EQ(current(), 14u);
    // These two clicks carry the run from page 14 to 41, so just one of the pages 15, 28 and 29
    // may wait for the person.
    click("next");
    click("next");
    wait(2);
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 14, 15, 28, 29, 41, 52 })) << "the guide passes itself for the two-way model";
}

TEST_F(ConnectionWalk, WiFiAccessorySetupThroughTheComputersWiFi)
{
    // The model flag is written before the run starts. With it at 0 the Wi-Fi choice leads to type
    // 3 and pages 17 and 37.
    writeModel(m_medium.path(), "FLG_WiFi2Way=0");
    useScript(2, { setupReplies(8, 0) });
    script(Value::dictionary({ { "Rules", Value::array({ setupReplies(8, 0) }) }, { "NetworkInfo", networkInfo(2, true) } }));
    start();
    wait(6);
    EXPECT_EQ(m_area->nextButton()->isEnabled(), false) << "no network information yet: nothing is recommended";
    click("wifi");
    click("next");
    wait(2);
    EXPECT_EQ(caches().connectionType, 3u);
    EXPECT_EQ(current(), 17u);
    click("next");
    wait(2);
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 15, 17, 37, 52 }));
    EXPECT_EQ(sent().back().get("ConnectionType"), Value("8"));
    // 30 is the time-out of the first, automatic attempt; the manual retry asks for 180.
    EXPECT_EQ(sent().back().get("CablelessTimeout1"), Value("30"));
}

// A computer on a 5 GHz network: the 2.4 GHz twin of its network is guessed, and the 5 GHz variant of
// the Wi-Fi accessory page uses the computer's own password.
TEST_F(ConnectionWalk, WiFiAccessorySetupFromAFiveGHzNetworkGuessesItsTwin)
{
    writeModel(m_medium.path(), "FLG_WiFi2Way=0");
    auto ssids = Value::array({ Value::dictionary({ { "SSID", "Home" }, { "HasSecurity", true }, { "HasPassword", true } }),
        Value::dictionary({ { "SSID", "Home-5G" }, { "Is5GHz", true } }) });
    // The computer is on "Home-5G", while the list and the SSIDInfo entry offer "Home" at 2.4 GHz,
    // the twin to be guessed.
    script(Value::dictionary({ { "Rules",
                                   Value::array({ rule(match({ { "ConnectionType", "10008" }, { "TaskState", Value() } }),
                                                      { reply(10008, 206, 2, 0, Value::dictionary({ { "SSIDList", ssids } })) }),
                                       setupReplies(8, 0) }) },
        { "NetworkInfo", networkInfo(2, true, true, false, "Home-5G") },
        { "SSIDInfo", Value::dictionary({ { "SSID", "Home" }, { "Is5GHz", false } }) } }));
    start();
    wait(6);
    click("wifi");
    click("next");
    wait(2);
    EXPECT_EQ(caches().connectionType, 15u);
    wait(1);
    // The alert is answered by the handler installed in SetUp, so the run goes on to page 44
    // without a click.
    EXPECT_EQ(m_alerts.size(), 1u) << "the guess is asked";
    wait(3);
    EXPECT_EQ(m_pages, (std::vector<unsigned> { 11, 12, 15, 35, 44, 52 }));
    auto request = sent().back();
    // The request names the guessed "Home", although the computer itself is connected to
    // "Home-5G".
    EXPECT_EQ(request.get("SSID"), Value("Home"));
    EXPECT_EQ(request.get("UsbKeychainPassword"), Value(true)) << "the guess is the computer's own network";
}

} // namespace
