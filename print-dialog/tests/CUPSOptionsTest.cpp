// The job's CUPS options: announced choices, the double-sided mode and the page rotation for binding.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2CUPSOptionManager.h>

#include <algorithm>

using namespace calderin_test;

namespace {

// Drives the option writer of an open dialog and checks what it tells the print dialog. A test
// opens the dialog with a list of driver options and the current choices, calls the writer or
// saves the settings, and then reads the announced "key=choice" texts and the print settings from
// the fake callback.
class CUPSOptions : public DialogTest {
protected:
    // The options go in as list "0" of the driver's options, and the choices replace the whole
    // settings dictionary. The recorded changes are cleared last, so that anything announced while
    // opening is not counted as the writer's work.
    void open(platform::Value options, std::initializer_list<std::pair<const std::string, platform::Value>> choices)
    {
        auto data = standardModelData();
        data.get("Options").set("0", options);
        data.set("Settings", platform::Value::dictionary(choices));
        ASSERT_EQ(openWith(data), 0);
        callback->m_changes.clear();
    }
    CDRXV2CUPSOptionManager& writer() { return *settings().getCUPSOptionManager(); }
    std::vector<std::string> announcedDuplex()
    {
        std::vector<std::string> found;
        for (const auto& change : callback->m_changes)
            if (change.starts_with("NVIJ_DSPT="))
                found.push_back(change);
        return found;
    }
};

// One-sided printing gives mode 0 even with binding 1. Double-sided printing gives mode 1 for
// binding 0 and mode 2 for binding 1, while binding 2 has no mode and announces nothing.
TEST_F(CUPSOptions, DoubleSidedModeFromDoubleSidedAndBinding)
{
    const struct {
        const char* doubleSided;
        const char* binding;
        std::vector<std::string> announced;
    } cases[] = {
        { "0", "1", { "NVIJ_DSPT=0" } },
        { "1", "0", { "NVIJ_DSPT=1" } },
        { "1", "1", { "NVIJ_DSPT=2" } },
        { "1", "2", {} },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.doubleSided) + "/" + entry.binding);
        callback = platform::makeRef<FakeCallback>();
        open(platform::Value::array({ "NVIJ_DSPr" }), { { "NVIJ_DSPr", entry.doubleSided }, { "NVIJ_Bind", entry.binding } });
        EXPECT_EQ(writer().updateCUPSStandardKeys(), 0) << "the standard keys always answer 0";
        EXPECT_EQ(announcedDuplex(), entry.announced);
        system.reset();
    }
    callback = platform::makeRef<FakeCallback>();
    // These choices would announce mode 1, as in the second case above, if NVIJ_DSPr were among
    // the driver's options.
    open(platform::Value::array(), { { "NVIJ_DSPr", "1" }, { "NVIJ_Bind", "0" } });
    writer().updateCUPSStandardKeys();
    EXPECT_TRUE(announcedDuplex().empty()) << "a driver without the option";
}

TEST_F(CUPSOptions, EveryReadableOptionIsAnnouncedOnSave)
{
    // NVIJ_Gone is listed as an option but has no value in the settings or the defaults, so it
    // must be skipped without making the save fail. ColorModel shows that a key without the NVIJ_
    // prefix is announced too.
    open(platform::Value::array({ "NVIJ_Qual", "NVIJ_Gone", "ColorModel" }),
        { { "NVIJ_Qual", "3" }, { "ColorModel", "RGB" } });
    EXPECT_EQ(settings().syncDataToPrintSession(), 0);
    EXPECT_NE(std::find(callback->m_changes.begin(), callback->m_changes.end(), "NVIJ_Qual=3"), callback->m_changes.end());
    EXPECT_NE(std::find(callback->m_changes.begin(), callback->m_changes.end(), "ColorModel=RGB"),
        callback->m_changes.end());
    for (const auto& change : callback->m_changes)
        EXPECT_FALSE(change.starts_with("NVIJ_Gone"));
    // The factor is stored twice, as a number under one key and as text with two decimals under
    // the other.
    EXPECT_EQ(callback->m_printSettings.get("NORVO.PrintModule.Setting.BorderlessScalingFactor"), platform::Value(1.0));
    EXPECT_EQ(callback->m_printSettings.get("cupsBorderlessScalingFactor"), platform::Value("1.00"));
}

TEST_F(CUPSOptions, BindingTurnsALandscapePageAndTheFirstOrientationIsKept)
{
    callback->m_pageFormat.set("com.apple.print.PageFormat.PMOrientation", 2);
    callback->m_printSettings.set("com.apple.print.PrintSettings.PMLayoutNUp", true);
    callback->m_printSettings.set("com.apple.print.PrintSettings.PMLayoutRows", 2);
    callback->m_printSettings.set("com.apple.print.PrintSettings.PMLayoutColumns", 1);
    callback->m_printSettings.set("com.apple.print.PrintSettings.PMLayoutDirection", 1);
    open(platform::Value::array({ "NVIJ_BIJFilng" }), { { "NVIJ_BIJFilng", "1" }, { "NVIJ_DSPr", "0" } });
    // The attribute is set after opening and still counts, because the model data is shared with
    // the open settings model.
    modelDataOf(settings()).get("MachineAttributes").set("NVIJReverseLandscape", true);
    EXPECT_EQ(writer().onWillPrint(), 0);
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_F180"), platform::Value("1"));
    EXPECT_EQ(modelDataOf(settings()).get("Settings").get("NVIJ_F180"), platform::Value("1"));
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_IsRolBnr"), platform::Value("0"));

    // The same system must stay open here, since the first onWillPrint recorded orientation 2.
    // Orientation 4 turned by half a turn is 2 again, so nothing is left to rotate and the flag
    // goes from "1" to "0".
    callback->m_pageFormat.set("com.apple.print.PageFormat.PMOrientation", 4);
    EXPECT_EQ(writer().onWillPrint(), 0);
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_F180"), platform::Value("0"))
        << "reverse landscape turned back equals the landscape recorded first";
}

// Orientations 1 and 3 swap, as do 2 and 4, so turning twice gives the starting value. A number
// outside 1 to 4, such as 7, comes back unchanged.
TEST_F(CUPSOptions, RotatingByHalfATurn)
{
    const std::pair<std::uint16_t, std::uint16_t> cases[] = { { 1, 3 }, { 2, 4 }, { 3, 1 }, { 4, 2 }, { 7, 7 } };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(CDRXV2CUPSOptionManager::rotate180(from), to);
}

} // namespace
