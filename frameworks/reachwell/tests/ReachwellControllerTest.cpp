#include "PrinterSimulator.h"

#include <reachwell/QB1284DeviceID.h>
#include <reachwell/QBCDData.h>
#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBConnectedPrinterController.h>
#include <reachwell/QBDIData.h>
#include <reachwell/QBExCDData.h>
#include <reachwell/QBIAData.h>
#include <reachwell/QBIIData.h>
#include <reachwell/QBPrinterStatusInkInfo.h>
#include <reachwell/QBPrinterStatusReply.h>
#include <reachwell/QBVIData.h>
#include <reachwell/ReachwellController.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

namespace {

// An address nobody listens on: the simulator's port after it has ended.
QBData closedAddress()
{
    QBData address;
    {
        PrinterSimulator printer("usb-printer.json");
        address = printer.address();
    }
    return address;
}

} // namespace

TEST(ReachwellController, ReadsAPrinterFoundBySearch)
{
    PrinterSimulator simulated("usb-printer.json");
    ReachwellSandbox sandbox;
    sandbox.setDevices({ &simulated });

    std::optional<QBConnectedPrinterController::PrinterList> found;
    auto search = QBConnectedPrinterController::init();
    search->usbPrinters([&](const auto& printers) { found = printers; });
    ASSERT_TRUE(platform::RunLoop::current().runUntil([&] { return found.has_value(); }, std::chrono::minutes(1)));
    ASSERT_EQ(found->size(), 1u);
    auto address = found->front()->printerAddress();
    ASSERT_TRUE(address);

    auto printer = ReachwellController::initWithAddress(*address);
    ASSERT_TRUE(printer->vekAccess());

    auto status = printer->statusReply();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->statusCode(), 4u);
    EXPECT_EQ(status->serialID(), "SN0001");
    EXPECT_EQ(status->maintenanceTankFreeSpace(), "-1");
    EXPECT_EQ(status->isEMAEnable(), 1);
    auto inks = status->inkInfomation();
    ASSERT_TRUE(inks);
    ASSERT_EQ(inks->size(), 2u);
    EXPECT_EQ(inks->back()->unifyColorCodeList(), (std::vector<std::uint32_t> { 4, 7 }));

    auto deviceID = printer->printer1284DeviceID();
    ASSERT_TRUE(deviceID);
    EXPECT_EQ(deviceID->mdl(), "NV-Sim 500");
    EXPECT_TRUE(deviceID->isSupportEND4Command());

    auto counters = printer->cdData();
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->replacedCartridgeNumber(), 2);
    EXPECT_EQ(counters->totalPrintNumber(), 100 + 7 + 0x102);
    EXPECT_EQ(counters->firstPrintDate(), platform::Date::fromUnixTime(18701 * 86400.0));

    auto extension = printer->exCDData();
    ASSERT_TRUE(extension);
    ASSERT_TRUE(extension->data());
    EXPECT_EQ(extension->data()->size(), 137u * 128u);
    EXPECT_EQ(extension->totalPrintMonochromeCount(), 11u);
    EXPECT_EQ(extension->totalPrintColorCount(), 15u);
    EXPECT_EQ(extension->totalPrintCount(), 26u);

    EXPECT_EQ(printer->diData()->deviceID(), "NV-Sim 500");
    EXPECT_EQ(printer->diData()->rid(), "15");
    EXPECT_EQ(printer->iaData()->inkModelNumberList(), (std::vector<std::string> { "T01", "T02", "T03" }));
    EXPECT_EQ(printer->iiDataAtCartridgePosition(1)->serialID(), "CART77");
    EXPECT_EQ(printer->viData(0)->stringValue(), "V1.23");
    EXPECT_TRUE(printer->executeEX06(9));
    EXPECT_FALSE(printer->executeEX06(1));

    EXPECT_EQ(printer->exCDDataWithOffset(2, 3)->size(), 256u);
    EXPECT_EQ(printer->exCDDataWithOffset(5, 3), QBData {});
}

TEST(ReachwellController, OneShotFormsOpenTheirOwnConnection)
{
    PrinterSimulator simulated("usb-printer.json");
    ReachwellSandbox sandbox;
    auto address = simulated.address();
    EXPECT_EQ(ReachwellController::printerStatusReplyWithAddress(address)->serialID(), "SN0001");
    EXPECT_EQ(ReachwellController::printer1284DeviceIDWithAddress(address)->cls(), "PRINTER");
    EXPECT_EQ(ReachwellController::printerCDDataWithAddress(address)->totalPrintNumber(), 365);
    EXPECT_EQ(ReachwellController::printerExCDDataWithAddress(address)->totalPrintCount(), 26u);
    EXPECT_EQ(ReachwellController::printerExCDDataWithOffset(address, 5, 3), QBData {});
    EXPECT_EQ(ReachwellController::printerDIDataWithAddress(address)->rid(), "15");
    EXPECT_EQ(ReachwellController::printerIADataWithAddress(address)->inkModelNumberList()->size(), 3u);
    EXPECT_EQ(ReachwellController::printerIIDataWithAddress(address, 1)->serialID(), "CART77");
    EXPECT_EQ(ReachwellController::printerVIDataWithAddress(address, 0)->stringValue(), "V1.23");

    // Two controllers on one address hold two connections at once.
    auto first = ReachwellController::initWithAddress(address);
    auto second = ReachwellController::initWithAddress(address);
    ASSERT_TRUE(first->vekAccess() && second->vekAccess());
    EXPECT_NE(first->vekAccess(), second->vekAccess());
    EXPECT_EQ(first->statusReply()->statusCode(), 4u);
    EXPECT_EQ(second->statusReply()->statusCode(), 4u);
}

TEST(ReachwellController, WithoutAConnectionEveryRequestIsNil)
{
    ReachwellSandbox sandbox;
    sandbox.setQueues({ { "Known", "usb://elsewhere" } });
    auto unreachable = ReachwellController::initWithAddress(closedAddress());
    auto unknownQueue = ReachwellController::initWithQueueName("Missing");
    auto foreignQueue = ReachwellController::initWithQueueName("Known");
    for (const auto& controller : { unreachable, unknownQueue, foreignQueue }) {
        ASSERT_TRUE(controller);
        EXPECT_FALSE(controller->vekAccess());
        EXPECT_EQ(controller->statusReply(), nullptr);
        EXPECT_EQ(controller->printer1284DeviceID(), nullptr);
        EXPECT_EQ(controller->cdData(), nullptr);
        EXPECT_EQ(controller->exCDData(), nullptr);
        EXPECT_EQ(controller->diData(), nullptr);
        EXPECT_EQ(controller->iaData(), nullptr);
        EXPECT_EQ(controller->iiDataAtCartridgePosition(1), nullptr);
        EXPECT_EQ(controller->viData(0), nullptr);
        EXPECT_FALSE(controller->executeEX06(9));
    }
    EXPECT_EQ(ReachwellController::printerStatusReplyWithAddress(closedAddress()), nullptr);
    EXPECT_EQ(ReachwellController::printerStatusReplyWithQueueName("Missing"), nullptr);
}

TEST(ReachwellController, QueueNameLeadsToThePrinter)
{
    PrinterSimulator simulated("usb-printer.json");
    ReachwellSandbox sandbox;
    sandbox.setQueues({ { "Other", "vekp://127.0.0.1:1" }, { "NV_Sim_500", "vekp://" + simulated.endpoint() } });
    EXPECT_EQ(ReachwellController::printerAddressWithQueueName("NV_Sim_500"), simulated.address());
    EXPECT_EQ(ReachwellController::initWithQueueName("NV_Sim_500")->statusReply()->serialID(), "SN0001");
    EXPECT_EQ(ReachwellController::printerStatusReplyWithQueueName("NV_Sim_500")->statusCode(), 4u);
}

TEST(ReachwellController, AccessGatesFollowModeTransportAndStatus)
{
    struct {
        const char* kind;
        int transport;
        unsigned mode;
        int status;
        int error;
        bool passes;
    } cases[] = {
        { "usb", 3, 0, 2, 0, false }, // END4 in mode 0 with status 2 refuses every command
        { "usb", 3, 0, 4, 0, true },
        { "usb", 3, 1, 0, 5, false },
        { "usb", 3, 2, 0, 5, true },
        { "usb", 3, 2, 2, 5, false },
        { "usb", 3, 3, 2, 0, true },
        { "usb", 1, 1, 19, 0, false }, // D4 over USB in mode 1 with status 19
        { "usb", 2, 2, 19, 0, false },
        { "usb", 1, 0, 19, 0, true },
        { "network", 1, 1, 19, 0, true },
        { "usb", 7, 0, 4, 0, false }, // a transport the exchange does not know
    };
    for (const auto& c : cases) {
        std::string fixture = std::string("{\"kind\": \"") + c.kind + "\", \"transport\": " + std::to_string(c.transport)
            + ", \"status\": {\"codes\": [" + std::to_string(c.status) + "], \"error\": " + std::to_string(c.error)
            + "}, \"replies\": {\"di:01\": \"di:MDL:NV;CLS:PRINTER;\"}}";
        SCOPED_TRACE(fixture + " mode " + std::to_string(c.mode));
        PrinterSimulator simulated(fixture);
        ReachwellSandbox sandbox;
        auto printer = ReachwellController::initWithAddress(simulated.address(), c.mode);
        ASSERT_TRUE(printer->vekAccess());
        EXPECT_EQ(printer->diData() != nullptr, c.passes);
        EXPECT_EQ(printer->cdData()->data().has_value(), c.passes);
        // The status request itself is never gated.
        EXPECT_EQ(printer->statusReply()->statusCode(), static_cast<unsigned>(c.status));
    }
}

TEST(ReachwellController, END4GateFollowsTheStatusSequence)
{
    PrinterSimulator simulated(R"({"transport": 3, "status": {"codes": [2, 2, 4]}, "replies": {"di:01": "di:MDL:NV;CLS:PRINTER;"}})");
    ReachwellSandbox sandbox;
    auto printer = ReachwellController::initWithAddress(simulated.address());
    EXPECT_EQ(printer->diData(), nullptr);
    EXPECT_EQ(printer->diData(), nullptr);
    ASSERT_TRUE(printer->diData());
    EXPECT_EQ(printer->diData()->deviceID(), "NV");
}

TEST(ReachwellController, OverlongRepliesAreCutToTheBuffers)
{
    PrinterSimulator simulated(R"({"deviceID": "MFG:NORVO;MDL:NV;", "overlong": ["cd:00", "deviceID", "status"],
        "replies": {"cd:00": "cd:"}, "status": {"serial": "SN9"}})");
    ReachwellSandbox sandbox;
    auto printer = ReachwellController::initWithAddress(simulated.address());
    auto counters = printer->cdData();
    ASSERT_TRUE(counters && counters->data());
    EXPECT_EQ(counters->data()->size(), 2715u);
    auto deviceID = printer->printer1284DeviceID();
    ASSERT_TRUE(deviceID);
    EXPECT_EQ(deviceID->stringValue().size(), 510u);
    EXPECT_EQ(deviceID->mfg(), "NORVO");
    // The body claims more than the 256 bytes held: no field is read.
    auto status = printer->statusReply();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->data().size(), 256u);
    EXPECT_EQ(status->serialID(), std::nullopt);
}

TEST(ReachwellController, ExtensionAreaSizeMustBeTheExactForm)
{
    struct {
        const char* name;
        const char* replies;
    } cases[] = {
        { "no extension area", R"("extension": "none")" },
        { "18 bytes", R"("replies": {"cd:0000": {"hex": "404244432050530d0a63643a00003a01003b"}})" },
        { "20 bytes", R"("replies": {"cd:0000": {"hex": "404244432050530d0a63643a00003a01003b0c00"}})" },
        { "block without data", R"("extension": {"blocks": 1}, "replies": {"cd:0100": "@BDC PS\r\ncd:"})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterSimulator simulated(std::string("{") + c.replies + "}");
        ReachwellSandbox sandbox;
        auto printer = ReachwellController::initWithAddress(simulated.address());
        auto extension = printer->exCDData();
        ASSERT_TRUE(extension);
        EXPECT_EQ(extension->data(), std::nullopt);
        EXPECT_EQ(extension->totalPrintCount(), 0u);
    }
}

TEST(ReachwellController, WithoutTheQueueSupportFrameworkNoQueueIsKnown)
{
    PrinterSimulator simulated("usb-printer.json");
    ReachwellSandbox sandbox;
    sandbox.setQueues({ { "NV_Sim_500", "vekp://" + simulated.endpoint() } });
    std::filesystem::remove(sandbox.root() / "Library/Printers/NORVO/QELSupport/QELSupport.framework");
    EXPECT_EQ(ReachwellController::printerAddressWithQueueName("NV_Sim_500"), std::nullopt);
    EXPECT_FALSE(ReachwellController::initWithQueueName("NV_Sim_500")->vekAccess());
}
