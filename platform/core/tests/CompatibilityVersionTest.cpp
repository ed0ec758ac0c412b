/*
 * Checks where the compatibility OS version comes from: a scoped test hook wins over the
 * environment variable, which wins over the default.
 */
#include <platform/core/CompatibilityVersion.h>
#include <platform/core/TestHook.h>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::compatibilityOSVersion;

TEST(CompatibilityVersion, OverrideThenEnvironmentThenDefault)
{
    // Drops a value inherited from the calling shell, which would hide the default.
    unsetenv(platform::compatibilityOSVersionVariable);
    EXPECT_EQ(compatibilityOSVersion(), platform::defaultCompatibilityOSVersion);

    setenv(platform::compatibilityOSVersionVariable, "10.9.5", 1);
    EXPECT_EQ(compatibilityOSVersion(), "10.9.5");

    {
        // The hook ends with this block, after which 10.9.5 from the environment shows through
        // again.
        platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped older(
            std::make_shared<platform::CompatibilityOSVersionSetting>("10.6.8"));
        EXPECT_EQ(compatibilityOSVersion(), "10.6.8");
    }
    EXPECT_EQ(compatibilityOSVersion(), "10.9.5");

    setenv(platform::compatibilityOSVersionVariable, "", 1);
    EXPECT_EQ(compatibilityOSVersion(), platform::defaultCompatibilityOSVersion);
    unsetenv(platform::compatibilityOSVersionVariable);
}
