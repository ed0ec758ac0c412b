// A two-roll model's dialog end to end: the headless print-panel host over a queue of a private scheduler
// whose command filter asks the simulated two-roll printer. The roll-paper pane applies the width of the
// roll in use when "ARot" is ticked, and once the printer has changed rolls the next setting the user
// changes carries the new roll's width into the pane.
#include "ClassicModelSupport.h"
#include "StatusQueueSupport.h"

#include <platform/core/Clock.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Application.h>
#include <testing/FreshShared.h>

using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The classic model with two rolls: feed sources 2, 3 and 11 (the two rolls and either), the roll in use
// chosen by the printer ("NVIJ_PrntRoSw" 0: the narrower one), the printer's values applied, and the
// roll-paper pane listed.
platform::Value twoRollModelData()
{
    auto model = classicModelWithStatusTexts();
    model.get("Ranges").set("NVIJ_FdSo", platform::Value::array({ "2", "3", "11" }));
    model.get("Ranges").set("NVIJ_PSrc", platform::Value::array({ "1", "11" }));
    for (const auto& [key, choice] : std::initializer_list<std::pair<const char*, const char*>> {
             { "NVIJ_FdSo", "11" }, { "NVIJ_PSrc", "11" }, { "NVIJ_PrntRoSw", "0" }, { "NVIJ_PrStAppl", "1" },
             { "NVIJ_MdGropID", "0" }, { "NVIJ_PLin", "0" } })
        model.get("Defaults").set(key, choice);
    model.get("Captions").get("NVIJ_PSrc").set("11", captionEntry("Roll Paper"));
    auto panes = model.get("MachineAttributes").get("NVIJPaneInfo");
    panes.append(platform::Value::dictionary({ { "PaneIdentifier", "NVIJ_Pane_RollPaperOption" },
        { "Title", "Roll Paper" }, { "NibName", "RollPaperOption_C208.nib" } }));
    return model;
}

// The command bundle's media table: the printer's medium 20 is the driver's plain paper.
constexpr const char* mediaTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>RemoteMI</key><dict><key>Media</key><dict>
  <key>0</key><dict><key>-1</key><integer>20</integer><key>1</key><integer>20</integer></dict>
</dict></dict></dict></plist>
)";

// The simulated printer with its two rolls, in 1/360 in, the first one in use.
std::string twoRollPrinter(unsigned roll1, unsigned roll2)
{
    return R"({"name": "NV-Office 208R", "kind": "network", "status": {"codes": [4], "paper": {
        "paperPath": [3, 0, 1], "paperRemain": [0, 5, 5], "rollWidth": [)"
        + std::to_string(roll1) + ", " + std::to_string(roll2) + R"(], "media": [1, 20, 1, 20]}}})";
}

TEST(TwoRollDialogOverAQueue, ARollChangeAtThePrinterShowsInThePane)
{
    platform::testing::FreshShared<platform::ui::Application>::renew();
    // A 24 in roll and a 36 in roll.
    StatusQueueRig rig(twoRollPrinter(8640, 12960), SUITE_SOURCE_DIR, STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
    ASSERT_TRUE(rig.ready());
    auto clock = StatusQueueRig::makeDialogClock();
    platform::Clock::install(clock);
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    writeFile(sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd"), mediaTable);
    ScopedModelData model(twoRollModelData());

    auto opened = platform::print::PrintPanelHost::open(
        { StatusQueueRig::queueName, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    auto step = [&](const std::string& line) {
        auto output = host.run(line);
        EXPECT_TRUE(output) << line << ": " << (output ? "" : output.error().describe());
        return output ? *output : std::string();
    };
    // The width popup's line: its face is the width's caption.
    auto widthShown = [&] {
        const auto dump = step("dump");
        const auto at = dump.find("#width ");
        return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    };
    // One status update: the request at the first tick, the reply read at the next one, once the queue
    // holds another reply than before. The reply is stamped with the machine's time, which the request's
    // time on the dialog's clock must not have passed.
    std::vector<std::string> lastReply;
    auto askPrinter = [&] {
        clock->advance(500ms);
        ASSERT_LT(clock->wallNow(), std::chrono::system_clock::now());
        ASSERT_TRUE(rig.waitForReasons(
            [&](const std::vector<std::string>& reasons) {
                std::vector<std::string> reply;
                for (const auto& reason : reasons)
                    if (reason.starts_with("com.norvo.status-reply."))
                        reply.push_back(reason);
                if (reply.empty() || reply == lastReply)
                    return false;
                lastReply = reply;
                return true;
            },
            true));
        clock->advance(500ms);
    };

    // Showing the pane asks the printer; ticking "ARot" applies the width of the roll in use, the
    // narrower one.
    step("show Roll Paper");
    EXPECT_NE(widthShown().find("selected=\"420 mm\\t(16.5 in)\""), std::string::npos) << widthShown();
    askPrinter();
    step("click autoRotate");
    EXPECT_NE(widthShown().find("selected=\"24 in\\t(610 mm)\""), std::string::npos) << widthShown();

    // The printer's first roll is changed for a 44 in one: the 36 in roll is now the one in use. The
    // print-setting pane's status button asks the printer again.
    ASSERT_TRUE(rig.writeFixture(twoRollPrinter(15840, 12960)));
    step("show Print Settings");
    step("click status");
    askPrinter();
    step("show Roll Paper");
    EXPECT_NE(widthShown().find("selected=\"24 in\\t(610 mm)\""), std::string::npos) << "nothing is written without the user";
    // The next setting the user changes carries the new roll's width into the pane.
    step("click cutLine");
    EXPECT_NE(widthShown().find("selected=\"36 in\\t\\t(914 mm)\""), std::string::npos) << widthShown();
    platform::Clock::install(nullptr);
}

} // namespace
