// Model settings: model.ini over default.ini, quotes, defaults of missing flags, lists and the completion URL.
#include <torvane/ZULModelINIManager.h>

#include <testing/assistant/ShellTestSupport.h>

#include <gtest/gtest.h>

namespace {

using shelltest::TemporaryFolder;

// The result may be null: EXPECT_TRUE records a failure but lets the function return, so each
// caller asserts on the pointer before it reads a value.
std::shared_ptr<ZULModelINIManager> sample()
{
    auto manager = ZULModelINIManager::initWithRootPath(shelltest::sampleMedium);
    EXPECT_TRUE(manager);
    return manager;
}

// A medium whose two files hold only `defaults` and `model`.
std::shared_ptr<ZULModelINIManager> written(const TemporaryFolder& root, std::string_view defaults, std::string_view model)
{
    // The two files differ in encoding: default.ini gets the given bytes unchanged, model.ini goes
    // through utf16. Callers pass plain text for both.
    shelltest::writeFile(root.path() / "_cdres/default.ini", defaults);
    shelltest::writeFile(root.path() / "_model/model.ini", shelltest::utf16(model));
    return ZULModelINIManager::initWithRootPath(root.path());
}

TEST(ZULModelINIManager, ModelValuesOverDefaultsWithoutQuotes)
{
    auto model = sample();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->packageTitle(), "NV-Demo 300");        // two pairs of quotes in model.ini
    EXPECT_EQ(model->deviceID(), "NORVO NV-Demo 300");          // model.ini over default.ini
    EXPECT_EQ(model->driverName(), "Sample Inkjet Driver");       // only in default.ini
    EXPECT_EQ(model->hardwareType(), "net-a");                    // lower-cased
    EXPECT_EQ(model->productID(), "0x1234");
    EXPECT_FALSE(model->fwTargetVersion()) << "the demo model has no firmware to update";
    EXPECT_EQ(model->flagTQGroup(), 2);
    EXPECT_EQ(model->flagDirect(), 1);
    EXPECT_EQ(model->initTime(), 300);
    EXPECT_EQ(model->freeSpace(), 500);
    EXPECT_EQ(model->minOS(), 9);
    EXPECT_TRUE(model->flagWiFi2Way());
    EXPECT_FALSE(model->isUSBOnly());
    // A key found in neither file gives no value at all, which is different from a key with an
    // empty text.
    EXPECT_FALSE(model->modelValueForKey("Missing", "DiscInfo"));
}

TEST(ZULModelINIManager, MissingFlagsTakeTheirDefaults)
{
    // Both files have the section but not one key, so the accessors have nothing to read and each
    // must supply its own default.
    TemporaryFolder root("model-defaults");
    auto model = written(root, "[DiscInfo]\n", "[DiscInfo]\n");
    ASSERT_TRUE(model);
    struct Case {
        const char* name;
        std::int64_t value;
        std::int64_t expected;
    };
    // The accessors run while this table is built, and the loop only compares the stored numbers.
    // Boolean flags are widened to integers, so true appears as 1 and false as 0.
    const Case cases[] = {
        {"FLG_LACB", model->flagLACheckBox(), 1},
        {"FLG_AssistantDisp", model->flagAssistantDisp(), 1},
        {"HW_SearchTime_Auto", model->hybirdWACSearchTimeAuto(), 5},
        {"HW_SearchTime_Manual", model->hybirdWACSearchTimeManual(), 60},
        {"FLG_Group", model->flagGroup(), 0},
        {"FLG_Notprn", model->flagNotprn(), 0},
        {"FLG_NoDriver", model->flagNoDriver(), 0},
        {"FLG_OptGA", model->flagOptionGA(), 0},
        {"FLG_GoEnd", model->flagGoEnd(), 0},
        {"FLG_ComboPKG", model->flagComboPKG(), 0},
        {"FLG_Wifi", model->flagWiFi(), 0},
        {"FLG_HybridWAC", model->flagHybirdWAC(), 0},
        {"FLG_Mac_MinOS", model->minOS(), 0},
        {"NUM_FreeSpace", model->freeSpace(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.expected);
    }
    // With no FLG_Wifi in either file the model counts as USB only. The next test sets
    // FLG_Wifi=yes and expects the opposite.
    EXPECT_TRUE(model->isUSBOnly());
    EXPECT_FALSE(model->packageTitle());
    EXPECT_FALSE(model->setupCompleteUrl());
    EXPECT_TRUE(model->installOptionDisplaySoftwareNames().empty());
}

TEST(ZULModelINIManager, PresentValuesUseThePlatformConversions)
{
    TemporaryFolder root("model-conversions");
    auto model = written(root,
        "[DiscInfo]\nFLG_LACB=1\nFLG_Group=4\n[HardwareInfo]\nHW_SearchTime_Auto=abc\nFLG_Wifi=yes\n",
        "[DiscInfo]\nFLG_LACB=0\n[HardwareInfo]\nHW_SearchTime_Manual=\" 30 \"\n");
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->flagLACheckBox());           // model.ini wins over default.ini
    EXPECT_EQ(model->flagGroup(), 4);
    // A missing HW_SearchTime_Auto gives 5, as the test above shows. The 0 here proves that the
    // default stands in only for an absent key, not for a text that fails to convert.
    EXPECT_EQ(model->hybirdWACSearchTimeAuto(), 0);  // present but not a number
    // The file holds 30 with a blank on each side, inside quotes. Both the quotes and the blanks
    // must be out of the way before the conversion.
    EXPECT_EQ(model->hybirdWACSearchTimeManual(), 30);
    EXPECT_TRUE(model->flagWiFi());
    EXPECT_FALSE(model->isUSBOnly());
}

TEST(ZULModelINIManager, DisplaySoftwareListStopsAtTheFirstGap)
{
    auto model = sample();
    ASSERT_TRUE(model);
    // The whole vector is compared, so a different order or an entry taken from behind the gap
    // fails the test.
    EXPECT_EQ(model->installOptionDisplaySoftwareNames(), (std::vector<std::string> { "PrinterDriver", "ScannerDriver" }));
}

TEST(ZULModelINIManager, SetupCompleteUrlCarriesTheEscapedDeviceID)
{
    auto model = sample();
    ASSERT_TRUE(model);
    auto url = model->setupCompleteUrl();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(), "http://127.0.0.1:8080/setup%20complete/?model=NORVO%20NV-Demo%20300");

    TemporaryFolder root("model-url");
    // The template names %MDL% in the path and again in the query, so replacing just the first one
    // is not enough. In A&B/C a bare & would start a new query parameter and a bare / a new path
    // segment, hence %26 and %2F. The empty model.ini still counts as present.
    auto other = written(root, "[DiscInfo]\nDeviceID=A&B/C\n[URL]\nSetupCompleteUrl=http://127.0.0.1/%MDL%/x?m=%MDL%\n", "");
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setupCompleteUrl());
    EXPECT_EQ(other->setupCompleteUrl()->toString(), "http://127.0.0.1/A%26B%2FC/x?m=A%26B%2FC");
}

TEST(ZULModelINIManager, BothFilesAreRequired)
{
    TemporaryFolder root("model-missing");
    shelltest::writeFile(root.path() / "_cdres/default.ini", "[DiscInfo]\n");
    // At this point default.ini is there and model.ini is not. The lines below turn this round, so
    // each file is missing once while the other is in place.
    EXPECT_FALSE(ZULModelINIManager::initWithRootPath(root.path()));
    shelltest::writeFile(root.path() / "_model/model.ini", shelltest::utf16("[DiscInfo]\n"));
    std::filesystem::remove(root.path() / "_cdres/default.ini");
    EXPECT_FALSE(ZULModelINIManager::initWithRootPath(root.path()));
}

} // namespace
