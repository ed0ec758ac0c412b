// The caution icons of the large-format panes on a pane of the print-setting identifier, over the classic
// model with a scripted large-format status model: when each icon shows and what its float window says,
// by the printer's reply, the paper settings it reports and the settings.
#include "LargeFormatOptionPaneSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2FloatWindowController.h>
#include <calderin/CDRXV2LFPAlertSystemIconImageViews.h>

#include <platform/ui/Window.h>

#include <filesystem>

using namespace calderin_test;
using namespace status_test;

namespace {

// The tags tie the views to their classes: SetUp fills the tag table with one entry for each tag
// used here, and the tests address the icons by the same numbers. A new icon needs a view here, an
// entry there and its number in openIcons.
constexpr const char* iconsLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 300 200">
    <ImageView identifier="paperSource" tag="8" frame="10 10 16 16"/>
    <ImageView identifier="rollWidth" tag="9" frame="30 10 16 16"/>
    <ImageView identifier="media" tag="10" frame="50 10 16 16"/>
    <ImageView identifier="outputSize" tag="19" frame="70 10 16 16"/>
    <ImageView identifier="feedSource" tag="20" frame="90 10 16 16"/>
    <ImageView identifier="autoMedia" tag="21" frame="110 10 16 16"/>
    <ImageView identifier="paperInfo" tag="24" frame="130 10 16 16"/>
    <ImageView identifier="amm" tag="205" frame="150 10 16 16"/>
    <ImageView identifier="unsupportedSize" tag="1011" frame="170 10 16 16"/>
    <ImageView identifier="borderless" tag="6" frame="190 10 16 16"/>
  </TagTablePaneView>
</layout>
)";

// The large-format status model whose paper settings and request condition the test gives.
class ScriptedIconStatus : public ScriptedPaperSettingStatus {
public:
    // The list and the condition are static because the model is created by a factory while the
    // pane opens, before a test could reach the instance. They outlive a test, so SetUp resets
    // both.
    static platform::Value& entries()
    {
        static platform::Value list = platform::Value::array();
        return list;
    }
    // Read anew at each query, so a test can take the printer offline after the pane is open
    // without delivering another reply.
    static std::int32_t& condition()
    {
        static std::int32_t value = kDRXStatusReplyNone;
        return value;
    }
    std::int32_t getStatusReplyErrCondition() override { return condition(); }
    // The base runs first and the test's list then replaces the paper settings, so nothing the
    // base stored there remains. The list reaches the model only with a request, which is why
    // tests fill entries() before openIcons().
    std::int32_t sendGetPritnerStatusMessage() override
    {
        const auto result = ScriptedPaperSettingStatus::sendGetPritnerStatusMessage();
        mPaperSettingDataArrayP = entries();
        return result;
    }
};

// One paper-setting entry of the printer, for a feed source.
platform::Value paperEntry(std::int64_t feed, std::int64_t state, std::initializer_list<std::pair<const char*, std::int64_t>> more = {})
{
    // Numbers are stored as decimal text, the further pairs included: paperEntry(3, 1, { {
    // "Media", 20 } }) holds "3", "1" and "20".
    auto entry = platform::Value::dictionary({ { "NVIJ_FdSo", std::to_string(feed) }, { "PaperState", std::to_string(state) } });
    for (const auto& [key, value] : more)
        entry.set(key, std::to_string(value));
    return entry;
}

// Opens one pane with all the icons and reads each of them through icon(). A test scripts the
// model's entries first, opens the pane with the reply fields it wants, then changes settings and
// refreshes one icon at a time.
class LargeFormatAlertIcons : public LargeFormatOptionPaneTest {
protected:
    ScriptedPrinter printer;
    // One window is shared by the icons. The tests read messages from each icon's own controller,
    // not from this window.
    std::shared_ptr<platform::ui::Window> floatWindow = std::make_shared<platform::ui::Window>();

    void SetUp() override
    {
        LargeFormatOptionPaneTest::SetUp();
        registerPaneTestClasses();
        // Has to be in place before a pane opens, because the table names the wrapper class for
        // each tag. The class names resolve through the registration just above.
        paneTagTable() = { { 8, { "CDRXV2PaperSourceAlertSystemIconImageView", "" } },
            { 9, { "CDRXV2RollPaperWidthAlertSystemIconImageView", "" } },
            { 10, { "CDRXV2MediaTypeAlertSystemIconImageView", "" } },
            { 19, { "CDRXV2OutputSizeAlertSystemIconImageView", "" } },
            { 20, { "CDRXV2FeedSourceAlertSystemIconImageView", "" } },
            { 21, { "CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView", "" } },
            { 24, { "CDRXV2PaperSourcePaperInfoAlertSystemIconImageView", "" } },
            { 205, { "CDRXV2AMMAlertSystemIconImageView", "" } },
            { 1011, { "CDRXV2PrinterUnsupportedSizeAlertIconImageView", "" } },
            { 6, { "CDRXV2BorderlessAlertSystemIconImageView", "" } } };
        ScriptedIconStatus::entries() = platform::Value::array();
        ScriptedIconStatus::condition() = kDRXStatusReplyNone;
        // Installed before the pane opens, so that the status model it asks for is the scripted
        // one.
        calderin_test::CallLog::shared().statusModels = [] { return platform::makeRef<ScriptedIconStatus>(); };
    }
    void TearDown() override
    {
        // The system is released first, while the tag table and what the base fixture set up still
        // exist.
        system.reset();
        paneTagTable().clear();
        LargeFormatOptionPaneTest::TearDown();
    }
    static platform::Value iconModel()
    {
        // The defaults describe a quiet starting point: feed 3, media group 5, no user media, no
        // driver alert and colour management off. Each test then changes just the settings it is
        // about.
        auto data = withCaptions(rollModel());
        addSetting(data, "FdSo", { 0, 2, 3, 12, 16 }, 3);
        addSetting(data, "CFMtPrSz", { 0, 1, 2 }, 0);
        addSetting(data, "MdGropID", { 5, 7 }, 5);
        addSetting(data, "UserMedi", { 0, 10012 }, 0);
        // Only value 1 has a caption, and that caption is the text the media and borderless icons
        // show for the driver's alert.
        addSetting(data, "PrStgAlK", { 0, 1 }, 0, "Alert", { { 1, "The settings cannot be combined." } });
        addSetting(data, "OSColMat", { 0, 2 }, 0);
        return data;
    }
    // The pane with every icon and its float window, and the printer's reply with the fields.
    void openIcons(platform::Value data = iconModel(), const std::string& fields = field(0x06, "0300"))
    {
        // The command table is copied into the sandbox before the pane opens. Tests that call
        // openIcons() once per case find the file already there, and without overwrite_existing
        // copy_file would throw on the second call.
        const auto table = sandbox.host(std::string(driverBasePath) + "/CmdData/C208Cmd.bundle/Contents/Resources/LFP.cmd");
        std::filesystem::create_directories(table.parent_path());
        std::filesystem::copy_file(
            SUITE_SOURCE_DIR "/print-dialog/tests/data/LFP.cmd", table, std::filesystem::copy_options::overwrite_existing);
        openPane("NVIJ_Pane_LFPV2_PrintSetting", "Icons_Test", std::move(data), iconsLayout);
        // The controllers are made before the reply arrives and before the first refresh in
        // icon(), so there is already a place for a message when an icon decides on its text.
        for (const auto paneID : { 8, 9, 10, 19, 20, 21, 24, 205, 1011, 6 })
            ASSERT_EQ(control(paneID)->createFloatWindowController(floatWindow), 0) << paneID;
        // The printer needs the opened system to bind to, and the reply comes last, once the pane
        // and its model exist.
        printer.bind(*system);
        printer.deliver(fields);
    }
    // Refreshes the icon; shown or not, and its float window's message ("" for none).
    std::pair<bool, std::string> icon(std::int32_t paneID)
    {
        // The refresh comes before both reads, since it is what decides the visibility and the
        // text. Each call to icon() is therefore one full refresh, and calling it twice refreshes
        // twice.
        SNSUpdateControlInfo info { nullptr, kDRXUpdateReasonShowAgain, nullptr };
        (void)control(paneID)->updateControlData(info);
        const auto& message = control(paneID)->getFloatWindowController()->getFloatMessage();
        return { !control(paneID)->getNibControl()->isHidden(), message.value_or("<none>") };
    }
};

constexpr const char* differs = "The printer's paper differs from the settings.";

} // namespace

// The stacker counts only for a feed other than the sheet feeder: with the same hardware field
// "00100000", feed 0 stays hidden and feed 2 shows the stacker message. A missing sheet on the
// current path has its own message, even without a stacker.
TEST_F(LargeFormatAlertIcons, TheFeedSourceIconTellsManualFeedingAndTheStacker)
{
    const struct {
        const char* name;
        std::int64_t feed;
        platform::Value entries;
        const char* hardware;
        bool shown;
        const char* message;
    } cases[] = {
        { "manual feeding the printer does not report", 12,
            platform::Value::array({ paperEntry(12, 2) }), "00000000", true, differs },
        { "the sheet feeder while manual paper is reported", 0,
            platform::Value::array({ paperEntry(0, 1), paperEntry(12, 1) }), "00000000", true, differs },
        { "the sheet feeder without manual paper, even with a stacker", 0,
            platform::Value::array({ paperEntry(0, 1) }), "00100000", false, "" },
        { "another feed with a stacker", 2, platform::Value::array({ paperEntry(2, 1) }), "00100000", true,
            "A stacker is mounted." },
        { "another feed without one", 2, platform::Value::array({ paperEntry(2, 1) }), "00000000", false, "" },
        { "no paper on the current path", 2, platform::Value::array({ paperEntry(2, 0) }), "00000000", true,
            "Load paper." },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ScriptedIconStatus::entries() = entry.entries;
        // Reopened for each case, so no message or visibility is left from the one before, and the
        // request picks up the entries set just above.
        openIcons(iconModel(), field(0x06, "0100") + field(0x28, entry.hardware));
        set("FdSo", entry.feed);
        const auto [shown, message] = icon(20);
        EXPECT_EQ(shown, entry.shown);
        // The text of a hidden icon is left open here, because nobody sees it; the table's "" for
        // those cases is not compared.
        if (entry.shown) {
            EXPECT_EQ(message, entry.message);
        }
    }
}

// Which fit values raise the icon depends on the feed: on the sheet path 3 it shows for 0 and 2,
// on the roll path 16 for 2 alone. Fit 0 is the value that separates the two paths.
TEST_F(LargeFormatAlertIcons, TheOutputSizeIconFollowsTheFitOnSheetAndRollPaths)
{
    const struct {
        std::int64_t feed, fit;
        bool shown;
    } cases[] = { { 3, 0, true }, { 3, 2, true }, { 3, 1, false }, { 16, 0, false }, { 16, 1, false }, { 16, 2, true } };
    // Both paths report paper, because with nothing loaded the icon stays hidden whatever the fit
    // is.
    ScriptedIconStatus::entries() = platform::Value::array({ paperEntry(3, 1), paperEntry(16, 1) });
    openIcons();
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "feed " << entry.feed << " fit " << entry.fit);
        set("FdSo", entry.feed);
        set("CFMtPrSz", entry.fit);
        EXPECT_EQ(icon(19).first, entry.shown);
        // The message is there even while the icon is hidden. The icon for automatic media setting
        // behaves differently and clears its text.
        EXPECT_EQ(icon(19).second, differs) << "set with the float window";
    }
}

TEST_F(LargeFormatAlertIcons, ADisconnectedPrinterHidesEveryStatusIcon)
{
    // State 0 on both paths means no paper is loaded, which is what gives icon 24 its "Load
    // paper." message below.
    ScriptedIconStatus::entries() = platform::Value::array({ paperEntry(3, 0), paperEntry(12, 0) });
    openIcons(iconModel(), field(0x06, "0300") + field(0x2C, "a032") + field(0x2D, "0114") + field(0x28, "00100000"));
    set("PSrc", 7);
    set("FdSo", 3);
    // Connected first: the sheet source against the printer's roll, no paper on the path.
    EXPECT_TRUE(icon(8).first);
    EXPECT_TRUE(icon(24).first);
    EXPECT_EQ(icon(24).second, "Load paper.");
    EXPECT_FALSE(icon(19).first) << "nothing loaded: no size to judge";
    EXPECT_TRUE(icon(20).first);
    // Only the condition changes. The reply delivered earlier is still in the model, so an icon
    // that looked at the stored reply alone would stay visible.
    ScriptedIconStatus::condition() = kDRXStatusReplyOffline;
    // Icons 6, 205 and 1011 are left out, since they follow settings and not the printer's state.
    for (const auto paneID : { 8, 9, 10, 19, 20, 21, 24 }) {
        SCOPED_TRACE(paneID);
        EXPECT_FALSE(icon(paneID).first);
    }
}

TEST_F(LargeFormatAlertIcons, TheDriversOwnAlertShowsBothMediaIconsWhateverThePrinterSays)
{
    openIcons();
    // Offline from the start, so that whatever shows after the alert is set cannot come from
    // comparing with the printer.
    ScriptedIconStatus::condition() = kDRXStatusReplyOffline;
    EXPECT_FALSE(icon(10).first);
    EXPECT_FALSE(icon(21).first);
    EXPECT_FALSE(icon(6).first);
    set("PrStgAlK", 1);
    for (const auto paneID : { 10, 21 }) {
        SCOPED_TRACE(paneID);
        const auto [shown, message] = icon(paneID);
        EXPECT_TRUE(shown);
        // An exact match: offline there is no printer message in front. With a connected printer
        // that differs, icon 10 puts its own message first and this text after a blank line.
        EXPECT_EQ(message, "The settings cannot be combined.") << "the driver's text alone";
    }
    EXPECT_TRUE(icon(6).first);
    EXPECT_EQ(icon(6).second, "The settings cannot be combined.") << "the caption of value 1, set with the window";
}

// The printer's entry for the current path is compared with the settings. Driver media 20 fits
// group 5 and 21 does not. A user media number on the printer fits the setting 10012 but not 0,
// although the entry also carries media 20. State 0 hides the icon before any media counts, as the
// last case shows with 21.
TEST_F(LargeFormatAlertIcons, TheAutoSettingMediaIconComparesThePrintersMediaOnThePath)
{
    const struct {
        const char* name;
        std::int64_t selected, userMedia;
        platform::Value entry;
        bool shown;
    } cases[] = {
        { "user media on both sides", 5, 10012, paperEntry(3, 1, { { "Media", 20 }, { "UserMediaNumber", 4 } }), false },
        { "user media on the printer only", 5, 0, paperEntry(3, 1, { { "Media", 20 }, { "UserMediaNumber", 4 } }), true },
        { "the same driver media", 5, 0, paperEntry(3, 1, { { "Media", 20 } }), false },
        { "driver media 20 against the printer's 21", 5, 0, paperEntry(3, 1, { { "Media", 21 } }), true },
        { "no paper loaded", 5, 0, paperEntry(3, 0, { { "Media", 21 } }), false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ScriptedIconStatus::entries() = platform::Value::array({ entry.entry });
        openIcons();
        set("MdGropID", entry.selected);
        set("UserMedi", entry.userMedia);
        // From the first refresh after the float window was made, the icon shows with its text or not at all.
        for (int refresh : { 1, 2 }) {
            // The second refresh must give the same answer as the first, so neither the visibility
            // nor the text may depend on what an earlier refresh left behind.
            SCOPED_TRACE(refresh);
            const auto shown = icon(21);
            EXPECT_EQ(shown.first, entry.shown);
            EXPECT_EQ(shown.second, entry.shown ? differs : "");
        }
    }
}

TEST_F(LargeFormatAlertIcons, TheSettingsIconsFollowTheirSettingsAndTheSystem)
{
    openIcons();
    EXPECT_FALSE(icon(205).first);
    set("OSColMat", 2);
    EXPECT_TRUE(icon(205).first);
    EXPECT_EQ(icon(205).second, "The print system manages the colours.");
    {
        // Lasts to the end of the inner braces, so the paper-size checks that follow run under the
        // usual system version. OSColMat is still 2 here, which leaves the version as the only
        // reason to hide.
        ScopedOSVersion old("10.5");
        EXPECT_FALSE(icon(205).first) << "not before 10.6, whatever the setting";
    }
    // An option that cannot be read counts like "2" and shows the icon; only "0" and "1" keep it
    // hidden.
    const struct {
        const char* value; // none: the option cannot be read
        bool shown;
    } sizes[] = { { "0", false }, { "1", false }, { "2", true }, { nullptr, true } };
    for (const auto& entry : sizes) {
        SCOPED_TRACE(entry.value ? entry.value : "unreadable");
        // The change is made in the model's own dictionary and is not written back, so the next
        // refresh sees it directly. The entry is set or removed anew for each case.
        auto defaults = modelDataOf(system->get()->getPDEDataManager()).get("Defaults");
        if (entry.value)
            defaults.set("NVIJCurrentPaperInfo", entry.value);
        else
            defaults.remove("NVIJCurrentPaperInfo");
        EXPECT_EQ(icon(1011).first, entry.shown);
        EXPECT_EQ(icon(1011).second, "The printer cannot print this size.");
    }
}

TEST_F(LargeFormatAlertIcons, ThePaperSourceAndRollWidthIconsCompareThePathAndTheWidth)
{
    ScriptedIconStatus::entries() = platform::Value::array({ paperEntry(3, 1), paperEntry(16, 1) });
    // Uses a reply for a 36-inch roll in place of the default fields; RoWd 3 is the setting that
    // matches it and RoWd 2 one that does not.
    openIcons(iconModel(), rollOf36Inches);
    set("PSrc", 11);
    set("FdSo", 16);
    set("RoWd", 3);
    EXPECT_FALSE(icon(8).first) << "a roll on both sides";
    EXPECT_FALSE(icon(9).first) << "36 inches on both sides";
    set("RoWd", 2);
    EXPECT_TRUE(icon(9).first);
    EXPECT_EQ(icon(9).second, differs);
    set("PSrc", 7);
    set("FdSo", 3);
    EXPECT_TRUE(icon(8).first) << "a sheet source against the printer's roll";
    // RoWd is still 2, which showed this icon a moment ago, so it is the sheet source alone that
    // hides it.
    EXPECT_FALSE(icon(9).first) << "no roll width on a sheet source";
}

// The first two digits of the field choose the comparison. With 01 the id is looked up among the
// driver's media: 0x14 is 20, which fits setting 5 but not 2. With 02 the same id is a user media
// and counts as unknown, as does a field of zeros.
TEST_F(LargeFormatAlertIcons, TheMediaIconTellsAMediaTheSettingsDoNotHaveOrOneThePrinterDoesNotKnow)
{
    const struct {
        const char* name;
        const char* mediaField; // the printer's kind of media, then its media id
        std::int64_t media;
        bool shown;
        const char* message;
    } cases[] = {
        { "the settings' media", "0114", 5, false, "<none>" },
        { "a driver media the settings do not have", "0114", 2, true, differs },
        { "a user media", "0214", 2, true, "The printer's media is unknown." },
        { "no media set", "0000", 2, true, "The printer's media is unknown." },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        openIcons(iconModel(), field(0x06, "0300") + field(0x2D, entry.mediaField));
        set("Medi", entry.media);
        const auto [shown, message] = icon(10);
        EXPECT_EQ(shown, entry.shown);
        EXPECT_EQ(message, entry.message);
        set("PrStgAlK", 1);
        EXPECT_TRUE(icon(10).first) << "the driver's alert shows it in any case";
        // Where the printer's media agreed there is no first part to join, so the combined text is
        // checked only for the cases that had a message.
        if (entry.shown) {
            EXPECT_EQ(icon(10).second, std::string(entry.message) + "\n\nThe settings cannot be combined.");
        }
    }
}
