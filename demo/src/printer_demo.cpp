// suite-demo-printer: searches for printers through the I/O plug-in (the devices of $VEKP_DEVICES) and
// prints what the first one found answers: status, device ID, counters, inks and versions. With a queue
// name it also shows the address the queue-support framework gives for that queue.
// Usage: suite-demo-printer [QUEUE]; exit status 1 when no printer is found or it cannot be opened.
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

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Returns a copy, so the c_str() taken of it at the printf calls stays valid until the whole call
// is done.
std::string orNone(const std::optional<std::string>& text)
{
    return text ? *text : "(none)";
}

// The length comes from the byte range, so the data needs no closing zero. A zero byte inside it
// would still end the text early where it is printed with %s.
std::string text(const QBData& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An empty list gives "(none)"; the items a and b give "a, b". The separator depends on the text
// gathered so far, so empty items at the start leave no stray comma.
std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "(none)" : out;
}

// An absent result means that the plug-in did not load or that nothing was reported in time; an
// empty list means that the search reported but found nothing. main() treats both as no printer.
std::optional<QBConnectedPrinterController::PrinterList> search()
{
    std::optional<QBConnectedPrinterController::PrinterList> found;
    auto controller = QBConnectedPrinterController::init();
    if (!controller->vekAccess()) {
        std::printf("  the I/O plug-in could not be loaded\n");
        return std::nullopt;
    }
    // The callback writes into the local variable by reference, so it must not run once search()
    // has returned. A later report replaces an earlier one.
    controller->usbAndNetworkPrinters([&](const auto& printers) { found = printers; });
    // The plug-in reports within a few probe rounds; the bound only guards against a printer that never answers.
    platform::RunLoop::current().runUntil([&] { return found.has_value(); }, std::chrono::seconds(10));
    // Stopped on both outcomes, report or timeout, and before the variable that the callback
    // writes to goes away.
    controller->stopSearching();
    return found;
}

// Asks for each kind of answer on its own, so a printer that lacks one still shows the others.
// Apart from the status, a missing answer leaves its line out without a message.
void printPrinter(ReachwellController& printer)
{
    if (auto status = printer.statusReply()) {
        std::printf("  status code %u, error code %u, serial %s, maintenance tank free space %s\n", status->statusCode(),
            status->errorCode(), orNone(status->serialID()).c_str(), orNone(status->maintenanceTankFreeSpace()).c_str());
        if (auto inks = status->inkInfomation())
            for (const auto& ink : *inks) {
                // Stays empty for an ink that lists no unified colours. Colours 1 and 2 build "
                // (one cartridge for colours 1, 2", and the closing bracket is added only when the
                // line is printed.
                std::string unified;
                for (auto colour : ink->unifyColorCodeList())
                    unified += (unified.empty() ? " (one cartridge for colours " : ", ") + std::to_string(colour);
                std::printf("  ink: name code %u, colour code %u, remaining %u%s\n", ink->inkNameCode(), ink->colorCode(),
                    ink->remainCount(), unified.empty() ? "" : (unified + ")").c_str());
            }
    } else {
        std::printf("  no status reply\n");
    }
    if (auto deviceID = printer.printer1284DeviceID())
        std::printf("  device ID: maker %s, model %s, commands %s (END4: %s)\n", orNone(deviceID->mfg()).c_str(),
            orNone(deviceID->mdl()).c_str(), orNone(deviceID->cmd()).c_str(),
            deviceID->isSupportEND4Command() ? "yes" : "no");
    // Both the object and its data must be there before the counters are read. The first ten
    // characters of the extended ISO 8601 form are the year, month and day, so the time is cut
    // off.
    if (auto counters = printer.cdData(); counters && counters->data())
        std::printf("  counters: %lld prints, %s cartridges replaced, first print %s\n",
            static_cast<long long>(counters->totalPrintNumber()),
            counters->replacedCartridgeNumber() ? std::to_string(*counters->replacedCartridgeNumber()).c_str() : "(none)",
            counters->firstPrintDate().iso8601().substr(0, 10).c_str());
    if (auto extension = printer.exCDData(); extension && extension->data())
        std::printf("  extension counters: %llu monochrome, %llu colour, %llu in all\n",
            static_cast<unsigned long long>(extension->totalPrintMonochromeCount()),
            static_cast<unsigned long long>(extension->totalPrintColorCount()),
            static_cast<unsigned long long>(extension->totalPrintCount()));
    // A reply without a model list is turned into an empty list, which joined() prints as
    // "(none)".
    if (auto inkModels = printer.iaData())
        std::printf("  ink models: %s\n", joined(inkModels->inkModelNumberList().value_or(std::vector<std::string> {})).c_str());
    if (auto cartridge = printer.iiDataAtCartridgePosition(1))
        std::printf("  cartridge 1 serial: %s\n", orNone(cartridge->serialID()).c_str());
    if (auto version = printer.viData(0))
        std::printf("  firmware version: %s\n", orNone(version->stringValue()).c_str());
}

} // namespace

// Lists what the search found but opens only the first printer. The queue name is looked up last,
// so it is not reached when no printer can be opened, and a queue that leads nowhere still ends
// with status 0.
int main(int argc, char** argv)
{
    std::printf("Printer search through the I/O plug-in\n");
    auto found = search();
    // The test for an absent result has to come first, because the second one dereferences it.
    // Past this point front() is valid.
    if (!found || found->empty()) {
        std::printf("  no printer found\n");
        return 1;
    }
    for (const auto& printer : *found)
        std::printf("  found %s at %s (%s)\n", orNone(printer->printerName()).c_str(),
            printer->printerAddress() ? text(*printer->printerAddress()).c_str() : "(no address)",
            printer->connectedType() == 1 ? "USB" : printer->connectedType() == 2 ? "network" : "unknown connection");

    auto address = found->front()->printerAddress();
    // A printer without an address gives a null controller here, so the next test covers a missing
    // address, a failed set-up and missing plug-in access together.
    auto printer = address ? ReachwellController::initWithAddress(*address) : nullptr;
    if (!printer || !printer->vekAccess()) {
        std::printf("  %s cannot be opened\n", orNone(found->front()->printerName()).c_str());
        return 1;
    }
    std::printf("Printer information of %s\n", orNone(found->front()->printerName()).c_str());
    printPrinter(*printer);

    if (argc > 1) {
        auto queued = ReachwellController::printerAddressWithQueueName(argv[1]);
        std::printf("Queue %s leads to %s\n", argv[1], queued ? text(*queued).c_str() : "no printer");
    }
    return 0;
}
