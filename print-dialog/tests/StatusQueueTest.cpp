// The printer's status through a real queue: a private scheduler whose queue runs the command filter
// before the simulated printer. The request goes out as a command job; once the filter has posted its
// entries, the poll on the virtual clock (started at the wall-clock time, so that the filter's stamps and
// the request's compare) decodes them; a printer that falls silent is reported offline. The same road
// under the headless print-panel host: the pane shows the printer's roll and media, the roll width lands
// in the settings and in the job.
#include "PaneTestClasses.h"
#include "StatusReplyTestSupport.h"

#include "StatusQueueSupport.h"

#include <calderin/CDRXV2Button.h>
#include <calderin/CDRXV2PrinterStatusReply.h>
#include <calderin/CDRXV2StatusReplyFields.h>

#include <platform/core/Clock.h>
#include <platform/core/Json.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/TextField.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace calderin_test;
using namespace std::chrono_literals;

namespace {

// The pane's printer-status button: a click starts a new status cycle.
class StatusUpdateButton final : public CDRXV2Button {
public:
    OSStatus onClicked(platform::ui::UIObject*) override
    {
        auto* controller = dynamic_cast<CDRXV2PDEViewController*>(getEventHandler());
        return controller ? controller->getPDEPanelObject()->updatePrinterStatus() : kDRXParamErr;
    }
};

// The print-setting pane of a roll printer as far as the status goes: after a poll it applies the values
// that match the printer, writes what the printer reported into its "printer" field and refreshes its
// controls; its Update button (tag 42) starts a new status cycle. Tags 40 and 41 are the roll width and
// media popups.
class StatusPaneController final : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        static const std::map<std::int32_t, std::pair<const char*, const char*>> table
            = { { 40, { "CDRXV2PopupButton", "RoWd" } }, { 41, { "CDRXV2PopupButton", "Medi" } },
                  { 42, { "StatusUpdateButton", "" } } };
        auto found = table.find(tag);
        if (found == table.end())
            return kDRXParamErr;
        record.mControlClassNameP = found->second.first;
        record.mDataID = UDRXV2DataTranslation::getDataIDFromString(found->second.second);
        return kDRXNoErr;
    }
    OSStatus updateWithPrinterStatusReply() override
    {
        getPDEPanelObject()->stopStatusReplyTimer();
        auto* status = getPDEDataManager()->getPrinterStatusDataManager();
        if (!status)
            return kDRXParamErr;
        status->setApplicableSettingDataValueForAutoApply();
        std::string text = "printer offline";
        if (!status->isDisconnectedFromPrinter())
            text = "roll " + std::to_string(status->getStatusReplyRollPaperWidthDot()) + " dots, media "
                + std::to_string(status->getStatusReplyMediaTypeID());
        if (auto* field = getPDEView()->findView<platform::ui::TextField>("printer"))
            field->setStringValue(text);
        return getPDEView()->updateControlsData(kDRXUpdateReasonShowAgain);
    }
};

class StatusPaneView final : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<StatusPaneController>();
        return kDRXNoErr;
    }
};

constexpr const char* statusPaneLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <StatusPaneView identifier="pane" frame="0 0 400 200">
    <PopUpButton identifier="width" tag="40" frame="10 160 200 26">
      <MenuItem title="420 mm" tag="2"/>
      <MenuItem title="24 in" tag="1"/>
      <MenuItem title="36 in" tag="3"/>
    </PopUpButton>
    <PopUpButton identifier="media" tag="41" frame="10 120 200 26">
      <MenuItem title="Glossy" tag="5"/>
      <MenuItem title="Matte" tag="7"/>
      <MenuItem title="Canvas" tag="9"/>
      <MenuItem title="Film" tag="12"/>
    </PopUpButton>
    <TextField identifier="printer" editable="false" frame="10 80 300 20"/>
    <Button identifier="update" tag="42" title="Update" frame="10 40 80 28"/>
  </StatusPaneView>
</layout>
)";

// A roll printer's driver: paper source 14 is a roll, roll widths 420 mm, 24 in and 36 in (in points),
// media 7 now; the printer's media 20 is the driver's 5 in the media table.
platform::Value rollPrinterData()
{
    auto data = standardModelData();
    data.set("PrinterID", "Wide_24");
    data.set("Settings",
        platform::Value::dictionary({ { "NVIJ_PSrc", "14" }, { "NVIJ_RoWd", "2" }, { "NVIJ_Medi", "7" }, { "NVIJ_FdSo", "16" } }));
    data.set("Ranges", driverRanges({ { "PSrc", { 14, 1 } }, { "RoWd", { 2, 1, 3 } }, { "Medi", { 5, 7, 9, 12 } } }));
    data.set("AllRanges", driverRanges({ { "PSrc", { 14, 1 } }, { "RoWd", { 2, 1, 3 } }, { "Medi", { 5, 7, 9, 12 } } }));
    data.set("ValueCodes",
        platform::Value::dictionary({ { "NVIJ_RoWd",
            platform::Value::dictionary({ { "1", "1728" }, { "2", "1190.55" }, { "3", "2592" } }) } }));
    auto caption = [](const char* text) { return platform::Value::array({ text, "" }); };
    data.set("Captions",
        platform::Value::dictionary({ { "NVIJ_RoWd",
                                          platform::Value::dictionary({ { "1", caption("24 in") }, { "2", caption("420 mm") },
                                              { "3", caption("36 in") } }) },
            { "NVIJ_Medi",
                platform::Value::dictionary({ { "5", caption("Glossy") }, { "7", caption("Matte") },
                    { "9", caption("Canvas") }, { "12", caption("Film") } }) } }));
    data.set("Options",
        platform::Value::dictionary({ { "0", platform::Value::array({ "NVIJ_PSrc", "NVIJ_RoWd", "NVIJ_Medi" }) } }));
    return data;
}

class StatusQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_rig = std::make_unique<StatusQueueRig>(R"({"name": "NV-Wide 24", "kind": "network", "status": {"codes": [4],
            "paper": {"paperPath": [3, 0], "rollWidth": [8640], "media": [1, 20], "hardware": "48000000"}}})",
            SUITE_SOURCE_DIR, STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
        ASSERT_TRUE(m_rig->ready());
        m_queue = m_rig->queue();
        m_clock = StatusQueueRig::makeDialogClock();
        platform::Clock::install(m_clock);
        ASSERT_EQ(m_reply->onInitialize(m_queue), kDRXNoErr);
    }
    void TearDown() override
    {
        platform::Clock::install(nullptr);
        m_rig.reset();
    }
    void writeFixture(const std::string& text) { ASSERT_TRUE(m_rig->writeFixture(text)); }
    bool waitForReply() { return m_rig->waitForReply(); }
    bool waitForOffline() { return m_rig->waitForOffline(); }

    std::unique_ptr<StatusQueueRig> m_rig;
    std::shared_ptr<platform::VirtualClock> m_clock;
    platform::Ref<CDRXV2PMPrinter> m_queue;
    platform::Ref<CDRXV2PrinterStatusReply> m_reply = platform::makeRef<CDRXV2PrinterStatusReply>();
};

TEST_F(StatusQueue, theHostShowsThePrintersRollAppliesItsWidthAndPrintsWithIt)
{
    registerPaneTestClasses();
    platform::ui::ClassRegistry::shared().add<StatusPaneView>("StatusPaneView", "CDRXV2PDEView");
    CDRXV2Control::registerControlClass(
        "StatusUpdateButton", "CDRXV2Button", [] { return platform::makeRef<StatusUpdateButton>(); });
    DriverSandbox sandbox;
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", statusPaneLayout } });
    const auto table = sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd");
    fs::create_directories(table.parent_path());
    fs::copy_file(SUITE_SOURCE_DIR "/print-dialog/tests/data/LFP.cmd", table);
    ScopedModelData model(rollPrinterData());

    auto opened = platform::print::PrintPanelHost::open({ "Wide_24", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& host = **opened;
    auto step = [&](const std::string& line) {
        auto output = host.run(line);
        EXPECT_TRUE(output) << line << ": " << (output ? "" : output.error().describe());
        return output ? *output : std::string();
    };
    // Showing the pane starts the status cycle: the request at the first tick, then polls.
    step("show Print Settings");
    EXPECT_NE(step("dump").find("selected=\"420 mm\""), std::string::npos) << step("dump");
    m_clock->advance(500ms);
    ASSERT_TRUE(waitForReply());
    m_clock->advance(500ms);
    step("wait printer roll 8640 dots, media 20 0");
    const std::string shown = step("dump");
    EXPECT_NE(shown.find("selected=\"24 in\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("selected=\"Glossy\""), std::string::npos) << "the printer's medium 20 is the driver's 5\n" << shown;

    // The printer falls silent: a new cycle from the pane's button ends with the printer offline, and the
    // settings keep the applied values.
    writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "stall": ["status"]})");
    ASSERT_TRUE(m_rig->holdJobs());
    step("click update");
    m_clock->advance(500ms);
    ASSERT_TRUE(waitForOffline());
    m_clock->advance(500ms);
    step("wait printer printer offline 0");
    EXPECT_TRUE(m_rig->releaseJobs());
    EXPECT_NE(step("dump").find("selected=\"24 in\""), std::string::npos) << step("dump");

    // The job carries the applied width among the driver options, with the dialog's own fields.
    step("copies 2");
    step("pages 1-1");
    step("job-name Roll job");
    auto attributes = m_rig->printPage(host);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes["NVIJ_RoWd"], "1");
    EXPECT_EQ(attributes["NVIJ_Medi"], "5");
    EXPECT_EQ(attributes["copies"], "2");
    EXPECT_EQ(attributes["page-ranges"], "1-1");
    EXPECT_EQ(attributes["job-name"], "Roll job");
}

TEST_F(StatusQueue, theRepliedPaperIsDecodedAndASilentPrinterIsOffline)
{
    ASSERT_EQ(m_reply->sendReplyPritnerStatusMessage(), 0);
    ASSERT_TRUE(waitForReply());
    m_clock->advance(500ms);
    ASSERT_EQ(m_reply->sendGetPritnerStatusMessage(), 1);
    EXPECT_EQ(m_reply->getStatusReplyPaperPathM1(), 3);
    EXPECT_EQ(m_reply->getStatusReplyRollPaperWidthDot(), 8640);
    EXPECT_EQ(m_reply->getStatusReplyMediaTypeReply(), 1);
    EXPECT_EQ(m_reply->getStatusReplyMediaTypeID(), 20);
    EXPECT_EQ(m_reply->getStatusReplyHDDOption(), 0x40);

    writeFixture(R"({"name": "NV-Wide 24", "kind": "network", "stall": ["status"]})");
    ASSERT_TRUE(m_rig->holdJobs());
    m_clock->advance(500ms);
    ASSERT_EQ(m_reply->sendReplyPritnerStatusMessage(), 0);
    ASSERT_TRUE(waitForOffline());
    m_clock->advance(500ms);
    EXPECT_EQ(m_reply->sendGetPritnerStatusMessage(), 4);
    EXPECT_TRUE(m_rig->releaseJobs());
    EXPECT_EQ(m_reply->getStatusReplyRollPaperWidthDot(), 8640) << "the values of the last reply stay";
}

// Every field of the status table goes the whole road: the simulated printer writes it from its fixture's
// key, and the dialog's reply reads it back, each number at its place of the long form, every flag set.
TEST_F(StatusQueue, everyFieldOfTheTableIsWrittenByThePrinterAndReadByTheDialog)
{
    namespace fields = calderin::status;
    // A number of its own for each place, two bytes wide where the field sends two.
    const auto numberAt = [](const fields::Field& field, std::size_t position) {
        return std::int32_t(field.id + position) + (field.isWide(position) ? 0x100 : 0);
    };
    auto paper = platform::Value::dictionary();
    for (const auto& field : fields::kFields) {
        auto numbers = platform::Value::array();
        for (std::size_t position = 0; position < field.longestCount; ++position)
            numbers.append(std::int64_t(numberAt(field, position)));
        paper.set(std::string(field.fixtureKey), field.isNumbers() ? numbers : platform::Value("ffffffffffffffff"));
    }
    auto status = platform::Value::dictionary({ { "codes", platform::Value::array({ 4 }) }, { "paper", paper } });
    auto fixture = platform::Value::dictionary({ { "name", "NV-Wide 24" }, { "kind", "network" }, { "status", status } });
    writeFixture(platform::Json::write(fixture).value());

    ASSERT_EQ(m_reply->sendReplyPritnerStatusMessage(), 0);
    ASSERT_TRUE(waitForReply());
    m_clock->advance(500ms);
    ASSERT_EQ(m_reply->sendGetPritnerStatusMessage(), 1);
    for (const auto& field : fields::kFields) {
        SCOPED_TRACE(field.fixtureKey);
        EXPECT_TRUE(m_reply->has(field));
        for (std::size_t position = 0; position < field.longestCount; ++position)
            EXPECT_EQ(m_reply->number(field, position), numberAt(field, position)) << "at " << position;
    }
    for (const auto& flag : fields::kHardwareFlags)
        EXPECT_EQ(m_reply->flag(flag), flag.mask) << "flag " << int(flag.mask) << " of byte " << int(flag.byte);
}

} // namespace
