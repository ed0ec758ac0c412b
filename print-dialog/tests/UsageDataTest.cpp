// The dialog's usage data in the job's print settings.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2AppletDataManager.h>

using namespace calderin_test;

namespace {

// The dialog is opened in SetUp, after the base class has prepared its part, so each test starts
// with an open dialog and usage data still to be filled. Tests record events through usage(), call
// updateAppletData, and then look at the result through written().
class UsageData : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_EQ(openWith(standardModelData()), 0);
    }
    CDRXV2AppletDataManager& usage() { return *settings().getAppletDataManager(); }
    // Reads the job's print settings, not the manager's state, so it shows what updateAppletData
    // has passed on.
    platform::Value written(const char* key) { return callback->m_printSettings.get(key); }
};

TEST_F(UsageData, PanesHelpAndChangedSettingsAreWrittenWhenPrinting)
{
    usage().setIsOpenPane(1);
    // A repeated call leaves the value at 1, as this is a flag; the help calls below add up to 3.
    usage().setIsOpenPane(1);
    for (int i = 0; i < 3; ++i)
        usage().countUpHelpOpenCount();
    EXPECT_EQ(usage().addChangeSettingData(drxDataID("PSrc")), 0);
    EXPECT_EQ(usage().addChangeSettingData(drxDataID("Size")), 0);
    // A repeated setting is accepted with 0 but listed once, while the ID 0 is refused and leaves
    // nothing in the list.
    EXPECT_EQ(usage().addChangeSettingData(drxDataID("PSrc")), 0);
    EXPECT_EQ(usage().addChangeSettingData(0), -50);
    EXPECT_EQ(usage().updateAppletData(), 0);
    EXPECT_EQ(written("PDEOpenPane"), platform::Value::integer(1));
    EXPECT_EQ(written("PDEOpenHelpCount"), platform::Value::integer(3));
    EXPECT_EQ(written("PDEOpenHideOption"), platform::Value::integer(0));
    EXPECT_EQ(written("PDEChangeControl"), platform::Value("PSrc,Size"));
    EXPECT_TRUE(written("ApplicationBundleName").isNull()) << "a host without bundle name";
}

TEST_F(UsageData, NothingChangedAndFlagsOtherThanYes)
{
    // 2 does not count as yes, so the flag is not a plain test for nonzero.
    usage().setIsOpenHideOption(2);
    EXPECT_FALSE(usage().isOpenHideOption());
    ScopedMainBundle main("Preview", "com.test.preview", "1.0");
    EXPECT_EQ(usage().updateAppletData(), 0);
    // With no changes the key is still written, as an empty text and not as a null value.
    EXPECT_EQ(written("PDEChangeControl"), platform::Value(""));
    EXPECT_EQ(written("ApplicationBundleName"), platform::Value("Preview"));
}

} // namespace
