// The printer-status models over a settings model: which model a printer gets, the printer's values
// compared with the driver settings, the values that match the printer and their apply, the media table,
// the hand-over to the driver data manager, the second roll and the paper-setting field.
#include "StatusReplyTestSupport.h"

#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/core/Clock.h>

#include <cmath>
#include <filesystem>

using namespace calderin_test;
using namespace status_test;
using namespace std::chrono_literals;

namespace {

// Roll widths of the driver in points: 420 mm, 24 in, 36 in; allowed in the order 420 mm, 24 in, 36 in.
platform::Value statusModelData()
{
    // Every test starts from roll width 2 (420 mm) and medium 7, so a changed value shows that
    // something was applied. Medium 13 is known to the driver but not allowed, and AllRanges has
    // no feed sources, which matters for the choice of the manager.
    auto data = standardModelData();
    data.set("Settings",
        platform::Value::dictionary({ { "NVIJ_PSrc", "14" }, { "NVIJ_RoWd", "2" }, { "NVIJ_Medi", "7" }, { "NVIJ_FdSo", "16" } }));
    data.set("Ranges", driverRanges({ { "PSrc", { 14, 1, 39 } }, { "RoWd", { 2, 1, 3 } }, { "Medi", { 5, 7, 9, 12, 84 } } }));
    data.set("AllRanges", driverRanges({ { "PSrc", { 14, 1, 39 } }, { "RoWd", { 2, 1, 3 } }, { "Medi", { 5, 7, 9, 12, 13, 84 } } }));
    // The codes are points, 72 to the inch: 1728 / 72 = 24 in. The widths 4 and 5 lie ten points
    // below and above 24 in and are allowed only in the test of equal distances.
    data.set("ValueCodes",
        platform::Value::dictionary({ { "NVIJ_RoWd",
            platform::Value::dictionary({ { "1", "1728" }, { "2", "1190.55" }, { "3", "2592" }, { "4", "1718" },
                { "5", "1738" } }) } }));
    return data;
}

// Builds the width field of a reply: dots at 360 to the inch, low byte first. 609.6 mm is 24 in,
// or 8640 dots, 0x21c0, and is written "c021". Two bytes hold at most 65535 dots, about 4.6 m.
std::string widthField(double millimetres)
{
    const auto dots = static_cast<unsigned>(std::lround(millimetres / 25.4 * 360.0));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02x%02x", dots & 0xFF, dots >> 8);
    return field(0x2C, hex);
}

// Each test plays the printer through the scripted queue: it opens a settings model, delivers a
// reply and then asks the manager. The manager belongs to the model, so the pointer is fetched
// again with every open() and a cast of it must be repeated too. The queue stays the same over all
// openings.
class StatusModel : public DialogTest {
protected:
    // Time moves only when a test advances it, so the 30 seconds of a timeout cost no waiting.
    platform::ScopedVirtualClock clock;
    platform::Ref<ScriptedQueue> queue = platform::makeRef<ScriptedQueue>();
    CDRXV2PrinterStatusDataManager* manager = nullptr;

    void SetUp() override
    {
        DialogTest::SetUp();
        // The media table has to be in the driver's folder before the model opens. copy_file makes
        // no folders, hence create_directories first.
        const auto table = sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd");
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(SUITE_SOURCE_DIR "/print-dialog/tests/data/LFP.cmd", table);
        open(statusModelData());
    }
    // Called once by SetUp with the plain data and again by tests that need other data. Which
    // class the manager has depends on that data.
    void open(platform::Value data)
    {
        ASSERT_EQ(openWith(std::move(data)), 0);
        manager = settings().getPrinterStatusDataManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->getPrinterStatusReply()->onInitialize(queue), kDRXNoErr);
    }
    // One status cycle whose reply carries the fields.
    void deliver(const std::string& fields)
    {
        clock->advance(1s);
        // The order is fixed: the request goes out, the reply appears among the queue's reasons,
        // the poll picks it up. The request gives 0 when the queue takes it and 2 when the queue
        // is stopped; the poll gives 1 for a reply and 3 when time has run out.
        ASSERT_EQ(manager->sendReplyPritnerStatusMessage(), 0);
        queue->reasons = replyEntries(CDRXV2PrinterStatusReply::formatDateStamp(platform::Date::now()), replyHex(fields));
        ASSERT_EQ(manager->sendGetPritnerStatusMessage(), 1);
    }
    std::int64_t value(DataID dataID)
    {
        std::int64_t result = 0;
        EXPECT_EQ(settings().getDataByDataID(dataID, result), 0);
        return result;
    }
    // Writes into the model's dictionary directly, past setDataByDataID, so nothing that a regular
    // write sets off happens here.
    void set(const char* key, const char* choice) { modelDataOf(settings()).get("Settings").set(key, choice); }
};

// A width within 5 mm of the printer's counts as the same: 613.6 mm is 4 mm from 24 in and gives
// no warning, while 615.6 mm still gets 24 in but with the mismatch warning. The lower limit is
// the narrowest width less 5 mm, here 415 mm, so 400 mm gets no width at all.
TEST_F(StatusModel, theRollWidthMatchingThePrinterAndItsWarnings)
{
    // The two bytes are the printer's paper path 3.0, the roll.
    const std::string roll = field(0x06, "0300");
    struct Case {
        const char* name;
        double printerMM;
        std::int64_t applicable;
        bool mismatch;
        bool belowMinimum;
    } cases[] = {
        { "4 mm wider than 24 in", 609.6 + 4, 1, false, false },
        { "6 mm wider: the closest narrower", 609.6 + 6, 1, true, false },
        { "4 mm narrower than 420 mm", 416, 2, false, false },
        { "narrower than every width less 5 mm", 400, kDRXInvalidDataValue, true, true },
        { "wider than every width", 1000, 3, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(roll + widthField(c.printerMM) + field(0x2D, "0114"));
        // The getter succeeds even when no width fits; the value then tells it, as
        // kDRXInvalidDataValue.
        std::int64_t applicable = 0;
        EXPECT_EQ(manager->getApplicableRollPaperWidth(applicable), 0);
        EXPECT_EQ(applicable, c.applicable);
        EXPECT_EQ(manager->isWarningByMismatchRollPaperWidth(), c.mismatch);
        EXPECT_EQ(manager->isWarningByOverRollPaperWidthMinimumLimit(), c.belowMinimum);
        double dots = -1;
        EXPECT_EQ(manager->getRollPaperWidth(dots), 0);
        EXPECT_EQ(dots > 0, !c.belowMinimum) << "no width below the minimum";
        const auto handed = modelDataOf(settings()).get("PrinterStatus0");
        // Below the minimum the key is absent from what the driver data manager gets, whereas the
        // medium is handed over in every case.
        EXPECT_EQ(handed.get("Roll1Width").isNull(), c.belowMinimum);
        EXPECT_EQ(handed.get("Roll1MediaID").toInteger(), 5) << "printer media 20 is the driver's 5";
    }
}

TEST_F(StatusModel, twoWidthsAtTheSameDistanceGiveTheLaterOne)
{
    auto data = statusModelData();
    // The order matters: 5 (1738 points) stands before 4 (1718 points). The reply's 0x21c0 dots
    // are 1728 points, ten from each, and the later entry wins.
    data.set("Ranges", driverRanges({ { "PSrc", { 14 } }, { "RoWd", { 5, 4 } }, { "Medi", { 7 } } }));
    open(data);
    deliver(field(0x06, "0300") + field(0x2C, "c021"));
    std::int64_t applicable = 0;
    EXPECT_EQ(manager->getApplicableRollPaperWidth(applicable), 0);
    EXPECT_EQ(applicable, 4);
}

TEST_F(StatusModel, printerMediaThroughTheMediaTable)
{
    // A printer medium is a type byte and a number: "0115" is type 1 with number 0x15, or 21. In
    // "0216" the type is 2, so its number is not looked up as one of the driver's media.
    struct Case {
        const char* printerMedia;
        std::int64_t applicable;
        bool equal;
        bool supported;
        bool invalidWarning;
    } cases[] = {
        { "0115", 7, true, true, false },                          // id 21: the driver's 7, the current one
        { "0114", 5, false, true, false },                         // id 20: 5
        { "0120", kDRXInvalidDataValue, false, false, false },     // id 32: 84, never a printer's medium
        { "0121", kDRXInvalidDataValue, false, false, false },     // id 33: above the driver's range
        { "0177", kDRXInvalidDataValue, false, false, false },     // unknown
        { "0216", kDRXInvalidDataValue, false, false, false },     // a user's media type
        { "0116", kDRXInvalidDataValue, false, true, true },       // id 22: 12 is known, not allowed now
    };
    auto data = statusModelData();
    // 12 is left out here but kept in AllRanges below, which separates "supported" from
    // "applicable": it is the one case that raises the warning. 84 is in both lists and still does
    // not become applicable.
    data.set("Ranges", driverRanges({ { "PSrc", { 14 } }, { "RoWd", { 2, 1, 3 } }, { "Medi", { 5, 7, 9, 84 } } }));
    data.set("AllRanges", driverRanges({ { "Medi", { 5, 7, 9, 12, 84 } } }));
    open(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printerMedia);
        deliver(field(0x06, "0300") + field(0x2D, c.printerMedia));
        std::int64_t applicable = 0;
        EXPECT_EQ(manager->getApplicableMedia(applicable), 0);
        EXPECT_EQ(applicable, c.applicable);
        EXPECT_EQ(manager->isEqualMedia(), c.equal);
        EXPECT_EQ(manager->isSupportedPrinterMedia(), c.supported);
        EXPECT_EQ(manager->isWarningByInvalidMedia(), c.invalidWarning);
    }
    std::uint16_t back = 0;
    EXPECT_EQ(manager->getMIMediaIDFromMediaID(7, back), 0);
    EXPECT_EQ(back, 21);
    // The variable still holds 21 from the call before, so the 0 shows that the manager writes a
    // result here as well.
    EXPECT_EQ(manager->getMIMediaIDFromMediaID(13, back), 0);
    EXPECT_EQ(back, 0) << "a medium without entry";
}

TEST_F(StatusModel, aMediaTableNamedOutsideItsFolderIsNotRead)
{
    auto data = statusModelData();
    // The name would lead out of the folder in which the table is looked for. The manager then has
    // no table, and printer medium 20, which is the driver's 5 elsewhere, cannot be translated.
    data.get("MachineAttributes").set("NVIJCommandModuleName", "../../../../../../etc");
    open(data);
    EXPECT_TRUE(manager->getMIMediaIDDictionary().isNull());
    std::int64_t media = 0;
    EXPECT_EQ(manager->getMediaIDAndNameFromMIMediaID(20, media, nullptr), kDRXParamErr);
}

TEST_F(StatusModel, withoutABackupTheUserChangedNothing)
{
    // The printer has a 24 in roll with medium 20, that is width 1 and medium 5 of the driver,
    // while the settings hold 2 and 7.
    deliver(field(0x06, "0300") + widthField(609.6) + field(0x2D, "0114"));
    EXPECT_FALSE(manager->isWarningByChangedUserSettings());
    // The backup holds medium 7. It is what later tells a choice of the user from a value that was
    // there at the start.
    ASSERT_EQ(manager->backupOriginalDataValue(), 0);
    EXPECT_FALSE(manager->isWarningByChangedUserSettings());
    set("NVIJ_Medi", "9");
    EXPECT_TRUE(manager->isWarningByChangedUserSettings());

    // The automatic apply leaves the medium the user chose and takes the printer's roll width.
    EXPECT_TRUE(manager->setApplicableSettingDataValueForAutoApply());
    EXPECT_EQ(value(drxDataID("RoWd")), 1);
    EXPECT_EQ(value(drxDataID("Medi")), 9);
    EXPECT_TRUE(manager->isSetApplicableRollPaperWidthDataValue());
    // The manual apply also replaces what the user chose: medium 9 becomes 5. Its result tells
    // whether anything changed, so the second call gives false.
    EXPECT_TRUE(manager->setApplicableSettingDataValueForManualApply());
    EXPECT_EQ(value(drxDataID("Medi")), 5);
    EXPECT_FALSE(manager->setApplicableSettingDataValueForManualApply()) << "nothing left to change";
}

TEST_F(StatusModel, aDisconnectedPrinterAndTheConditions)
{
    EXPECT_FALSE(manager->isDisconnectedFromPrinter());
    // A stopped queue refuses the request, and that alone counts as disconnected.
    queue->state = platform::print::Printer::State::Stopped;
    EXPECT_EQ(manager->sendReplyPritnerStatusMessage(), 2);
    EXPECT_TRUE(manager->isDisconnectedFromPrinter());
    queue->state = platform::print::Printer::State::Idle;
    EXPECT_EQ(manager->sendReplyPritnerStatusMessage(), 0);
    // The queue takes the request this time, but no reply was put into it, so the poll runs out of
    // time and the printer counts as disconnected again.
    clock->advance(30s);
    EXPECT_EQ(manager->sendGetPritnerStatusMessage(), 3);
    EXPECT_TRUE(manager->isDisconnectedFromPrinter());
}

// Both the UI type and the feed sources decide. Without a UI type, 2, 3 and 11 among the feeds
// give the manager for two rolls and no feeds the one for paper settings. FY17LFPUI gives the
// large-format one despite the same feeds, and FY12LFPNewUI without them falls back to the base
// class.
TEST_F(StatusModel, theSettingsModelChoosesTheVariant)
{
    const struct {
        const char* uiType; // none: the driver names none
        std::vector<std::int64_t> feeds;
        const char* expected;
    } cases[] = {
        { nullptr, {}, "paper settings" },
        { "FY07UI", { 1, 3 }, "paper settings" },
        { nullptr, { 16, 2, 3, 11 }, "two rolls" },
        { "FY17LFPUI", { 16, 2, 3, 11 }, "large-format paper settings" },
        { "FY12LFPNewUI", { 16, 2, 3, 11 }, "two rolls" },
        { "FY12LFPNewUI", {}, "base" },
        { "FY12LFPUI", { 16 }, "base" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.uiType ? c.uiType : "no UI type") + ", " + c.expected);
        auto data = statusModelData();
        if (c.uiType)
            data.get("MachineAttributes").set("NVIJUIType", c.uiType);
        // No feeds means that the key is absent, not that its array is empty.
        if (!c.feeds.empty()) {
            auto feeds = platform::Value::array();
            for (auto feed : c.feeds)
                feeds.append(std::to_string(feed));
            data.get("AllRanges").set("NVIJ_FdSo", feeds);
        }
        open(data);
        // The first cast that succeeds names the manager, so a derived class must be asked for
        // before its base.
        const char* kind = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(manager)
            ? "large-format paper settings"
            : dynamic_cast<CDRXV2MultiRollPrinterStatusDataManager*>(manager)   ? "two rolls"
            : dynamic_cast<CDRXV2PaperSettingInfoPrinterStatusDataManager*>(manager) ? "paper settings"
                                                                                  : "base";
        EXPECT_STREQ(kind, c.expected);
    }
}

// The paper source matching the printer's paper path, for a custom paper only.
TEST_F(StatusModel, theApplicablePaperSourceByThePrintersPath)
{
    // 14 is a roll source, 39 a manual front one and 1 neither; 44 another roll source.
    const struct {
        const char* name;
        // "0300" is the roll path, "0201" the manual front one and "0200" the sheet path; "0100"
        // is none of these and gives no source.
        const char* path;
        const char* current;
        // The order counts, since the first fitting source is taken: { 1, 39, 14, 44 } gives 14
        // and not 44. A current source that already fits is kept even if it is not listed, as 44
        // shows.
        std::vector<std::int64_t> allowed;
        bool custom;
        // A front source is neither chosen nor replaced. On the front path source 1 does not turn
        // into the allowed 39, and on the sheet path 39 does not turn into the allowed 1.
        std::int64_t expected;
    } cases[] = {
        { "not a custom paper", "0300", "14", { 14, 1, 39 }, false, kDRXInvalidDataValue },
        { "roll path, a roll source", "0300", "44", { 14, 1, 39 }, true, 44 },
        { "roll path, the first allowed roll source", "0300", "1", { 1, 39, 14, 44 }, true, 14 },
        { "roll path, no roll source allowed", "0300", "1", { 1, 39 }, true, kDRXInvalidDataValue },
        { "manual front path, a front source", "0201", "39", { 14, 1, 39 }, true, 39 },
        { "manual front path, another source", "0201", "1", { 14, 1, 39 }, true, kDRXInvalidDataValue },
        { "sheet path, a sheet source", "0200", "1", { 14, 1, 39 }, true, 1 },
        { "sheet path, a roll source: the first sheet source", "0200", "14", { 14, 39, 1 }, true, 1 },
        { "sheet path, a roll source, no sheet source", "0200", "14", { 14, 39 }, true, kDRXInvalidDataValue },
        { "sheet path, a front source", "0200", "39", { 14, 1, 39 }, true, kDRXInvalidDataValue },
        { "another path", "0100", "1", { 14, 1, 39 }, true, kDRXInvalidDataValue },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = statusModelData();
        data.get("Settings").set("NVIJ_PSrc", c.current);
        data.get("Ranges").set("NVIJ_PSrc", driverRanges({ { "PSrc", c.allowed } }).get("NVIJ_PSrc"));
        // The print settings the last dialog saved would bring its paper source back.
        callback->m_printSettings = platform::Value::dictionary();
        // This entry in the print settings is what makes the paper a custom one, and it has to be
        // there before the model opens.
        if (c.custom)
            callback->m_printSettings.set("com.apple.print.PageToPaperMappingMediaName", "My Paper");
        open(data);
        deliver(field(0x06, c.path));
        std::int64_t applicable = 0;
        EXPECT_EQ(manager->getApplicablePaperSource(applicable), 0);
        EXPECT_EQ(applicable, c.expected);
    }
}

namespace {

// A classic model whose printer's feeds the driver data manager turns into its feed sources 1 (the
// printer's path 1.0), 3 (2.0) and 9 (4.0), with media and sizes.
platform::Value classicFeedsModelData(std::vector<std::int64_t> feeds)
{
    // Without feeds the setting gets no values in AllRanges, which is a case of its own in the
    // test below.
    auto data = statusModelData();
    data.get("Settings").set("NVIJ_FdSo", "1");
    if (!feeds.empty())
        data.get("AllRanges").set("NVIJ_FdSo", driverRanges({ { "FdSo", feeds } }).get("NVIJ_FdSo"));
    auto row = [](const char* key, const char* value) { return platform::Value::dictionary({ { key, value } }); };
    // Each table goes from the printer's value to the driver's. Medium 20 becomes 0, so 0 is a
    // real medium here and cannot also mean "none".
    data.set("StatusConversion",
        platform::Value::dictionary({
            { "PaperPath",
                platform::Value::dictionary(
                    { { "1.0", row("NVIJ_FdSo", "1") }, { "2.0", row("NVIJ_FdSo", "3") }, { "4.0", row("NVIJ_FdSo", "9") } }) },
            { "Media", platform::Value::dictionary({ { "20", row("NVIJ_Medi", "0") }, { "21", row("NVIJ_Medi", "2") } }) },
            { "PaperSize", platform::Value::dictionary({ { "4", row("NVIJ_Size", "0") }, { "1", row("NVIJ_Size", "1") } }) },
        }));
    return data;
}

// Version 2 entries: the cassette (2.0) with medium 21 in size 1, the rear tray (1.0) with a medium the
// driver does not know in size 4, and a feed of path 4.0.
const std::string classicFeeds = "02" "0200" "15" "01" "00" "0000" "0000" "00" "01"
                                 "0100" "63" "04" "00" "0000" "0000" "00" "01"
                                 "0400" "14" "04" "00" "0000" "0000" "00" "01";

} // namespace

// The reply lists the paths 2.0, 1.0 and 4.0, that is the feeds 3, 1 and 9. The rows follow the
// setting's values instead: { 1, 3, 5 } gives 1 and 3, because the printer has no 5 and 9 is not
// among the values. Without values only the first entry, feed 3, remains.
TEST_F(StatusModel, theClassicFeedsFollowTheFeedSourcesOrder)
{
    const struct {
        const char* name;
        std::vector<std::int64_t> feeds; // the feed-source setting's values; none: it has none
        bool conversionFails;
        std::vector<std::int64_t> rows; // feed source of each row
    } cases[] = {
        { "in the setting's order", { 1, 3, 5 }, false, { 1, 3 } },
        { "the setting's order, not the printer's", { 3, 1 }, false, { 3, 1 } },
        { "feeds outside the values are dropped", { 3 }, false, { 3 } },
        { "without values the first entry alone", {}, false, { 3 } },
        { "a failed conversion leaves none", { 1, 3 }, true, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = classicFeedsModelData(c.feeds);
        // Makes the driver data manager's conversion message fail, so no entry can become a row.
        if (c.conversionFails)
            data.set("FailingMessages", platform::Value::array({ std::int64_t(3202) }));
        open(data);
        auto* paper = dynamic_cast<CDRXV2PaperSettingInfoPrinterStatusDataManager*>(manager);
        ASSERT_NE(paper, nullptr);
        deliver(field(0x06, "0100") + field(0x3F, classicFeeds));
        ASSERT_EQ(paper->getPrinterStatusDataCount(), c.rows.size());
        for (std::uint32_t row = 0; row < c.rows.size(); ++row) {
            std::int64_t feed = 0;
            EXPECT_EQ(paper->getFeedSourceDataWithIndex(row, feed), 0);
            EXPECT_EQ(feed, c.rows[row]);
        }
        // Having no rows and the general error go together in all cases.
        EXPECT_EQ(paper->isGeneralErr(), c.rows.empty());
    }

    // Each row merges the driver's values with the printer's; a medium the driver has no value for is
    // the invalid value, not 0.
    open(classicFeedsModelData({ 1, 3 }));
    auto* paper = dynamic_cast<CDRXV2PaperSettingInfoPrinterStatusDataManager*>(manager);
    ASSERT_NE(paper, nullptr);
    // Row 0 is feed 1, the rear tray: medium 0x63 has no entry in the conversion, and size 4
    // becomes 0. Row 1 is feed 3, the cassette: medium 0x15, or 21, becomes 2 and size 1 stays 1.
    deliver(field(0x3F, classicFeeds));
    std::int64_t media = 0, size = 0;
    EXPECT_EQ(paper->getMediaTypeDataWithIndex(0, media), 0);
    EXPECT_EQ(media, kDRXInvalidDataValue);
    EXPECT_EQ(paper->getPaperSizeDataWithIndex(0, size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(paper->getMediaTypeDataWithIndex(1, media), 0);
    EXPECT_EQ(media, 2);
    EXPECT_EQ(paper->getPaperSizeDataWithIndex(1, size), 0);
    EXPECT_EQ(size, 1);
    platform::Value row;
    EXPECT_EQ(paper->getPaperSettingDataWithIndex(2, row), kDRXParamErr) << "past the rows";

    // A request the queue refuses, and a poll that runs out of time, leave no rows of the last reply.
    queue->state = platform::print::Printer::State::Stopped;
    // The rows go as soon as the request is refused, without waiting for a poll.
    EXPECT_EQ(manager->sendReplyPritnerStatusMessage(), 2);
    EXPECT_EQ(paper->getPrinterStatusDataCount(), 0u);
    EXPECT_TRUE(paper->isGeneralErr());
    queue->state = platform::print::Printer::State::Idle;
    // Fills the rows again, so that the timeout below has something to remove.
    deliver(field(0x3F, classicFeeds));
    EXPECT_EQ(paper->getPrinterStatusDataCount(), 2u);
    ASSERT_EQ(manager->sendReplyPritnerStatusMessage(), 0);
    // The last reply must leave the queue, otherwise the poll could find it and would not run out
    // of time.
    queue->reasons.clear();
    clock->advance(30s);
    EXPECT_EQ(manager->sendGetPritnerStatusMessage(), 3);
    EXPECT_EQ(paper->getPrinterStatusDataCount(), 0u);
    EXPECT_TRUE(paper->isGeneralErr());
}

TEST_F(StatusModel, theCurrentRollOfATwoRollPrinter)
{
    auto data = statusModelData();
    // These feeds and no UI type are what give the manager for two rolls.
    data.set("AllRanges", driverRanges({ { "FdSo", { 2, 3, 11 } } }));
    open(data);
    auto* multi = dynamic_cast<CDRXV2MultiRollPrinterStatusDataManager*>(manager);
    ASSERT_NE(multi, nullptr);
    // Roll 1 24 in and roll 2 36 in; the printer says roll 2 is active.
    const std::string rolls = field(0x06, "030002") + field(0x2C, "c021a032") + field(0x2D, "01140115")
        + field(0x21, "0000000500") + field(0x28, "08000000");
    // Feed 2 means roll 1 and feed 3 means roll 2, whatever the printer calls active. Feed 11
    // leaves it to the roll switch: "0" takes the narrower roll, here the 24 in one, any other
    // number listed is passed on as it is, even 5, and an absent switch gives roll 1.
    struct Case {
        const char* feed;
        const char* rollSwitch; // null: unreadable
        int expected;
    } cases[] = {
        { "2", "0", 1 },
        { "3", "0", 2 },
        { "11", "0", 1 },   // the narrower roll
        { "11", "2", 2 },
        { "11", "5", 5 },
        { "11", nullptr, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feed) + "/" + (c.rollSwitch ? c.rollSwitch : "none"));
        set("NVIJ_FdSo", c.feed);
        if (c.rollSwitch)
            set("NVIJ_PrntRoSw", c.rollSwitch);
        else
            modelDataOf(settings()).get("Settings").remove("NVIJ_PrntRoSw");
        deliver(rolls);
        EXPECT_EQ(multi->getCurrentRoll(), c.expected);
    }
    auto* reply = multi->getMultiRollPrinterStatusReply();
    // The printer's active roll is kept apart from the current roll, which was 1 in the last case
    // above.
    EXPECT_EQ(reply->getActiveRoll(), 2);
    // The second width follows the first in the field, low byte first: "a032" is 0x32a0, or 12960
    // dots, 36 in.
    EXPECT_EQ(reply->getStatusReply2ndRollPaperWidthDot(), 0x32a0);
    EXPECT_EQ(reply->getStatusReply2ndMediaTypeID(), 0x15);
    EXPECT_EQ(reply->getStatusReply2ndPaperRemainCount(), 5);
    const auto handed = modelDataOf(settings()).get("PrinterStatus0");
    EXPECT_EQ(handed.get("Roll1MediaID").toInteger(), 5);
    EXPECT_EQ(handed.get("Roll2MediaID").toInteger(), 7);
    EXPECT_EQ(handed.get("Roll1Width").toReal(), 0x21c0);
    EXPECT_EQ(handed.get("Roll2Width").toReal(), 0x32a0);
    EXPECT_EQ(handed.get("ActiveRoll").toInteger(), 2);
    EXPECT_TRUE(handed.get("PaperWidthSensor").toBoolean(false));

    // Short fields keep the second roll's values; without the roll path the current roll is 1.
    deliver(field(0x06, "0200") + field(0x2C, "c021") + field(0x2D, "0114") + field(0x21, "000000"));
    EXPECT_EQ(reply->getStatusReply2ndRollPaperWidthDot(), 0x32a0);
    EXPECT_EQ(multi->getCurrentRoll(), 1);
}

// A setting written while the printer has switched rolls: the new roll's width and media reach the
// settings, never over the setting just written, and the model's own writes do not start it again.
TEST_F(StatusModel, aRollChangeCarriesTheNewRollsValuesButNotOverTheWrittenSetting)
{
    // The settings start from width 2 and medium 7. The new roll of 24 in with medium 20 would
    // bring 1 and 5, less the setting just written. In the last case the medium 0x77 cannot be
    // translated, and then the width stays at 2 as well: both values are carried over or none.
    const struct {
        const char* name;
        const char* written;
        const char* choice;
        const char* newRollMedia; // the printer's medium on the new roll
        std::int64_t width, media;
        // Stays at 1 when nothing was carried over, so the roll change still counts as open.
        int rememberedRoll;
    } cases[] = {
        { "the roll width written: the media alone", "RoWd", "3", "14", 3, 5, 2 },
        { "the media written: the width alone", "Medi", "9", "14", 1, 9, 2 },
        { "another setting: both", "Qual", "2", "14", 1, 5, 2 },
        { "a medium the driver does not know: nothing", "Qual", "2", "77", 2, 7, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = statusModelData();
        data.set("AllRanges", driverRanges({ { "FdSo", { 2, 3, 11 } }, { "Medi", { 5, 7, 9, 12, 13, 84 } } }));
        // Feed 11 with the switch at "0" lets the narrower roll be the current one, so swapped
        // widths are enough to change rolls.
        for (const auto& [key, choice] : { std::pair { "NVIJ_FdSo", "11" }, { "NVIJ_PrntRoSw", "0" },
                 { "NVIJ_MdGropID", "5" }, { "NVIJ_Qual", "1" } })
            data.get("Settings").set(key, choice);
        open(data);
        auto* multi = dynamic_cast<CDRXV2MultiRollPrinterStatusDataManager*>(manager);
        ASSERT_NE(multi, nullptr);
        // Roll 1 of 24 in with printer medium 20 (the driver's 5), the narrower one and so in use; roll 2
        // of 36 in (a reply without the paper remaining would leave roll 2 unknown). Applying the width
        // remembers roll 1.
        const std::string remaining = field(0x21, "0000000500");
        deliver(field(0x06, "030001") + field(0x2C, "c021a032") + field(0x2D, "01140115") + remaining);
        // Besides remembering the roll this writes width 1, which is why the settings are put back
        // to 2 and 7 before the roll changes.
        ASSERT_TRUE(manager->setRollPaperWidthApplicableDataValue());
        ASSERT_EQ(multi->getRememberedRoll(), 1);
        set("NVIJ_RoWd", "2");
        set("NVIJ_Medi", "7");
        // Now roll 2 is the narrower one: 24 in, with the case's medium.
        deliver(field(0x06, "030002") + field(0x2C, "a032c021") + field(0x2D, std::string("0115") + "01" + c.newRollMedia)
            + remaining);
        // The write through the model is what compares the current roll with the remembered one
        // and carries the values over; delivering the reply alone has not changed the settings.
        EXPECT_EQ(settings().setDataByDataID(UDRXV2DataTranslation::getDataIDFromString(c.written), std::stoll(c.choice)), 0) << "the write succeeds";
        EXPECT_EQ(value(UDRXV2DataTranslation::getDataIDFromString(c.written)), std::stoll(c.choice)) << "the written setting stays";
        EXPECT_EQ(value(drxDataID("RoWd")), std::string(c.written) == "RoWd" ? 3 : c.width);
        EXPECT_EQ(value(drxDataID("Medi")), std::string(c.written) == "Medi" ? 9 : c.media);
        EXPECT_EQ(multi->getRememberedRoll(), c.rememberedRoll);
    }
}

// Field 0x3F: a version byte, then entries of 9, 11 or 15 bytes.
TEST_F(StatusModel, thePaperSettingFieldOfEachVersion)
{
    // Only path 3.0 has an entry in the conversion, with feed 16 and paper source 14. Media have
    // none, so the driver knows no medium for any of the entries.
    auto data = statusModelData();
    data.get("MachineAttributes").set("NVIJUIType", "FY17LFPUI");
    data.set("StatusConversion",
        platform::Value::dictionary({ { "PaperPath",
            platform::Value::dictionary({ { "3.0", platform::Value::dictionary({ { "NVIJ_FdSo", "16" },
                { "PaperSources", platform::Value::array({ "14" }) } }) } }) } }));
    open(data);
    auto* lfp = dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager*>(manager);
    ASSERT_NE(lfp, nullptr);
    auto* reply = lfp->getLFPPaperSettingInfoPrinterStatusReply();
    // Version 2, three entries: a sheet, a 610 mm roll (6100 in tenths of a millimetre), a 24 in roll.
    const std::string v2 = "02" "0100" "14" "04" "00" "0000" "0000" "00" "01"
                           "0300" "14" "04" "00" "d417" "0000" "00" "02"
                           "0300" "15" "04" "01" "6009" "0000" "03" "00";
    deliver(field(0x3F, v2));
    EXPECT_EQ(reply->getStatusReplyPaperSettingInfoVersion(), 2);
    const auto params = reply->getStatusReplyPaperSettingInfoParams();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params.at(1).get("UserDefinitionUnit").toString(), "Millimeters");
    EXPECT_EQ(params.at(1).get("PaperState").toString(), "2");
    // This number exists only in the 15-byte entries of version 5.
    EXPECT_TRUE(params.at(0).get("QZTMediaID").isNull());
    // The index counts from 0 and is that of the first entry on the roll path; the sheet before it
    // is passed over.
    EXPECT_EQ(reply->getRollIndex(), 1u);
    // 61 cm / 2.54 x 360 gives 8645.67, and the fraction is dropped, not rounded.
    EXPECT_EQ(reply->getStatusReplyRollPaperWidthDot(), 8645) << "6100 x 0.01 / 2.54 in";
    EXPECT_EQ(reply->getStatusReplyMediaTypeReply(), 1) << "the medium of the first entry";
    EXPECT_EQ(reply->getStatusReplyMediaTypeID(), 0x14);
    // The sheet's path 1.0 has no driver values, but its entry is kept.
    EXPECT_EQ(lfp->getPaperSettingDataArray().size(), 3u);
    const auto handed = modelDataOf(settings()).get("PrinterStatus1").get("PaperSettingDatas");
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed.at(1).get("NVIJ_FdSo").toString(), "16");
    EXPECT_EQ(handed.at(1).get("PaperPath_m1").toString(), "3") << "the printer's keys on top";
    std::int64_t media = 0, userMedia = 0;
    EXPECT_EQ(lfp->getStatusReplyPaperSettingDataMediaWithPaperPath(14, 16, media, userMedia), 0);
    EXPECT_EQ(media, kDRXInvalidDataValue) << "a medium without driver value is none, not 0";
    EXPECT_EQ(userMedia, kDRXInvalidDataValue);
    // Without a valid feed the paper source alone decides; with one both must fit, and the roll's
    // feed is 16, not 2.
    EXPECT_TRUE(lfp->hasStatusReplyPaperSettingDataWithPaperPath(14, kDRXInvalidDataValue));
    EXPECT_FALSE(lfp->hasStatusReplyPaperSettingDataWithPaperPath(14, 2));
    // The user stopping the update once the poll has ended hands the same entries over once more, not
    // twice as many.
    ASSERT_EQ(lfp->stopGetPritnerStatusMessage(), 0);
    EXPECT_EQ(lfp->getPaperSettingDataArray().size(), 3u);
    EXPECT_EQ(modelDataOf(settings()).get("PrinterStatus1").get("PaperSettingDatas").size(), 3u);

    // Version 1 (9-byte entries, a user size), version 5 (15-byte entries), an empty field, trailing bytes.
    struct Case {
        // The first byte gives the version and with it the length of an entry. Two trailing bytes
        // do not fill an 11-byte entry and are dropped. A lone version byte is a valid field
        // without entries, so the paper-setting information still counts as present.
        const char* name;
        std::string fieldData;
        std::uint16_t version;
        std::size_t entries;
    } cases[] = {
        { "v1 with a user size", "01" "0300" "14" "63" "01" "6009" "1027", 1, 1 },
        { "v5", "05" "0300" "14" "04" "00" "d417" "0000" "00" "02" "ffffffff", 5, 1 },
        { "v2 with trailing bytes", "02" "0300" "14" "04" "00" "d417" "0000" "00" "02" "0102", 2, 1 },
        { "no entries", "02", 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deliver(field(0x3F, c.fieldData));
        EXPECT_EQ(reply->getStatusReplyPaperSettingInfoVersion(), c.version);
        EXPECT_EQ(reply->getStatusReplyPaperSettingInfoParams().size(), c.entries);
        EXPECT_TRUE(reply->hasStatusReplyPaperSettingInfo());
    }
    // The last case of the loop left a reply without entries, so the ones looked at here are
    // delivered again.
    deliver(field(0x3F, cases[0].fieldData));
    EXPECT_EQ(reply->getStatusReplyPaperSettingInfoParams().at(0).get("UserDefinitionHeight").toInteger(), 0x2710);
    EXPECT_FALSE(reply->HasStatusReplyMediaType()) << "version 1 carries no user media number";
    // With the unit byte 1 the width is in hundredths of an inch: "6009" is 0x0960, or 2400, and
    // 24 x 360 = 8640 dots.
    EXPECT_EQ(reply->getStatusReplyRollPaperWidthDot(), 8640) << "24 in";
    deliver(field(0x3F, cases[1].fieldData));
    EXPECT_EQ(reply->getStatusReplyPaperSettingInfoParams().at(0).get("QZTMediaID").toString(), "4294967295");

    // A width in inches beyond what 16 bits of dots hold is no width.
    deliver(field(0x3F, "02" "0300" "14" "04" "01" "ffff" "0000" "00" "00"));
    // "ffff" is 655.35 in, about 235926 dots, far above 65535. The width is dropped as a whole and
    // not cut to its low 16 bits.
    EXPECT_FALSE(reply->HasStatusReplyRollPaperWidth());
    EXPECT_EQ(reply->getStatusReplyRollPaperWidthDot(), 0);

    // A reply without field 0x3F clears what the one before had brought, version included. The
    // path in field 0x06 does not fill the gap for this kind of reply.
    deliver(field(0x06, "0300"));
    EXPECT_FALSE(reply->hasStatusReplyPaperSettingInfo());
    EXPECT_EQ(reply->getStatusReplyPaperSettingInfoVersion(), 0);
    EXPECT_FALSE(reply->HasStatusReplyPaperPath()) << "the paper path comes only from the entries";
}

} // namespace
