// Moving settings between the dialog's print settings and the driver data manager: defaults for the
// settings of another printer, the computed orientation settings, the corrections after loading and
// the write-back.
#include "CalderinTestSupport.h"

using namespace calderin_test;

namespace {

// A job's print settings name their printer under this key. The tests write it to choose between
// the two loading paths: the settings belong to the dialog's own model, or to another printer.
constexpr const char* printerNameKey = "NORVO.PrintModule.Setting.PrinterName";

// Two stores are compared throughout: callback->m_printSettings, which stands for the dialog's
// session, and the "Settings" dictionary in the driver's model data. Loading happens while the
// dialog opens, so a test fills the session first, then calls open, then looks at both sides.
class PrintSessionSync : public DialogTest {
protected:
    // Opens the dialog over a driver offering `options` with the current `choices` and `defaults`.
    OSStatus open(platform::Value options, platform::Value choices, platform::Value defaults = platform::Value::dictionary())
    {
        // get hands back the nested dictionary itself, so a set on it changes `data` with no store
        // back. The option list and the current choices are replaced outright, while the defaults
        // are merged into the standard ones, so only the given keys differ there.
        auto data = standardModelData();
        data.get("Options").set("0", options);
        data.set("Settings", choices);
        auto allDefaults = data.get("Defaults");
        for (const auto& [key, choice] : defaults.asDictionary())
            allDefaults.set(key, choice);
        return openWith(data);
    }
    void thisPrintersSettings(std::initializer_list<std::pair<const std::string, platform::Value>> entries)
    {
        // The name is written before the entries, so a test may override it through an entry.
        // "C208 series" counts as the standard model's own name, which keeps the load off the path
        // that applies defaults.
        callback->m_printSettings.set(printerNameKey, "C208 series");
        for (const auto& [key, value] : entries)
            callback->m_printSettings.set(key, value);
    }
    // Reads the choice held by the driver's model data, never the session's copy, so a value seen
    // here must really have been loaded or set there.
    platform::Value driver(const char* key) { return modelDataOf(settings()).get("Settings").get(key); }
};

TEST_F(PrintSessionSync, ThisPrintersSettingsAreLoadedWithoutDefaults)
{
    thisPrintersSettings({ { "NVIJ_Qual", "3" }, { "NVIJ_PSrc", "4" }, { "NVIJ_PageSize", "A3" } });
    // Each key has its own starting point: NVIJ_Qual has a default of 2 that must lose to the
    // session's 3, NVIJ_PSrc has no current choice at all, and NVIJ_PageSize has the driver's A4
    // against the session's A3.
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_Qual", "NVIJ_PSrc", "NVIJ_PageSize" }),
                  platform::Value::dictionary({ { "NVIJ_PageSize", "A4" } }),
                  platform::Value::dictionary({ { "NVIJ_Qual", "2" } })),
        0);
    EXPECT_EQ(driver("NVIJ_Qual"), platform::Value("3"));
    EXPECT_EQ(driver("NVIJ_PSrc"), platform::Value("4"));
    EXPECT_EQ(driver("NVIJ_PageSize"), platform::Value("A4")) << "the page size travels with the paper";
    EXPECT_EQ(settings().getPaperSizeInfoChangedEventType(), 0);
}

TEST_F(PrintSessionSync, AnotherPrintersSettingsGetTheDefaultsAndKeepTheirPaperSource)
{
    // The foreign name alone switches the path. The session's paper source 4 is there as a bait:
    // if it were loaded, the driver's own choice 1 would be gone.
    callback->m_printSettings.set(printerNameKey, "X100 series");
    callback->m_printSettings.set("NVIJ_PSrc", "4");
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_Qual", "NVIJ_PSrc" }),
                  platform::Value::dictionary({ { "NVIJ_PSrc", "1" } }),
                  platform::Value::dictionary({ { "NVIJ_Qual", "2" } })),
        0);
    // The default 2 has to arrive on both sides. Checking only the driver would miss a session
    // that still lacks the key and so disagrees with the driver.
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_Qual"), platform::Value("2")) << "defaults written";
    EXPECT_EQ(driver("NVIJ_Qual"), platform::Value("2"));
    EXPECT_EQ(driver("NVIJ_PSrc"), platform::Value("1")) << "the paper source is not loaded after defaults";
    EXPECT_EQ(settings().getPaperSizeInfoChangedEventType(), 1);
}

TEST_F(PrintSessionSync, ThePrinterNameMustNameThisModelWholly)
{
    // The model name has to end where the printer name ends, or be followed by something like "("
    // or a space: "C208(4,0)" matches C208, "C2080(4,0)" does not. An underscore equals a space
    // only while a preset is pending, and then in either direction, as the last row shows.
    const struct {
        const char* model;
        const char* printerName;
        bool presetPending;
        bool own;
    } cases[] = {
        { "C208", "C208(4,0)", false, true },
        { "C208", "C208", false, true },
        { "C208", "C208 series", false, true },
        { "C208", "C2080(4,0)", false, false }, // another model whose name begins with this one's
        { "ZT-44", "ZT-4410(1,0)", false, false },
        { "C 208 series", "C_208 series(4,0)", true, true }, // a photo application's preset writes "_"
        { "C 208 series", "C_208 series(4,0)", false, false },
        { "C_208", "C 208 series", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " / " + c.printerName);
        auto data = standardModelData();
        data.get("MachineAttributes").set("ModelName", c.model);
        ASSERT_EQ(openWith(data), 0);
        auto& printSettings = callback->m_printSettings;
        printSettings.set(printerNameKey, c.printerName);
        // One callback serves all the rows, so the preset key must be removed explicitly.
        // Otherwise the pending preset of the sixth row would still be there for the seventh,
        // which expects the underscore to be refused.
        if (c.presetPending)
            printSettings.set("NVIJPrinterPreset", "NVIJ_Qual");
        else
            printSettings.remove("NVIJPrinterPreset");
        // The printer name is changed after the dialog has opened, so this also relies on
        // isOutData reading the session at the time of the call and not an answer kept from the
        // load.
        EXPECT_EQ(settings().isOutData(), c.own);
    }
}

TEST_F(PrintSessionSync, OrientationRotationAndFlipAreComputedFromThePageSetup)
{
    // NVIJ_OSOr is 1 when exactly one of two things holds: the page is turned (orientation 2 or
    // 4), or the layout is 1x2. So 1x2 in orientation 2 cancels out to 0. NVIJ_OS18 depends on the
    // orientation alone and is 1 for 3 and 4.
    const struct {
        int rows, columns, orientation;
        const char* osor;
        const char* os18;
    } cases[] = {
        { 1, 2, 1, "1", "0" },
        { 1, 2, 2, "0", "0" },
        { 1, 1, 2, "1", "0" },
        { 1, 1, 1, "0", "0" },
        { 1, 1, 3, "0", "1" },
        { 1, 1, 4, "1", "1" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.rows) + "x" + std::to_string(entry.columns) + " in "
            + std::to_string(entry.orientation));
        callback = platform::makeRef<FakeCallback>();
        // The stored NVIJ_OSOr of 7 is a value no row expects, so it shows that the computed value
        // replaces the stored one. "mirror" is on in every row, hence the constant 1 expected for
        // NVIJ_OSFH.
        thisPrintersSettings({ { "com.apple.print.PrintSettings.PMLayoutNUp", true },
            { "com.apple.print.PrintSettings.PMLayoutRows", entry.rows },
            { "com.apple.print.PrintSettings.PMLayoutColumns", entry.columns },
            { "com.apple.print.PrintSettings.PMLayoutDirection", 1 }, { "mirror", "true" },
            { "NVIJ_OSOr", "7" } });
        callback->m_pageFormat.set("com.apple.print.PageFormat.PMOrientation", entry.orientation);
        ASSERT_EQ(open(platform::Value::array({ "NVIJ_OSOr", "NVIJ_OS18", "NVIJ_OSFH" }), platform::Value::dictionary()),
            0);
        EXPECT_EQ(driver("NVIJ_OSOr"), platform::Value(entry.osor));
        EXPECT_EQ(driver("NVIJ_OS18"), platform::Value(entry.os18));
        EXPECT_EQ(driver("NVIJ_OSFH"), platform::Value("1"));
        // The dialog is torn down before the next pass replaces the callback, so each row loads
        // from a session without keys of the row before.
        system.reset();
    }
    callback = platform::makeRef<FakeCallback>();
    callback->m_pageFormat.set("com.apple.print.PageFormat.PMOrientation", 5);
    EXPECT_NE(open(platform::Value::array({ "NVIJ_OS18" }), platform::Value::dictionary()), 0)
        << "an orientation outside 1 to 4 fails the load";
}

TEST_F(PrintSessionSync, CorrectionsAfterLoading)
{
    // Each row starts from driver choices and checks one key after the corrections. With ink 6,
    // for example, NVIJ_CMat goes from 4 back to its default 0 and NVIJ_UNvL from 1 to 0, while
    // ink 2 leaves both conditions' values alone. Where a reset is expected, the result equals the
    // default passed to open.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> choices;
        const char* key;
        const char* expected;
    } cases[] = {
        { "purpose 9 hides the presets", { { "NVIJ_Manu", "9" }, { "NVIJ_Mode", "1" } }, "NVIJ_Mode", "3" },
        { "purpose 8 leaves the mode", { { "NVIJ_Manu", "8" }, { "NVIJ_Mode", "1" } }, "NVIJ_Mode", "1" },
        { "RGB with ink 2 keeps the table", { { "NVIJ_UNvL", "1" }, { "ColorModel", "RGB" }, { "NVIJ_Ink_", "2" },
              { "NVIJ_CMat", "4" } }, "NVIJ_CMat", "4" },
        { "ink 6 resets it", { { "NVIJ_UNvL", "1" }, { "ColorModel", "RGB" }, { "NVIJ_Ink_", "6" },
              { "NVIJ_CMat", "4" } }, "NVIJ_CMat", "0" },
        { "and switches the table off", { { "NVIJ_UNvL", "1" }, { "ColorModel", "RGB" }, { "NVIJ_Ink_", "6" } },
            "NVIJ_UNvL", "0" },
        { "value 2 always resets", { { "NVIJ_UNvL", "2" }, { "NVIJ_CCor", "5" } }, "NVIJ_CCor", "1" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        callback = platform::makeRef<FakeCallback>();
        thisPrintersSettings({});
        auto choices = platform::Value::dictionary();
        for (const auto& [key, choice] : entry.choices)
            choices.set(key, choice);
        // The option list is empty, so no key is taken from the session, and the driver's choices
        // reach the corrections just as the row gives them.
        ASSERT_EQ(open(platform::Value::array(), choices,
                      platform::Value::dictionary({ { "NVIJ_CMat", "0" }, { "NVIJ_CCor", "1" } })),
            0);
        EXPECT_EQ(driver(entry.key), platform::Value(entry.expected));
        system.reset();
    }
}

TEST_F(PrintSessionSync, WriteBackStoresEveryReadableChoiceEvenWithoutSettingCode)
{
    thisPrintersSettings({ { "ColorModel", "Gray" } });
    // Three kinds of key are offered: one with a current choice, NVIJ_Gone without any, and
    // ColorModel, which the load passes over. Write-back treats ColorModel differently: the
    // session's Gray is replaced by the driver's RGB.
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_Qual", "NVIJ_Gone", "ColorModel" }),
                  platform::Value::dictionary({ { "NVIJ_Qual", "3" }, { "ColorModel", "RGB" } })),
        0);
    EXPECT_EQ(driver("ColorModel"), platform::Value("RGB")) << "a key without setting code is not loaded";
    EXPECT_EQ(settings().syncDataToPrintSession(), 0);
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_Qual"), platform::Value("3"));
    EXPECT_EQ(callback->m_printSettings.get("ColorModel"), platform::Value("RGB"));
    EXPECT_TRUE(callback->m_printSettings.get("NVIJ_Gone").isNull()) << "a choice that cannot be read is skipped";
    EXPECT_TRUE(callback->m_printSettings.get("NVIJ_OPapCash").isNull());
}

TEST_F(PrintSessionSync, BeforeTenSixThePaperInfoChoiceTravelsInItsOwnKey)
{
    // The older system version has to be in force before the dialog opens, because the load
    // already picks the key to read by it.
    ScopedOSVersion older("10.5.8");
    thisPrintersSettings({ { "NVIJ_OPapCash", "2" } });
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_OPapInfo" }), platform::Value::dictionary()), 0);
    EXPECT_EQ(driver("NVIJ_OPapInfo"), platform::Value("2"));
    // This changes only the driver's choice. The session still holds 2 until
    // syncDataToPrintSession writes the 5, and it must land in the same key the load read from.
    ASSERT_EQ(settings().setDataByDataID(drxDataID("OPapInfo"), 5), 0);
    EXPECT_EQ(settings().syncDataToPrintSession(), 0);
    EXPECT_EQ(callback->m_printSettings.get("NVIJ_OPapCash"), platform::Value("5"));
}

TEST_F(PrintSessionSync, PhotoApplicationsUnderDriverMatchingLoadTheirColourMatchingAsItsDefault)
{
    // Only the pair of a photo application and the value 3 is changed: it loads as 0, the default
    // set below. The same application with 2, and another application with 3, keep the session's
    // value, so neither condition is enough alone.
    const struct {
        const char* application;
        const char* matching;
        const char* loaded;
    } cases[] = {
        { "Studio Photoshop 6", "3", "0" },
        { "Studio Photoshop 6", "2", "2" },
        { "TextEdit", "3", "3" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.application) + " " + entry.matching);
        ScopedMainBundle main(entry.application, "com.test.app", "1.0");
        callback = platform::makeRef<FakeCallback>();
        thisPrintersSettings({ { "NVIJ_CMat", entry.matching }, { "AP_ColorMatchingMode", "AP_VendorColorMatching" } });
        // The model data is built by hand here because the interface type in "MachineAttributes"
        // must be set too, which open has no parameter for.
        auto data = standardModelData();
        data.get("Options").set("0", platform::Value::array({ "NVIJ_OSColMat", "NVIJ_CMat" }));
        data.get("MachineAttributes").set("NVIJUIType", "AppleUI_WW");
        data.get("Defaults").set("NVIJ_CMat", "0");
        ASSERT_EQ(openWith(data), 0);
        EXPECT_EQ(driver("NVIJ_CMat"), platform::Value(entry.loaded));
        system.reset();
    }
}

} // namespace
