// Whole cableless and simple access-point runs through the facade, on the fake Wi-Fi helper and
// dummy printers, on the virtual clock.
#include <testing/netsetup/CablelessTestSupport.h>

#include <algorithm>
#include <sstream>

using namespace cableless;

namespace {

const char* kPrinterMAC = "00:26:AB:12:34:56";

std::vector<std::string> steps(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

} // namespace

TEST(CablelessRun, ModeEightReportsEveryStepAndTheDevice)
{
    REQUIRE_DUMMY_PROBE();
    CablelessRun run(8, printer(kPrinterMAC, "127.0.0.1"));
    ASSERT_NE(run.script, nullptr);
    ASSERT_EQ(run.started, 0);
    ASSERT_TRUE(run.facade->IsCablelessSetupAvailable());
    // The computer's address on the printer's network comes after the opening phase has ended.
    run.script->SetAnnouncedAddress(Value(), Value());
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(5000, 60000, false), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.drive([&] { return run.listener.progress().size() == 3; }));
    run.script->SetAnnouncedAddress(Value("127.0.0.1"), Value("255.0.0.0"));
    run.script->Announce();
    ASSERT_TRUE(run.driveToResult());
    EXPECT_EQ(run.listener.result(), std::string("result 0 ") + kPrinterMAC + " 0");
    EXPECT_EQ(run.listener.progress(), steps({ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
    EXPECT_EQ(std::string(run.facade->GetTargetNIFInfoMACAddress()), kPrinterMAC);
    // Moved and brought back: the computer is on its own network again.
    EXPECT_EQ(run.calls("RunCablelessSetupWithHWType").size(), 1u);
    EXPECT_EQ(run.calls("EndCablelessSetup").size(), 1u);
    EXPECT_EQ(run.currentNetwork().get("apsESSID"), bytes("HomeNet"));
}

TEST(CablelessRun, AnAddressAnnouncedBeforeArmingIsReportedOnArming)
{
    REQUIRE_DUMMY_PROBE();
    // The fake announces the address while the move runs, before the run waits for it: without the
    // stored announcement the run would wait 240 s and end with 5.
    CablelessRun run(8, printer(kPrinterMAC, "127.0.0.1"));
    ASSERT_NE(run.script, nullptr);
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    auto start = run.clock->now();
    ASSERT_TRUE(run.driveToResult());
    EXPECT_EQ(run.listener.result(), std::string("result 0 ") + kPrinterMAC + " 0");
    EXPECT_EQ(run.listener.progress(), steps({ "0", "1", "3", "4", "5", "6", "7", "8", "9" }));
    EXPECT_LT(run.clock->now() - start, 240s);
}

TEST(CablelessRun, OnlyThePrinterTheDisplayFilterNamesIsConfigured)
{
    REQUIRE_DUMMY_PROBE();
    struct Case {
        const char* filterMAC;
        const char* result;
    };
    // Two printers of the type answer on the setup network; the filter's MAC picks one.
    static const Case cases[] = {
        { nullptr, "result 9 none -3" },
        { "00:26:AB:00:00:02", "result 0 00:26:AB:00:00:02 0" },
        { "00:26:ab:00:00:01", "result 0 00:26:AB:00:00:01 0" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.filterMAC ? each.filterMAC : "no MAC");
        CablelessRun run(8, printer("00:26:AB:00:00:01", "127.0.0.1") + printer("00:26:AB:00:00:02", "127.0.0.1"));
        ASSERT_NE(run.script, nullptr);
        run.facade->SetDisplayDeviceFilter(CKLHBKDeviceFilterInfo("1F", nullptr, each.filterMAC));
        // Without a MAC both printers count; a MAC leaves the other out of the probe's list.
        run.answersAwaited = each.filterMAC ? 1 : 2;
        ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
        ASSERT_TRUE(run.driveToResult());
        EXPECT_EQ(run.listener.result(), each.result);
    }
}

TEST(CablelessRun, StopInTheProbeWindowEndsWithFifteenAndRestoresTheNetwork)
{
    REQUIRE_DUMMY_PROBE();
    CablelessRun run(8, printer(kPrinterMAC, "127.0.0.1"));
    ASSERT_NE(run.script, nullptr);
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.drive([&] { return run.manager().IsCanDoStop() && run.probeAnswered(); }));
    run.facade->StopCablelessSetup();
    EXPECT_EQ(run.listener.result(), "result 15 none -1");
    EXPECT_EQ(run.listener.progress(), steps({ "0", "1", "3", "4" }));
    EXPECT_EQ(run.calls("EndCablelessSetup").size(), 1u);
    EXPECT_EQ(run.currentNetwork().get("apsESSID"), bytes("HomeNet"));
    EXPECT_FALSE(run.manager().IsCanDoStop());

    // The stop ended that run only: the next one is not forced to 15.
    run.listener.clear();
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.driveToResult());
    EXPECT_EQ(run.listener.result(), std::string("result 0 ") + kPrinterMAC + " 0");
}

TEST(CablelessRun, TheGivenNetworkAndPassPhraseAreUsedAndNotKeptPastTheRun)
{
    REQUIRE_DUMMY_PROBE();
    CablelessRun run(8, printer(kPrinterMAC, "127.0.0.1"), "GivenNet", "given-phrase");
    ASSERT_NE(run.script, nullptr);
    EXPECT_TRUE(run.manager().HasKeptPassPhrase());
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.driveToResult());
    EXPECT_EQ(run.listener.result(), std::string("result 0 ") + kPrinterMAC + " 0");
    EXPECT_FALSE(run.manager().HasKeptPassPhrase());
    EXPECT_STREQ(run.manager().GetSSID(), "GivenNet");
}

TEST(CablelessRun, SimpleAccessPointReadsTheAccessPointAndJoinsIt)
{
    REQUIRE_DUMMY_PROBE();
    CablelessRun run(9, printer(kPrinterMAC, "127.0.0.1"));
    ASSERT_NE(run.script, nullptr);
    ASSERT_EQ(run.started, 0);
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(run.driveToResult());
    EXPECT_EQ(run.listener.result(), std::string("result 0 ") + kPrinterMAC + " 0");
    std::vector<Value> joins = run.calls("SetAirPortCablelessSetupWithProperty");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].get("Options").get("ESSIDName").toString(), "PrinterAP");
    EXPECT_EQ(joins[0].get("Options").get("ESSIDPassword").toString(), "ap-key-1234");
    // The simple access point's run never checks the computer's own network first.
    EXPECT_EQ(run.listener.progress(), steps({ "0", "1", "3", "4", "5", "6", "7", "8", "9" }));
}

TEST(CablelessRun, AnAdHocNetworkInTheWayIsTriedThriceAndAStopEndsTheWaitAtOnce)
{
    CablelessRun run(8, printer(kPrinterMAC, "127.0.0.1"));
    ASSERT_NE(run.script, nullptr);
    run.script->SetRefusal("CheckBeforeCablelessSetupWithHWType", Value::dictionary({ { "IsExistIBSS", Value(true) } }));
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    auto start = run.clock->now();
    ASSERT_TRUE(run.driveToResult());
    // Two 30 s waits between the three attempts.
    EXPECT_EQ(run.listener.result(), "result 3 none -3");
    EXPECT_EQ(run.calls("CheckBeforeCablelessSetupWithHWType").size(), 3u);
    EXPECT_GE(run.clock->now() - start, 60s);

    run.listener.clear();
    ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
    // The first attempt has been refused and its report is in: the run waits for the next try.
    ASSERT_TRUE(run.drive([&] { return run.calls("CheckBeforeCablelessSetupWithHWType").size() == 4 && run.bridgeWorkers() == 0; }));
    run.facade->StopCablelessSetup();
    EXPECT_EQ(run.listener.result(), "result 15 none -1");
    EXPECT_EQ(run.calls("CheckBeforeCablelessSetupWithHWType").size(), 4u);
}

TEST(CablelessRun, RebootPollingOfTheAccessPointSetupTriesBothFormsOfTheMAC)
{
    REQUIRE_DUMMY_PROBE();
    struct Case {
        uint32_t mode;
        const char* results; // of the dummy's reboot polls in turn
        const char* result;
        uint32_t polls;
    };
    // A simple access point's printer may answer under its second MAC form (0226AB12B456) or its own.
    static const Case cases[] = {
        { 8, "10", "result 14 00:26:AB:12:34:56 -3", 1 },
        { 9, "10 10 0", "result 0 0026AB123456 0", 3 },
        { 9, "10 0", "result 0 0226AB12B456 0", 2 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << each.mode << " polls " << each.results);
        std::string properties;
        std::istringstream results(each.results);
        int number = 0;
        for (std::string value; results >> value;)
            properties += "      <p:Property path=\"DebugMode.Dummy.CommandResult.RebootPolling." + std::to_string(++number) +
                          "\" dataType=\"ULong\" value=\"" + value + "\"/>\n";
        CablelessRun run(each.mode, printer(kPrinterMAC, "127.0.0.1", properties));
        ASSERT_NE(run.script, nullptr);
        ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
        ASSERT_TRUE(run.driveToResult());
        EXPECT_EQ(run.listener.result(), each.result);
        CKLHBKNIFInfo* device = run.facade->GetTargetNIFInfo();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetDummyCommandCount(KLECM_COMMAND_REBOOT_POLLING), each.polls);
    }
}

TEST(CablelessRun, AnAccessPointOnFiveGigahertzAsksTheUserOnce)
{
    struct Case {
        int answer;
        const char* result;
        std::size_t moves;
    };
    // The computer has no 5 GHz: the helper skips joining, the user is asked; 0 tries once more.
    static const Case cases[] = { { 1, "result 15 none -1", 1 }, { 0, "result 8 none -3001", 2 } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        CablelessRun run(9, printer(kPrinterMAC, "127.0.0.1"), nullptr, nullptr,
                         [](KLHBK_InitializeParam& param) { param.wacMode = 4; });
        ASSERT_NE(run.script, nullptr);
        ASSERT_EQ(run.manager().GetWACMode(), 4);
        run.script->SetAnswer("IsSkipedConnectionWiFiDirect5GHz", Value(true));
        run.script->SetRefusal("CheckBeforeCablelessSetupWithHWType", Value::dictionary());
        run.listener.alertAnswer = each.answer;
        ASSERT_EQ(run.facade->ExecuteCablelessSetup(0, 0, false), KLHBK_RESULT_SUCCESS);
        ASSERT_TRUE(run.driveToResult());
        EXPECT_EQ(run.listener.result(), each.result);
        EXPECT_EQ(run.calls("CheckBeforeCablelessSetupWithHWType").size(), each.moves);
        std::vector<std::string> lines = run.listener.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "alert 1"), 1);
        // The search of the WAC road: the caller's budget within 30 to 120 s.
        std::vector<Value> options = run.calls("SetOption");
        ASSERT_FALSE(options.empty());
        EXPECT_EQ(options[0].get("Options"), Value::dictionary({ { "WACMode", Value("WAC2") },
            { "TotalTimeoutSec", Value("300") }, { "SearchTimeoutSec", Value("120") } }));
    }
}
