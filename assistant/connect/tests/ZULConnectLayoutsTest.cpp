// Every page and sheet of the connection side loads its layout with the outlets its controller binds.
#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULIPAddressSettingSheetController.h>
#include <connect/ZULPrinterListSheetController.h>
#include <connect/ZULPrinterPasswordSheetController.h>
#include <connect/ZULSSIDPasswordSheetController.h>
#include <connect/ZULStorageSettingSheetController.h>

#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPageRegistry.h>

namespace {

using namespace connecttest;

// Adds nothing to the shared fixture; it gives the layout test its own suite name.
class ZULConnectLayouts : public ConnectUITest { };

TEST_F(ZULConnectLayouts, EveryPageAndSheetLoads)
{
    // The range includes both ends and has no gaps: each number from 11 to 52 must have a
    // registered page.
    for (unsigned sequence = 11; sequence <= 52; ++sequence) {
        auto page = ZULPageRegistry::makePage(sequence);
        EXPECT_TRUE(page) << sequence << " has a page";
        // A missing page is reported and skipped, so one run names every number that fails and
        // nothing below uses a null page.
        if (!page)
            continue;
        SCOPED_TRACE(*ZULPageRegistry::classNameForSequence(sequence));
        // The load error is read only if there is one, and its description then explains the
        // missing view.
        EXPECT_TRUE(page->view()) << (page->loadError() ? page->loadError()->describe() : "");
    }
    // The sheets get the least data their factories accept, such as empty printer lists and blank
    // network settings, since only the loading is tested. The printer list appears once for each
    // of its two modes.
    std::vector<std::shared_ptr<ZULBaseSheetController>> sheets {
        ZULPrinterListSheetController::initWithDataSource({}, ZULPrinterListSheetController::ProbeMode),
        ZULPrinterListSheetController::initWithDataSource({}, ZULPrinterListSheetController::SetupMode),
        ZULIPAddressSettingSheetController::initWithNetworkSetting(
            std::make_shared<ZULNetworkSetting>(), std::make_shared<ZULNetworkSetting>()),
        ZULStorageSettingSheetController::initWithMode(1),
        ZULBaseSheetController::make<ZULPrinterPasswordSheetController>(),
        ZULSSIDPasswordSheetController::initWithSSID("Home"),
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet->windowNibName());
        EXPECT_TRUE(sheet->window()) << (sheet->loadError() ? sheet->loadError()->describe() : "");
    }
}

} // namespace
