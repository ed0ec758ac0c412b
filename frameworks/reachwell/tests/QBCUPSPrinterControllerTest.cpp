/*
 * Checks the CUPS side of printer setup, from reading destinations and PPD files to adding and
 * removing queues. Adding a printer runs in a fixed order: the installed PPD is unpacked and
 * formatted, lpadmin creates the queue from it and lpoptions makes that queue the default. The
 * tests take these steps one by one in a ToolSandbox, whose scripted tools record their arguments,
 * and then as a whole against a PrivateCupsServer. Paths the controller returns are seen from the
 * system root, so a test resolves them before it opens the file.
 */
#include <testing/PrivateCupsServer.h>
#include <testing/frameworks/CupsToolSandbox.h>
#include <testing/SimulatedPrinter.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBICADeviceInfo.h>
#include <reachwell/QBICADriverController.h>
#include <reachwell/QBPPDFile.h>
#include <reachwell/QBQueuedPrinter.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

std::filesystem::path fixture(const char* name)
{
    return std::filesystem::path(REACHWELL_FIXTURES) / name;
}

// A destination built in memory.
struct Dest {
    int count = 0;
    cups_dest_t* dests = nullptr;

    // cupsAddDest starts the array from null and hands back the new count. cupsAddOption does the
    // same for the options, so its result goes back into num_options before the next option is
    // added; the array may move as it grows.
    Dest(const char* name, std::initializer_list<std::pair<const char*, const char*>> options, bool isDefault = false)
    {
        count = cupsAddDest(name, nullptr, count, &dests);
        auto& dest = dests[0];
        for (const auto& [option, value] : options)
            dest.num_options = cupsAddOption(option, value, dest.num_options, &dest.options);
        dest.is_default = isDefault;
    }
    ~Dest() { cupsFreeDests(count, dests); }
};

} // namespace

TEST(QBQueuedPrinter, ReadsTheDestination)
{
    Dest usb("Norvo_PX_100", { { "printer-make-and-model", "Norvo PX-100" }, { "printer-info", "Office" },
        { "device-uri", "usb://Norvo/PX-100?serial=1" }, { "printer-type", "4" } }, true);
    auto printer = QBQueuedPrinter::queuedPrinterWithCUPSDests(usb.dests[0]);
    EXPECT_EQ(printer->queueName(), "Norvo_PX_100");
    EXPECT_EQ(printer->modelName(), "Norvo PX-100");
    EXPECT_EQ(printer->targetName(), "Office");
    EXPECT_EQ(printer->instance(), std::nullopt);
    EXPECT_TRUE(printer->isDefault());
    EXPECT_TRUE(printer->isConnectedViaUSB());
    EXPECT_FALSE(printer->isSharedPrinter());
    EXPECT_EQ(printer->options()["printer-info"].toString(), "Office");
    EXPECT_EQ(printer->debugQuickLookObject(), "ModelName:Norvo PX-100\nIsDefault:YES\nQueueName:Norvo_PX_100");
    EXPECT_EQ(QBQueuedPrinter::optionValueForName("missing", usb.dests[0]), std::nullopt);

    // printer-type is a bit mask given as text, decimal above and hexadecimal here. In CUPS 0x2 is
    // the bit for a remote printer: 4 lacks it and 0x2 has it, so only this destination counts as
    // shared.
    Dest remote("Shared", { { "device-uri", "ipp://host/printers/x" }, { "printer-type", "0x2" } });
    auto shared = QBQueuedPrinter::queuedPrinterWithCUPSDests(remote.dests[0]);
    EXPECT_TRUE(shared->isSharedPrinter());
    EXPECT_FALSE(shared->isConnectedViaUSB());
    EXPECT_EQ(shared->modelName(), std::nullopt);
    EXPECT_EQ(shared->debugQuickLookObject(), "ModelName:(null)\nIsDefault:NO\nQueueName:Shared");
}

TEST(QBCUPSPrinterController, ModelNamesSkipDestinationsWithoutOne)
{
    // The three destinations are added before any option, because cupsAddDest may move the array;
    // it also keeps the array sorted by name, so A, B and C sit at 0, 1 and 2. B gets no model and
    // leaves no gap in the result.
    cups_dest_t* dests = nullptr;
    int count = cupsAddDest("A", nullptr, 0, &dests);
    count = cupsAddDest("B", nullptr, count, &dests);
    count = cupsAddDest("C", nullptr, count, &dests);
    dests[0].num_options = cupsAddOption("printer-make-and-model", "Norvo PX-100", dests[0].num_options, &dests[0].options);
    dests[2].num_options = cupsAddOption("printer-make-and-model", "Norvo PX-300", dests[2].num_options, &dests[2].options);
    EXPECT_EQ(QBCUPSPrinterController::modelNames(dests, count), (std::vector<std::string> { "Norvo PX-100", "Norvo PX-300" }));
    cupsFreeDests(count, dests);
}

TEST(QBPPDFile, Attributes)
{
    auto norvo = QBPPDFile::initWithPPDFilePath(fixture("norvo-px100.ppd"));
    ASSERT_TRUE(norvo);
    EXPECT_EQ(norvo->modelName(), "Norvo PX-100");
    EXPECT_EQ(norvo->fileVersion(), "1.0");
    EXPECT_EQ(norvo->product(), "(PX-100)");
    EXPECT_EQ(norvo->apPrinterUtilityPath(), "/Library/Printers/NORVO/Utilities/Printer Utility.app");
    EXPECT_EQ(norvo->apAutoSetupTool(), std::nullopt);
    EXPECT_TRUE(norvo->isAirPrint());
    EXPECT_FALSE(norvo->isFax());
    EXPECT_TRUE(norvo->isManufacturerNORVO()); // "norvo" in the file
    EXPECT_EQ(norvo->stringValueForKey(""), std::nullopt);

    auto other = QBPPDFile::initWithPPDFilePath(fixture("norvo-px200-fax.ppd"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isManufacturerNORVO());
    EXPECT_FALSE(other->isAirPrint());
    EXPECT_TRUE(other->isFax());

    EXPECT_FALSE(QBPPDFile::initWithPPDFilePath(fixture("scanner.json")));
    EXPECT_FALSE(QBPPDFile::initWithPPDFilePath(fixture("missing.ppd")));
    EXPECT_FALSE(QBPPDFile::initWithQueueName(""));
}

TEST(QBCUPSPrinterController, QueueNameOfADisplayName)
{
    // Each space or hyphen becomes one underscore and runs are not merged, so "PX--1" ends up as
    // "PX__1".
    EXPECT_EQ(QBCUPSPrinterController::queueNameForDisplayName("PX-100 Series"), "PX_100_Series");
    EXPECT_EQ(QBCUPSPrinterController::queueNameForDisplayName("Norvo PX--1"), "Norvo_PX__1");
}

TEST(QBCUPSPrinterController, InstalledPPDPaths)
{
    QBCUPSPrinterController controller;
    // The maker is put in front of a model that lacks it. "norvo PX-100" already starts with it,
    // whatever the case, and stays as given; the PS variant adds " PS3" before the suffix.
    EXPECT_EQ(controller.installedPPDFilePathWithDeviceID("PX-100"), "/Library/Printers/PPDs/Contents/Resources/Norvo PX-100.gz");
    EXPECT_EQ(controller.installedPSPPDFilePathWithDeviceID("norvo PX-100"),
        "/Library/Printers/PPDs/Contents/Resources/norvo PX-100 PS3.gz");
    // The model becomes part of a file name, so one that holds a slash is refused before it can
    // lead out of the PPD folder, and so is an empty one.
    for (const char* model : { "", "../../etc/passwd", "PX/100" }) {
        SCOPED_TRACE(model);
        EXPECT_EQ(controller.installedPPDFilePathWithDeviceID(model), std::nullopt);
    }
}

TEST(QBCUPSPrinterController, UnpacksTheInstalledPPD)
{
    ToolSandbox sandbox;
    sandbox.installPPD(fixture("norvo-px100.ppd"), "Norvo PX-100");
    QBCUPSPrinterController controller;
    auto text = controller.installedPPDStringWithDeviceID("PX-100");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, readText(fixture("norvo-px100.ppd")));
    EXPECT_EQ(controller.installedPSPPDStringWithDeviceID("PX-100"), std::nullopt);

    auto temporary = controller.temporaryInstalledPPDFilePathWithDeviceID("PX-100");
    EXPECT_EQ(temporary, "/var/tmp/Norvo/tempinstalledppd");
    EXPECT_EQ(readText(platform::SystemRoot::resolve(*temporary)), *text);
    // The folder has to be open to its owner alone (0700), as other users share /var/tmp; the mask
    // leaves out the set-ID and sticky bits.
    EXPECT_EQ(std::filesystem::status(platform::SystemRoot::resolve("/var/tmp/Norvo")).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);

    // A folder planted in the shared temporary folder as a link elsewhere is not written through.
    std::filesystem::remove_all(platform::SystemRoot::resolve("/var/tmp/Norvo"));
    auto elsewhere = platform::SystemRoot::resolve("/elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, platform::SystemRoot::resolve("/var/tmp/Norvo"));
    EXPECT_EQ(controller.temporaryInstalledPPDFilePathWithDeviceID("PX-100"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(ICADriverLookup, LastMatchingBundleWins)
{
    // Both A and B claim PX-100, B as "px-100 " with another case and a trailing space, so
    // matching has to ignore both and the later bundle wins. PX-200 is in A alone, which shows
    // that B takes over just the model it lists.
    ToolSandbox sandbox;
    EXPECT_EQ(QBICADriverController::icaDriverBundlePathWithMatchingModelName("PX-100"), std::nullopt);
    sandbox.addDriverBundle("A Scanner.bundle", { "PX-100", "PX-200" });
    sandbox.addDriverBundle("B Scanner.bundle", { "px-100 " });
    sandbox.addDriverBundle("C Scanner.bundle", { "PX-300" });
    EXPECT_EQ(QBICADriverController::icaDriverBundlePathWithMatchingModelName("PX-100"),
        "/Library/Image Capture/Devices/B Scanner.bundle");
    EXPECT_EQ(QBICADriverController::icaDriverBundlePathWithMatchingModelName("PX-200"),
        "/Library/Image Capture/Devices/A Scanner.bundle");

    auto info = QBICADeviceInfo::initWithBundlePath(platform::SystemRoot::resolve("/Library/Image Capture/Devices/C Scanner.bundle"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->devices().contains("PX-300"));
    EXPECT_TRUE(info->deviceMatchingInfo().isNull());
    EXPECT_FALSE(QBICADeviceInfo::initWithBundlePath(platform::SystemRoot::resolve("/Library/Image Capture/Devices/None.bundle")));
}

TEST(QBCUPSPrinterController, ScannerLinesAppended)
{
    ToolSandbox sandbox;
    QBCUPSPrinterController controller;
    // No driver bundle exists for this first call, so the module path is written as "(null)" and
    // the line still stands.
    EXPECT_EQ(controller.formatPPDByAddingScannerInfo("*PPD-Adobe: \"4.3\"\n", "PX-100", "UUID-1"),
        "*PPD-Adobe: \"4.3\"\n*APICADriver: True\n*APScannerUUID: \"UUID-1\"\n*APScannerModulePath: \"(null)\"\n");
    sandbox.addDriverBundle("PX Scanner.bundle", { "PX-100" });
    // A last line without its line feed keeps its own line.
    EXPECT_EQ(controller.formatPPDByAddingScannerInfo("*Last: x", "PX-100", "U"),
        "*Last: x\n*APICADriver: True\n*APScannerUUID: \"U\"\n"
        "*APScannerModulePath: \"/Library/Image Capture/Devices/PX Scanner.bundle\"\n");
    // A quote or a line feed in the UUID would end its value and let the rest stand as a PPD line
    // of its own, such as the filter in the first case, so no text is returned at all.
    for (const char* uuid : { "U\"\n*cupsFilter2: \"x\"", "U\nV" }) {
        SCOPED_TRACE(uuid);
        EXPECT_EQ(controller.formatPPDByAddingScannerInfo("*Last: x\n", "PX-100", uuid), std::nullopt);
    }
}

TEST(QBCUPSPrinterController, ToolsGetTheirArgumentsInOrder)
{
    ToolSandbox sandbox;
    sandbox.tool("/usr/sbin/lpadmin", "exit 0");
    QBCUPSPrinterController controller;
    EXPECT_TRUE(controller.createQueue("/tmp/x.ppd", "usb://Norvo/PX-100", "Norvo_PX_100", "Norvo PX-100"));
    EXPECT_TRUE(controller.removeQueue("Norvo_PX_100"));
    EXPECT_TRUE(controller.setDefaultPrinterWithQueueName("Norvo_PX_100"));
    // The record joins arguments with spaces, so the display name "Norvo PX-100" is one argument
    // although it looks like two. The removal is a second call and has its own line.
    EXPECT_EQ(sandbox.calls("lpadmin"),
        "-p Norvo_PX_100 -D Norvo PX-100 -o printer-is-shared=false -E -v usb://Norvo/PX-100 -P /tmp/x.ppd\n-x Norvo_PX_100\n");
    EXPECT_EQ(sandbox.calls("lpoptions"), "-d Norvo_PX_100\n");

    sandbox.tool("/usr/sbin/lpadmin", "exit 1");
    EXPECT_FALSE(controller.removeQueue("Norvo_PX_100"));
}

TEST(QBCUPSPrinterController, AddPrinterFailsWithoutPPDOrFormattedText)
{
    // Three failures, each one step further on: no installed PPD, a setup tool that succeeds
    // without output, and an lpadmin that fails. Each time the steps behind the failed one must
    // not run.
    ToolSandbox sandbox;
    QBCUPSPrinterController controller;
    EXPECT_FALSE(controller.addPrinter("PX-100", "usb://Norvo/PX-100", "UUID"));
    EXPECT_EQ(sandbox.calls("ZIZOVadiViderEded2"), "");

    sandbox.installPPD(fixture("norvo-px100.ppd"), "Norvo PX-100");
    sandbox.tool(QBCUPSPrinterController::autoSetupToolPath, "exit 0");
    EXPECT_FALSE(controller.addPrinter("PX-100", "usb://Norvo/PX-100", "UUID"));
    EXPECT_EQ(sandbox.calls("lpadmin"), "");
    // The unpacked PPD stays when the tool gave nothing.
    EXPECT_TRUE(sandbox.exists(QBCUPSPrinterController::temporaryInstalledPPDPath));

    // The tool now prints the file named by its second argument, which is enough text for the run
    // to reach lpadmin. After that failure both temporary files are gone and no default is set.
    sandbox.tool(QBCUPSPrinterController::autoSetupToolPath, "cat \"$2\"");
    sandbox.tool("/usr/sbin/lpadmin", "exit 1");
    EXPECT_FALSE(controller.addPrinter("PX-100", "usb://Norvo/PX-100", "UUID"));
    EXPECT_FALSE(sandbox.exists(QBCUPSPrinterController::temporaryInstalledPPDPath));
    EXPECT_FALSE(sandbox.exists(QBCUPSPrinterController::temporaryFormatPPDPath));
    EXPECT_EQ(sandbox.calls("lpoptions"), "");
}

TEST(CUPSQueues, NoDestinations)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    EXPECT_TRUE(QBCUPSPrinterController::queuedPrinters().empty());
    EXPECT_EQ(QBCUPSPrinterController::queuedPrinterWithQueueName("Norvo_PX_100"), nullptr);
    EXPECT_TRUE(QBCUPSPrinterController::modelNames().empty());
}

TEST(CUPSQueues, AddFindAndRemoveAQueue)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ToolSandbox sandbox;
    sandbox.installPPD(fixture("norvo-px100.ppd"), "Norvo PX-100");
    sandbox.addDriverBundle("PX Scanner.bundle", { "PX-100" });
    QBCUPSPrinterController controller;
    // The queue name is made from the model with its maker, "Norvo PX-100" to Norvo_PX_100, and
    // the new queue becomes the default.
    ASSERT_TRUE(controller.addPrinter("PX-100", "usb://Norvo/PX-100?serial=7", "5E1F-UUID"));
    EXPECT_EQ(sandbox.calls("lpoptions"), "-d Norvo_PX_100\n");
    EXPECT_FALSE(sandbox.exists(QBCUPSPrinterController::temporaryInstalledPPDPath));
    EXPECT_FALSE(sandbox.exists(QBCUPSPrinterController::temporaryFormatPPDPath));

    // A second queue of another model, made directly.
    ASSERT_TRUE(controller.createQueue(fixture("norvo-px200-fax.ppd").string(), "ipp://127.0.0.1/ipp/print", "Fax", "Fax"));

    // Fax comes first although it was added last: the names are sorted, not in order of creation.
    EXPECT_EQ(QBCUPSPrinterController::queueNames(), (std::vector<std::string> { "Fax", "Norvo_PX_100" }));
    auto printer = QBCUPSPrinterController::queuedPrinterWithQueueName("Norvo_PX_100");
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->targetName(), "Norvo PX-100");
    EXPECT_TRUE(printer->isConnectedViaUSB());
    EXPECT_EQ(printer->modelName(), "Norvo PX-100");
    EXPECT_EQ(QBCUPSPrinterController::modelNames().size(), 2u);

    auto ppd = QBPPDFile::initWithQueueName("Norvo_PX_100");
    ASSERT_TRUE(ppd);
    // The PPD is read back from the queue, so these values show that the scanner lines and the
    // device URI went all the way through lpadmin.
    EXPECT_EQ(ppd->stringValueForKey("APScannerUUID"), "5E1F-UUID");
    EXPECT_EQ(ppd->stringValueForKey("APScannerModulePath"), "/Library/Image Capture/Devices/PX Scanner.bundle");
    EXPECT_EQ(ppd->stringValueForKey("APAutoSetupURI"), "usb://Norvo/PX-100?serial=7");

    // The lookup ignores case and the doubled space. With the extra argument the same queue is
    // found for true and left out for false.
    auto matching = QBCUPSPrinterController::queuedPrintersWithDeviceID("norvo  px-100");
    ASSERT_EQ(matching.size(), 1u);
    EXPECT_EQ(matching[0]->queueName(), "Norvo_PX_100");
    EXPECT_EQ(QBCUPSPrinterController::queuedPrintersWithDeviceID("Norvo PX-100", true).size(), 1u);
    EXPECT_TRUE(QBCUPSPrinterController::queuedPrintersWithDeviceID("Norvo PX-100", false).empty());
    std::vector<std::string> seen;
    // Indices count from 0 and setting stop ends the walk, so of the two queues only Fax is seen.
    QBCUPSPrinterController::enumerateQueuedPrinterUsingBlock([&](const auto& queued, std::size_t index, bool& stop) {
        seen.push_back(std::to_string(index) + queued->queueName());
        stop = true;
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "0Fax" }));

    EXPECT_TRUE(controller.removeQueue("Norvo_PX_100"));
    EXPECT_EQ(QBCUPSPrinterController::queueNames(), (std::vector<std::string> { "Fax" }));
}
