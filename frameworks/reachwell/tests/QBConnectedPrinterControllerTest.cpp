/*
 * Runs the searches for connected printers and scanners and checks what reaches their blocks.
 * ConnectedSearch offers one USB and one network printer; results come in over the run loop, so a
 * test starts a search, waits and then looks at what the block stored. Timed searches run on a
 * virtual clock, which is set up before the controller is made. The tests without that fixture put
 * their own dictionaries into the controller's access object, or straight into a
 * QBConnectedPrinter, to try the filters and values of the wrong type.
 */
#include "PrinterSimulator.h"

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBConnectedPrinterController.h>
#include <reachwell/QBConnectedScanner.h>
#include <reachwell/QBVEKPluginAccess.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

using platform::Value;
using PrinterList = QBConnectedPrinterController::PrinterList;

namespace {

// Runs the loop until `done` (the bound only guards against a hang; the tests wait for the result).
void waitFor(const std::function<bool()>& done)
{
    ASSERT_TRUE(platform::RunLoop::current().runUntil(done, std::chrono::minutes(1)));
}

// A printer without a name is listed as "?" so that it still counts in the comparison.
std::vector<std::string> namesOf(const PrinterList& printers)
{
    std::vector<std::string> names;
    for (const auto& printer : printers)
        names.push_back(printer->printerName().value_or("?"));
    return names;
}

// An InfoIOXType of 1 is USB and 4 is the network, the two kinds the filters tell apart.
Value printerInfo(const char* name, int ioxType)
{
    return Value::dictionary({ { "InfoPrinterName", name }, { "InfoIOXType", ioxType } });
}

// The simulators are members before the sandbox, so they already have endpoints when the
// constructor body publishes them, and on the way out the sandbox clears VEKP_DEVICES while they
// still exist.
class ConnectedSearch : public ::testing::Test {
protected:
    ConnectedSearch()
    {
        sandbox.setDevices({ &usbPrinter, &networkPrinter });
    }

    PrinterSimulator usbPrinter { "usb-printer.json" };
    PrinterSimulator networkPrinter { "network-printer.json" };
    ReachwellSandbox sandbox;
};

} // namespace

TEST_F(ConnectedSearch, FindsPrintersByConnection)
{
    auto controller = QBConnectedPrinterController::init();
    ASSERT_TRUE(controller->vekAccess());
    struct {
        void (QBConnectedPrinterController::*search)(QBConnectedPrinterController::PrintersBlock);
        std::vector<std::string> names;
    } cases[] = {
        { &QBConnectedPrinterController::usbPrinters, { "NV-Sim 500" } },
        { &QBConnectedPrinterController::networkPrinters, { "NV-Net 700" } },
        { &QBConnectedPrinterController::usbAndNetworkPrinters, { "NV-Sim 500", "NV-Net 700" } },
    };
    // One controller serves the three searches in turn, so each has to be over before the next
    // starts. The block holds references to found and calls, which last for one pass of the loop.
    for (const auto& c : cases) {
        std::optional<PrinterList> found;
        int calls = 0;
        ((*controller).*c.search)([&](const PrinterList& printers) {
            found = printers;
            ++calls;
        });
        waitFor([&] { return found.has_value(); });
        EXPECT_EQ(namesOf(*found), c.names);
        // The first result ended the search: nothing more arrives.
        platform::RunLoop::current().runUntilIdle();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ConnectedSearch, DeliversWhatTheInfoDictionarySays)
{
    auto controller = QBConnectedPrinterController::init();
    std::optional<PrinterList> found;
    controller->usbPrinters([&](const PrinterList& printers) { found = printers; });
    waitFor([&] { return found.has_value(); });
    ASSERT_EQ(found->size(), 1u);
    const auto& printer = found->front();
    EXPECT_EQ(printer->connectedType(), 1);
    EXPECT_EQ(printer->deviceID(), "NV-Sim 500");
    EXPECT_EQ(printer->rid(), std::nullopt);
    EXPECT_EQ(printer->macAddress(), "00:26:AB:00:00:01");
    EXPECT_EQ(printer->printerAddress(), usbPrinter.address());
    EXPECT_EQ(printer->deviceURI(), "vekp://" + usbPrinter.endpoint());
}

TEST_F(ConnectedSearch, NetworkScannersTakeTheScannerList)
{
    auto controller = QBConnectedPrinterController::init();
    std::optional<QBConnectedPrinterController::ScannerList> found;
    // The network device is also listed as a scanner, in a list of its own. Type 2 is the network,
    // and the pid stays hexadecimal text.
    controller->networkScanners([&](const auto& scanners) { found = scanners; });
    waitFor([&] { return found.has_value(); });
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front()->scannerName(), "NV-Net 700");
    EXPECT_EQ(found->front()->connectedType(), 2);
    EXPECT_EQ(found->front()->pid(), "0x1234");
    EXPECT_FALSE(found->front()->isUSB());
}

TEST_F(ConnectedSearch, NamedSearchKeepsTheWantedOrderAndRepeats)
{
    auto controller = QBConnectedPrinterController::init();
    std::optional<PrinterList> found;
    // The wanted list sets the order, not the order of discovery: NV-Net 700 comes first, Unknown
    // is left out without a gap, and the repeated name delivers its printer a second time.
    controller->usbAndNetworkPrintersWithTargetNames({ "NV-Net 700", "Unknown", "NV-Sim 500", "NV-Net 700" },
        [&](const PrinterList& printers) { found = printers; });
    waitFor([&] { return found.has_value(); });
    EXPECT_EQ(namesOf(*found), (std::vector<std::string> { "NV-Net 700", "NV-Sim 500", "NV-Net 700" }));
}

TEST_F(ConnectedSearch, RegisteredPrinterIsFoundByNameAndFiltered)
{
    auto controller = QBConnectedPrinterController::init();
    std::optional<PrinterList> found;
    controller->usbRegisterdPrinters("NV-Sim 500", [&](const PrinterList& printers) { found = printers; });
    waitFor([&] { return found.has_value(); });
    EXPECT_EQ(namesOf(*found), std::vector<std::string> { "NV-Sim 500" });
    controller->stopSearching();

    found.reset();
    controller->networkRegisterdPrinters("NV-Net 700", "00:26:ab:00:00:02", [&](const PrinterList& printers) { found = printers; });
    waitFor([&] { return found.has_value(); });
    EXPECT_EQ(namesOf(*found), std::vector<std::string> { "NV-Net 700" });
    controller->stopSearching();
}

// The computer names a registered printer by its product ("NORVO NV-Net 700", the maker and model of its
// device ID) and by the MAC address another road reported, in whatever form.
TEST_F(ConnectedSearch, RegisteredPrinterIsFoundByItsProductAndAnyFormOfItsMAC)
{
    // Case and separators of the MAC address don't matter, but its digits do: ending in 3 instead
    // of 2 finds nothing. The maker in front of the model is optional, yet a wrong one rules the
    // printer out.
    struct {
        const char* name;
        const char* mac;
        bool found;
    } cases[] = {
        { "NORVO NV-Net 700", "0026AB000002", true },
        { "NV-Net 700", "00-26-ab-00-00-02", true },
        { "NORVO NV-Net 700", "0026AB000003", false },
        { "OTHER NV-Net 700", "0026AB000002", false },
    };
    for (const auto& c : cases) {
        platform::ScopedVirtualClock clock;
        auto controller = QBConnectedPrinterController::init();
        // The outer optional tells whether the block has run, the inner one what it was given. A
        // search without a match still answers, with an empty list, so both levels are asserted
        // before the names are compared.
        std::optional<std::optional<PrinterList>> answer;
        controller->registerdPrinters(c.name, c.mac, std::chrono::seconds(1), [&](const auto& printers) { answer = printers; });
        // The plug-in's first round is done once the search has opened.
        clock->advance(std::chrono::seconds(1));
        ASSERT_TRUE(answer && answer->has_value()) << c.name;
        EXPECT_EQ(namesOf(**answer), c.found ? std::vector<std::string> { "NV-Net 700" } : std::vector<std::string> {})
            << c.name << " " << c.mac;
        controller->stopSearching();
    }
}

TEST_F(ConnectedSearch, PrinterFinderReportsEveryRound)
{
    auto controller = QBConnectedPrinterController::init();
    int rounds = 0;
    // Two printers are expected in each round, so the USB one is reported as well. This search
    // doesn't end with its first result and runs until stopSearching.
    controller->networkPrintersForPrinterFinder([&](const PrinterList& printers) {
        EXPECT_EQ(printers.size(), 2u);
        ++rounds;
    });
    waitFor([&] { return rounds >= 2; });
    controller->stopSearching();
}

TEST_F(ConnectedSearch, TimedSearchAnswersOnceAfterTheInterval)
{
    platform::ScopedVirtualClock clock;
    auto controller = QBConnectedPrinterController::init();
    std::optional<std::optional<PrinterList>> answer;
    int calls = 0;
    controller->registerdPrinters("NV-Net 700", std::nullopt, std::chrono::seconds(5), [&](const auto& printers) {
        answer = printers;
        ++calls;
    });
    // Stops one millisecond short of the interval to show that no answer comes before the full 5
    // seconds; 10 more seconds then bring no second one.
    clock->advance(std::chrono::milliseconds(4999));
    EXPECT_FALSE(answer);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(namesOf(**answer), std::vector<std::string> { "NV-Net 700" });
    clock->advance(std::chrono::seconds(10));
    EXPECT_EQ(calls, 1);
}

TEST_F(ConnectedSearch, TimedNetworkSearchWithoutNetworkPrinterNeverAnswers)
{
    platform::ScopedVirtualClock clock;
    auto controller = QBConnectedPrinterController::init();
    bool called = false;
    // NV-Sim 500 is only on USB, so the network filter leaves nothing. The block isn't called even
    // when the interval is over, unlike registerdPrinters, which answers with an empty list.
    controller->networkRegisterdPrinters("NV-Sim 500", std::nullopt, std::chrono::seconds(5), [&](const PrinterList&) { called = true; });
    clock->advance(std::chrono::seconds(6));
    platform::RunLoop::current().runUntilIdle();
    EXPECT_FALSE(called);
}

// The filters of the registered searches, fed through the access object without waiting on the plug-in.
TEST(QBConnectedPrinterController, RegisteredFiltersDropResultsWithoutWantedDevices)
{
    ReachwellSandbox sandbox;
    auto controller = QBConnectedPrinterController::init();
    ASSERT_TRUE(controller->vekAccess());
    int calls = 0;
    PrinterList last;
    controller->usbRegisterdPrinters("NV-Sim 500", [&](const PrinterList& printers) {
        last = printers;
        ++calls;
    });
    auto& access = *controller->vekAccess();
    // Neither a network entry nor an empty list is delivered, and the search goes on. Of the mixed
    // list only the USB entry, type 1, gets through, and that makes the single call.
    access.didReceiveRegisteredResult(Value::dictionary({ { "InfoPrinterList", Value::array({ printerInfo("NV-Sim 500", 4) }) } }));
    access.didReceiveRegisteredResult(Value::dictionary({ { "InfoPrinterList", Value::array() } }));
    EXPECT_EQ(calls, 0);
    access.didReceiveRegisteredResult(
        Value::dictionary({ { "InfoPrinterList", Value::array({ printerInfo("NV-Sim 500", 4), printerInfo("NV-Sim 500", 1) }) } }));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last.front()->connectedType(), 1);
    controller->stopSearching();
}

TEST(QBConnectedPrinterController, ConnectedResultWithBothListsServesEachSearch)
{
    ReachwellSandbox sandbox;
    auto result = Value::dictionary({
        { "InfoPrinterList", Value::array({ printerInfo("Printer", 4) }) },
        { "InfoScannerList", Value::array({ Value::dictionary({ { "InfoScannerName", "Scanner" }, { "InfoScannerTargetType", "IPv6" } }) }) },
    });
    auto controller = QBConnectedPrinterController::init();
    std::optional<PrinterList> printers;
    controller->networkPrinters([&](const PrinterList& list) { printers = list; });
    // The first delivery ends the search; the second arrives with no search open and has to be
    // harmless.
    controller->vekAccess()->didReceiveConnectedResult(result);
    controller->vekAccess()->didReceiveConnectedResult(result);
    ASSERT_TRUE(printers);
    EXPECT_EQ(namesOf(*printers), std::vector<std::string> { "Printer" });

    // The same dictionary now serves a scanner search, which reads the other list. The target type
    // IPv6 becomes connected type 3.
    std::optional<QBConnectedPrinterController::ScannerList> scanners;
    controller->networkScanners([&](const auto& list) { scanners = list; });
    controller->vekAccess()->didReceiveConnectedResult(result);
    ASSERT_TRUE(scanners);
    ASSERT_EQ(scanners->size(), 1u);
    EXPECT_EQ(scanners->front()->connectedType(), 3);
    controller->stopSearching();
}

TEST(QBConnectedPrinter, ReadsOnlyValuesOfTheRightType)
{
    // InfoIOXType 1 and 4 map to connected types 1 and 2; a 2, a text "1" or a missing value gives
    // 0. A device ID that is a number, or the bare "MDL:NV-1" without a closing semicolon, gives
    // none.
    struct {
        Value info;
        int connectedType;
        std::optional<std::string> deviceID;
    } cases[] = {
        { Value::dictionary({ { "InfoIOXType", 1 }, { "InfoDeviceID", "MFG:N;MDL:NV-1;" } }), 1, "NV-1" },
        { Value::dictionary({ { "InfoIOXType", 4 }, { "InfoDeviceID", "MDL:NV-1" } }), 2, std::nullopt },
        { Value::dictionary({ { "InfoIOXType", 2 }, { "InfoDeviceID", 5 } }), 0, std::nullopt },
        { Value::dictionary({ { "InfoIOXType", "1" } }), 0, std::nullopt },
        { Value::dictionary(), 0, std::nullopt },
    };
    for (const auto& c : cases) {
        QBConnectedPrinter printer(c.info);
        EXPECT_EQ(printer.connectedType(), c.connectedType) << c.info;
        EXPECT_EQ(printer.deviceID(), c.deviceID) << c.info;
        EXPECT_EQ(printer.printerAddress(), std::nullopt);
    }
    // Neither a number as name nor a text where address bytes belong is converted; both read as
    // missing.
    QBConnectedPrinter wrongTypes(Value::dictionary({ { "InfoPrinterName", 3 }, { "InfoAddress", "text" } }));
    EXPECT_EQ(wrongTypes.printerName(), std::nullopt);
    EXPECT_EQ(wrongTypes.printerAddress(), std::nullopt);
}
