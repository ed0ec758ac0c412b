// Install entries: texts, sums over the selection and the table's orders.
#include <install/ZULSoftwareUpdateModels.h>

#include <torvane/ZULSequenceManager.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using platform::Value;

// Each text is its section and key, for the life of the object.
struct Localized {
    struct Texts : ZULSoftwareUpdateTexts {
        std::string text(std::string_view key, std::string_view section) override
        {
            return std::string(section) + "/" + std::string(key);
        }
    };
    Localized() { ZULSequenceManager::sharedManager()->services().set<ZULSoftwareUpdateTexts>(std::make_shared<Texts>()); }
    ~Localized() { ZULSequenceManager::sharedManager()->services().set<ZULSoftwareUpdateTexts>(nullptr); }
};

std::shared_ptr<ZULSoftwareUpdateModel> entry(std::string name, std::string version, std::uint64_t size,
    Value info = {}, bool local = false, bool install = true)
{
    auto model = std::make_shared<QBCenUpdateModel>(name, version, std::nullopt, size, std::nullopt);
    std::shared_ptr<QBCenSoftwareInfo> softwareInfo;
    if (!info.isNull())
        softwareInfo = std::make_shared<QBCenSoftwareInfo>(info);
    auto created = ZULSoftwareUpdateModel::initWithBundleSoftwareUpdateModel(model, softwareInfo);
    created->setIsLocal(local);
    created->setIsInstall(install);
    return created;
}

Value named(const std::string& displayName)
{
    return Value::dictionary({ { "DisplayName", displayName } });
}

std::vector<std::string> names(const std::vector<ZULSoftwareUpdateModels::Entry>& entries)
{
    std::vector<std::string> result;
    for (auto& e : entries)
        result.push_back(e->updateModel()->name());
    return result;
}

TEST(ZULSoftwareUpdateModelTest, NewEntryIsWantedAndNotLocal)
{
    Localized localized;
    auto created = ZULSoftwareUpdateModel::initWithBundleSoftwareUpdateModel(
        std::make_shared<QBCenUpdateModel>("Driver", "1.2", std::nullopt, 10, std::nullopt), nullptr);
    EXPECT_TRUE(created->isInstall());
    EXPECT_FALSE(created->isLocal());
    // Without software info there is no name nor description, and the software counts as new.
    EXPECT_EQ(created->displayName(), "");
    EXPECT_EQ(created->descriptionString(), "");
    EXPECT_EQ(created->stateString(), "SoftwareUpdate/STATE_VALUE_NEW");
    EXPECT_EQ(created->versionString(), "1.2");
}

TEST(ZULSoftwareUpdateModelTest, StateTellsWhetherTheSoftwareIsInstalled)
{
    Localized localized;
    auto root = std::filesystem::temp_directory_path() / ("install-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Applications");
    platform::ScopedSystemRoot scoped(root);
    Value info = Value::dictionary({ { "ApplicationName", "Tool.app" }, { "InstallFolderPath", "/Applications" } });
    auto tool = entry("Tool", "1", 0, info);
    EXPECT_EQ(tool->stateString(), "SoftwareUpdate/STATE_VALUE_NEW");
    // The application name without extension stands in for a missing display name.
    EXPECT_EQ(tool->displayName(), "Tool");
    std::filesystem::create_directories(root / "Applications/Tool.app");
    EXPECT_EQ(tool->stateString(), "SoftwareUpdate/STATE_VALUE_UPDATE");
    std::filesystem::remove_all(root);
}

TEST(ZULSoftwareUpdateModelTest, SizeInMebibytesWithTwoFractionDigits)
{
    Localized localized;
    struct Case {
        std::uint64_t bytes;
        platform::ui::LayoutDirection direction;
        const char* expected;
    };
    const Case cases[] = {
        { 1048576, platform::ui::LayoutDirection::LeftToRight, "1.00 SoftwareUpdate/LABEL_UNIT_MB" },
        { 0, platform::ui::LayoutDirection::LeftToRight, "0.00 SoftwareUpdate/LABEL_UNIT_MB" },
        { 1572864, platform::ui::LayoutDirection::LeftToRight, "1.50 SoftwareUpdate/LABEL_UNIT_MB" },
        { 2048ull * 1048576, platform::ui::LayoutDirection::LeftToRight, "2,048.00 SoftwareUpdate/LABEL_UNIT_MB" },
        { 2048ull * 1048576, platform::ui::LayoutDirection::RightToLeft, "2048.00 SoftwareUpdate/LABEL_UNIT_MB" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        platform::ui::Application::shared().setLayoutDirection(c.direction);
        EXPECT_EQ(entry("x", "1", c.bytes)->sizeString(), c.expected);
    }
    platform::ui::Application::shared().setLayoutDirection(platform::ui::LayoutDirection::LeftToRight);
}

TEST(ZULSoftwareUpdateModelsTest, ListsAndSumsFollowSelectionAndOrigin)
{
    Localized localized;
    ZULSoftwareUpdateModels list;
    auto localA = entry("localA", "1", 1, {}, true);
    list.addSoftwareUpdateModel(localA);
    list.addSoftwareUpdateModel(entry("serverA", "1", 10));
    list.addSoftwareUpdateModel(entry("serverOff", "1", 100, {}, false, false));
    list.addSoftwareUpdateModel(entry("localOff", "1", 1000, {}, true, false));
    list.addSoftwareUpdateModel(entry("serverB", "1", 10000));

    EXPECT_EQ(names(list.allModelsInOrder()), (std::vector<std::string> { "serverA", "serverOff", "serverB", "localA", "localOff" }));
    EXPECT_EQ(names(list.allServerModels()), (std::vector<std::string> { "serverA", "serverOff", "serverB" }));
    EXPECT_EQ(names(list.selectedModels()), (std::vector<std::string> { "localA", "serverA", "serverB" }));
    EXPECT_EQ(list.selectedCount(), 3u);
    EXPECT_EQ(list.totalSize(), 10011u);
    EXPECT_EQ(list.totalServerSize(), 10010u);
    EXPECT_EQ(list.count(), 5u);
    EXPECT_EQ(list.indexOfModel(localA), 0u);
    EXPECT_EQ(list.modelAtIndex(5), nullptr);
    // allModels is a copy: changing it leaves the list alone.
    auto copy = list.allModels();
    copy.clear();
    EXPECT_EQ(list.count(), 5u);
    list.removeAllModels();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.indexOfModel(localA), std::nullopt);
}

TEST(ZULSoftwareUpdateModelsTest, SortsByKeyAsTextWithNameAsTieBreak)
{
    Localized localized;
    struct Case {
        const char* key;
        bool ascending;
        std::vector<std::string> expected;
    };
    // Sizes: "9.00" and "10.00" compare as text, so "10..." comes first when ascending.
    const Case cases[] = {
        { "size", true, { "ten", "nineA", "nineB" } },
        { "size", false, { "nineA", "nineB", "ten" } },
        { "name", true, { "A9", "B9", "C10" } },
        { "name", false, { "C10", "B9", "A9" } },
        // Equal versions fall back to the display name, ascending whatever the direction.
        { "version", false, { "A9", "B9", "C10" } },
        { "version", true, { "C10", "A9", "B9" } },
        { "install", true, { "B9", "A9", "C10" } },
        { "install", false, { "A9", "C10", "B9" } },
        { "unknown", true, { "nineB", "ten", "nineA" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.ascending ? " ascending" : " descending"));
        ZULSoftwareUpdateModels list;
        // Names by display name; update-model names say which entry is which.
        list.addSoftwareUpdateModel(entry("nineB", "2", 9 * 1048576, named("B9"), false, false));
        list.addSoftwareUpdateModel(entry("ten", "1", 10 * 1048576, named("C10")));
        list.addSoftwareUpdateModel(entry("nineA", "2", 9 * 1048576, named("A9")));
        list.sortUsingDescriptorKey(c.key, c.ascending);
        std::vector<std::string> shown;
        for (auto& e : list.allModels())
            shown.push_back(e->displayName());
        std::vector<std::string> expected = c.expected;
        if (std::string(c.key) == "size" || std::string(c.key) == "unknown")
            EXPECT_EQ(names(list.allModels()), expected);
        else
            EXPECT_EQ(shown, expected);
    }

    ZULSoftwareUpdateModels list;
    list.addSoftwareUpdateModel(entry("b", "1", 0));
    list.addSoftwareUpdateModel(entry("a", "1", 0));
    list.sortUsingDescriptors({ "ignored" });
    EXPECT_EQ(names(list.allModels()), (std::vector<std::string> { "a", "b" }));
}

} // namespace
