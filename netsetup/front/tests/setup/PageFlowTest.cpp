// Whole setups through the main page controller on dummy printers, on the virtual clock.
#include "PageFlowSupport.h"

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/front/KLBaseViewController.h>
#include <netsetup/front/KLEasyNIFList.h>

using platform::Value;

namespace {

Value options(std::initializer_list<std::pair<const std::string, Value>> entries)
{
    return Value::dictionary(entries);
}

} // namespace


TEST(PageFlow, WiredSetupAsksForThePrinterAndEndsWithTheDeviceList)
{
    REQUIRE_DUMMY_PROBE();
    PageFlow flow(dummyPrinter("00:00:00:00:A0:01", "127.0.160.1") + dummyPrinter("00:00:00:00:A0:02", "127.0.160.2"));
    REQUIRE_PRIVATE_NETWORK(flow);
    ASSERT_EQ(flow.start(options({{"ConnectionType", "3"}, {"ProductType", "0"}})), 0);
    flow.main->firstPage();
    std::size_t seen = 0;

    Value list = flow.nextQuestion(seen);
    ASSERT_EQ(FlowPump::summary(list), "101/3/0") << ::testing::PrintToString(flow.summaries());
    EXPECT_EQ(list.get("ConnectionType").toString(), "3");
    ASSERT_EQ(list.get("DeviceList").size(), 2u);
    Value first = list.get("DeviceList").at(0);
    EXPECT_EQ(first.get("MACAddress").toString(), "00:00:00:00:A0:01");
    EXPECT_EQ(first.get("AddrValue").toString(), "7F00A001");
    EXPECT_EQ(first.get("ConnectType").toString(), "1");
    EXPECT_EQ(first.get("CompleteSetting").toString(), "true");
    flow.answer(Value::dictionary({{"TaskID", "101"}, {"MACAddress", "00:00:00:00:A0:02"}}));

    Value final = flow.nextQuestion(seen);
    ASSERT_FALSE(final.isNull()) << ::testing::PrintToString(flow.summaries());
    EXPECT_EQ(FlowPump::summary(final), "100/2/0") << ::testing::PrintToString(flow.summaries());
    ASSERT_EQ(final.get("DeviceList").size(), 1u);
    EXPECT_EQ(final.get("DeviceList").at(0).get("MACAddress").toString(), "00:00:00:00:A0:02");
    EXPECT_FALSE(final.contains("CanDoBack"));
    // The list's progress step went out once, before its question; the list page's end and the
    // print-and-scan progress came before the final reply. A printer already on the wired network
    // needs no settings, so the facade's sequence sends none.
    EXPECT_EQ(flow.summaries(),
              (std::vector<std::string>{"101/2/0", "101/3/0", "101/1/0", "205/2/0", "100/2/0"}));
}

TEST(PageFlow, AnAnswerNamingNoListedPrinterIsRejectedAndTheQuestionStaysOpen)
{
    REQUIRE_DUMMY_PROBE();
    PageFlow flow(dummyPrinter("00:00:00:00:A4:01", "127.0.164.1") + dummyPrinter("00:00:00:00:A4:02", "127.0.164.2"));
    REQUIRE_PRIVATE_NETWORK(flow);
    ASSERT_EQ(flow.start(options({{"ConnectionType", "3"}, {"ProductType", "0"}})), 0);
    flow.main->firstPage();
    std::size_t seen = 0;
    ASSERT_EQ(FlowPump::summary(flow.nextQuestion(seen)), "101/3/0");
    flow.answer(Value::dictionary({{"TaskID", "101"}, {"MACAddress", "00:00:00:00:FF:FF"}}));
    EXPECT_EQ(FlowPump::summary(flow.nextQuestion(seen)), "101/-1/-1");
    EXPECT_EQ(flow.main->GetKLHBK()->GetCurrentPageID(), 2);
}

namespace {

// Runs a wired setup up to the print-and-scan page, so that a printer is selected and its detail
// known; answers the selected MAC address.
void runToPrintAndScan(PageFlow& flow, std::size_t& seen)
{
    ASSERT_EQ(flow.start(Value::dictionary({{"ConnectionType", "3"}, {"ProductType", "0"}})), 0);
    flow.main->firstPage();
    Value list = flow.nextQuestion(seen);
    ASSERT_EQ(FlowPump::summary(list), "101/3/0");
    flow.answer(Value::dictionary({{"TaskID", "101"}, {"MACAddress", list.get("DeviceList").at(0).get("MACAddress")}}));
    for (;;) {
        Value message = flow.next(seen);
        ASSERT_FALSE(message.isNull());
        if (FlowPump::summary(message) == "205/2/0")
            return;
    }
}

} // namespace

TEST(PageFlow, AWrongFixedAddressIsRefusedWithItsCheckCode)
{
    REQUIRE_DUMMY_PROBE();
    PageFlow flow(dummyPrinter("00:00:00:00:A1:01", "127.0.161.1") + dummyPrinter("00:00:00:00:A1:02", "127.0.161.2"));
    REQUIRE_PRIVATE_NETWORK(flow);
    std::size_t seen = 0;
    runToPrintAndScan(flow, seen);
    KLBaseViewController* page = flow.main->ViewControllerForPage(3);
    ASSERT_NE(page, nullptr);
    page->PrepareVisible();
    Value asked = flow.wispel.messages.back();
    EXPECT_EQ(FlowPump::summary(asked), "102/3/0");
    page->messageFromApp(Value::dictionary({{"TaskState", "4"},
                                            {"AutoIP", "false"},
                                            {"IPAddress", "300.1.2.3"},
                                            {"SubnetMask", "255.255.255.0"},
                                            {"Gateway", "192.0.2.1"}}));
    EXPECT_FALSE(page->CheckBeforeChangingWithViewState(1));
    Value refused = flow.wispel.messages.back();
    EXPECT_EQ(refused.get("TaskID").toString(), "102");
    EXPECT_EQ(refused.get("TaskState").toString(), "-1");
    std::string code = refused.get("TaskResult").toString();
    EXPECT_TRUE(code.size() == 5 && code.rfind("-200", 0) == 0) << code;
    EXPECT_FALSE(refused.contains("CanDoBack"));
}

namespace {

// Runs a wired setup to the TCP/IP question of the printer `mac`, whose address is unusable. The
// flow stays there until the question is answered: no timer of the run moves it on meanwhile.
void runToTheAddressQuestion(PageFlow& flow, std::size_t& seen, const char* mac)
{
    ASSERT_EQ(flow.start(Value::dictionary({{"ConnectionType", "3"}, {"ProductType", "0"}})), 0);
    flow.main->firstPage();
    ASSERT_EQ(FlowPump::summary(flow.nextQuestion(seen)), "101/3/0") << ::testing::PrintToString(flow.summaries());
    flow.answer(Value::dictionary({{"TaskID", "101"}, {"MACAddress", mac}}));
    ASSERT_EQ(FlowPump::summary(flow.nextQuestion(seen)), "102/3/0") << ::testing::PrintToString(flow.summaries());
}

} // namespace

TEST(PageFlow, CheckPasswordSevenAsksForTheAdministratorPassword)
{
    REQUIRE_DUMMY_PROBE();
    // The printer wants its administrator password at the first check and takes the typed one.
    PageFlow flow(dummyPrinter("00:00:00:00:A2:01", "127.0.162.1") +
                      dummyPrinter("00:00:00:00:A2:02", "127.0.162.2", "30", " ipUnicast=\"false\""),
                  dummyProperty("DebugMode.Dummy.CommandResult.CheckPassword.1", "ULong", "7"));
    REQUIRE_PRIVATE_NETWORK(flow);
    std::size_t seen = 0;
    // The exchange needs the clock (the device commands' results are polled for), so it runs while
    // the flow waits for an answer; on a page that ends on a timer the run could end first.
    runToTheAddressQuestion(flow, seen, "00:00:00:00:A2:02");
    flow.main->GetNIFList()->SetDetail();
    Value asked = flow.next(seen);
    EXPECT_EQ(FlowPump::summary(asked), "104/3/0") << ::testing::PrintToString(flow.summaries());
    EXPECT_EQ(asked.get("CanDoBack").toString(), "true");
    flow.answer(Value::dictionary({{"TaskID", "104"}, {"Password", "secret"}}));
    EXPECT_EQ(FlowPump::summary(flow.next(seen)), "105/1/0") << ::testing::PrintToString(flow.summaries());
    // The typed password is sent and then gone from the list.
    KLEasyNIFList* list = flow.main->GetNIFList();
    int chosen = list->FindNIFIndexWithMACAddress("00:00:00:00:A2:02");
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(flow.spin([&] { return !list->Contents().at(chosen).contains("NIFPassword"); }));
    EXPECT_FALSE(list->Contents().at(chosen).contains("InputPassword"));
}

TEST(PageFlow, EveryRowOfThePageTableMakesItsPage)
{
    PageFlow flow(dummyPrinter("00:00:00:00:A3:01", "127.0.163.1"));
    REQUIRE_PRIVATE_NETWORK(flow);
    ASSERT_EQ(flow.start(options({{"ConnectionType", "3"}, {"ProductType", "0"}})), 0);
    struct Row {
        int page;
        int step;
    };
    const Row rows[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 2}, {6, 2}, {13, 3}, {14, 3}, {7, 4}, {8, 4}, {9, 4}, {10, 1}, {11, 1}, {12, 2}};
    ASSERT_EQ(KLMainViewController::PageTable().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        KLBaseViewController* page = flow.main->ViewControllerForPage(row.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PageID(), row.page);
        EXPECT_EQ(page->StepID(), row.step);
        EXPECT_EQ(page->GetOptionWithKey("ConnectionType").toString(), "3");
    }
}
