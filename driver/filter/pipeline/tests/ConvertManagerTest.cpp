// The convert request's extra dictionary with the printer's status.
#include <driver/filter/pipeline/CTivraAdditionalSettingDictionary.h>

#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <vector>

// Stores a printer status in the extra dictionary, replaces it with a second, and checks that a
// null status succeeds without adding or removing the entry.
TEST(ConvertManagerTest, PrinterStatusIsStoredAndReplacedButANullStatusChangesNothing)
{
    CTivraAdditionalSettingDictionary settings;
    ASSERT_EQ(settings.CreateMutableDictionary(0, nullptr, nullptr), kDriverNoErr);
    EXPECT_EQ(settings.SetPrinterStatus(nullptr), kDriverNoErr);
    EXPECT_FALSE(settings.IsKeyExist("PrinterStatus"));

    // The fill values 1 and 2 tell the two apart, so the final comparison shows which one was
    // kept.
    std::vector<unsigned char> first(256, 1), second(256, 2);
    ASSERT_EQ(settings.SetPrinterStatus(first.data()), kDriverNoErr);
    ASSERT_EQ(settings.SetPrinterStatus(second.data()), kDriverNoErr);
    EXPECT_EQ(settings.SetPrinterStatus(nullptr), kDriverNoErr);
    platform::Value stored = UPlatformRef::ValueOf(settings.GetTypeRef()).get("PrinterStatus");
    ASSERT_TRUE(stored.isData());
    // Comparing whole vectors also checks the stored length, 256 bytes.
    EXPECT_EQ(stored.asData(), std::vector<std::uint8_t>(second.begin(), second.end()));
}
