// The update answer parser and the per-category lists.
#include <updraft/QBCenBundleSoftware.h>
#include <updraft/QBCenPrinterDriver.h>
#include <updraft/QBCenProductSoftwareInfo.h>
#include <updraft/QBCenPSDriver.h>
#include <updraft/QBCenUpdateModels.h>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> namesOf(const QBCenUpdateModels& list)
{
    return list.names();
}

} // namespace

TEST(QBCenUpdateModels, WorkedExampleGivesRecordsBottomUpSkippingOtherSystems)
{
    const std::string answer = "Result\n\n[A;MacX10]\nDriverVersion=1.0\nDriverLocation=https://h/dl/a b.dmg\n"
                               "DriverSize=100\n\n[B;Win]\nDriverVersion=2.0\n\n[C;MacX10]\nDriverVersion=3.0";
    QBCenUpdateModels list(answer, std::nullopt);
    ASSERT_EQ(namesOf(list), (std::vector<std::string> { "C", "A" }));
    auto c = list.moodelAtIndex(0);
    auto a = list.moodelAtIndex(1);
    EXPECT_EQ(c->version(), "3.0");
    EXPECT_EQ(c->size(), 0u);
    EXPECT_FALSE(c->downloadURL());
    EXPECT_EQ(a->version(), "1.0");
    EXPECT_EQ(a->size(), 100u);
    ASSERT_TRUE(a->downloadURL());
    EXPECT_EQ(a->downloadURL()->toString(), "https://h/dl/a%20b.dmg");
    EXPECT_EQ(list.modelForName("B"), nullptr);
    EXPECT_EQ(list.moodelAtIndex(2), nullptr);
}

TEST(QBCenUpdateModels, HeaderOnTheFirstLineIsDropped)
{
    QBCenUpdateModels list(std::string("[A;MacX10]\nDriverVersion=1.0\n\n[B;MacX10]\nDriverVersion=2"), std::nullopt);
    EXPECT_EQ(namesOf(list), (std::vector<std::string> { "B" }));
    QBCenUpdateModels shifted(std::string("x\n[A;MacX10]\nDriverVersion=1.0\n\n[B;MacX10]\nDriverVersion=2"), std::nullopt);
    EXPECT_EQ(namesOf(shifted), (std::vector<std::string> { "B", "A" }));
}

TEST(QBCenUpdateModels, LineBreaksOfEveryKindSeparateLines)
{
    // CR LF is one break, so a record written with CR LF keeps its fields.
    const char* breaks[] = { "\n", "\r\n", "\r", "\v", "\f", "\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9" };
    for (const char* b : breaks) {
        SCOPED_TRACE(testing::PrintToString(std::string(b)));
        std::string nl(b);
        QBCenUpdateModels first("[A;MacX10]" + nl + "DriverVersion=1.0", std::nullopt);
        EXPECT_EQ(first.count(), 0u);
        QBCenUpdateModels closed("Result" + nl + "[A;MacX10]" + nl + "DriverVersion=1.0" + nl + "DriverSize=7" + nl, std::nullopt);
        ASSERT_EQ(closed.count(), 1u);
        EXPECT_EQ(closed.moodelAtIndex(0)->version(), "1.0");
        EXPECT_EQ(closed.moodelAtIndex(0)->size(), 7u);
    }
}

TEST(QBCenUpdateModels, MessageLineKeepsRecordsBelowAndReportsTheError)
{
    const std::string answer = "Result\n\n[A;MacX10]\nDriverVersion=1\n\nMessage=maintenance\n\n[B;MacX10]\nDriverVersion=2\n";
    std::optional<platform::Error> error;
    auto records = QBCenUpdateModels::parseDriverUpdateInfo(answer, std::nullopt, {}, &error);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->name(), "B");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "com.norvo.error.qburlconnection");
    EXPECT_EQ(error->code(), -1);
    EXPECT_EQ(error->message(), "maintenance");
    EXPECT_EQ(QBCenUpdateModels(answer, std::nullopt).count(), 1u);
}

TEST(QBCenUpdateModels, HostileLines)
{
    struct Case {
        const char* name;
        std::string answer;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { "no closing bracket is still a header", "x\n\n[A;MacX10\nDriverVersion=1\n", { "A" } },
        { "semicolon before bracket is no header", "x\n\n;[A;MacX10]\n", {} },
        { "short lines holding a key", "x\n\n[A;MacX10]\nDriverSize=\nDriverVersion=\nScannerDriver=\nDriverLocation=\n", { "A" } },
        { "empty name", "x\n\n[;MacX10]\n", { "" } },
        { "empty answer", "", {} },
        { "huge size saturates", "x\n\n[A;MacX10]\nDriverSize=99999999999999999999999\n", { "A" } },
        { "NUL bytes", std::string("x\n\n[A\0;MacX10]\n", 15), { std::string("A\0", 2) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(QBCenUpdateModels(c.answer, std::nullopt)), c.names);
    }
    QBCenUpdateModels huge(std::string("x\n\n[A;MacX10]\nDriverSize=99999999999999999999999\n"), std::nullopt);
    EXPECT_EQ(huge.moodelAtIndex(0)->size(), UINT64_MAX);
    QBCenUpdateModels negative(std::string("x\n\n[A;MacX10]\nDriverSize=-5\n"), std::nullopt);
    EXPECT_EQ(negative.moodelAtIndex(0)->size(), 0u);
    QBCenUpdateModels percent(std::string("x\n\n[A;MacX10]\nDriverLocation=http://h/100%/x%41\n"), std::nullopt);
    ASSERT_TRUE(percent.moodelAtIndex(0)->downloadURL());
    EXPECT_EQ(percent.moodelAtIndex(0)->downloadURL()->toString(), "http://h/100%25/x%41");
}

TEST(QBCenUpdateModels, FiveMegabytesOfRecordsParseWithDuplicateRules)
{
    // Quadratic duplicate checks would not finish here; the rules remember the keys they took.
    std::string answer = "Result\n";
    int records = 0;
    while (answer.size() < (5u << 20)) {
        answer += "\n[Model " + std::to_string(records) + ";MacX10]\nDriverVersion=1.0\nScannerDriver=S" + std::to_string(records) + "\n";
        ++records;
    }
    QBCenPrinterDriver drivers(answer);
    EXPECT_EQ(drivers.count(), static_cast<std::size_t>(records));
    QBCenPSDriver ps(answer);
    EXPECT_EQ(ps.count(), static_cast<std::size_t>(records));
    std::string flood(5u << 20, '\n');
    EXPECT_EQ(QBCenUpdateModels(flood, std::nullopt).count(), 0u);
}

TEST(QBCenUpdateModels, DuplicateRulesKeepTheLowestRecord)
{
    const std::string answer = "x\n\n[XP 100;MacX10]\nDriverVersion=1\nScannerDriver=S\n\n[xp  100;MacX10]\nDriverVersion=2\nScannerDriver=S\n";
    QBCenPrinterDriver byDeviceID(answer);
    ASSERT_EQ(byDeviceID.count(), 1u);
    EXPECT_EQ(byDeviceID.moodelAtIndex(0)->version(), "2");
    QBCenPSDriver exact(answer);
    EXPECT_EQ(exact.count(), 2u);
    QBCenProductSoftwareInfo bySoftware(answer);
    ASSERT_EQ(bySoftware.count(), 1u);
    EXPECT_EQ(bySoftware.targetSoftwareNames(), (std::vector<std::string> { "S" }));
}

TEST(QBCenUpdateModels, NameFilterUsesTheDeviceIDComparison)
{
    const std::string answer = "x\n\n[XP-100;MacX10]\n\n[XP-200;MacX10]\n\n[xp-300 ;MacX10]\n";
    QBCenPrinterDriver list(answer, std::vector<std::string> { "XP-300", "XP-100" });
    EXPECT_EQ(namesOf(list), (std::vector<std::string> { "xp-300 ", "XP-100" }));
    QBCenPrinterDriver none(answer, std::vector<std::string> {});
    EXPECT_EQ(none.count(), 0u);
}

TEST(QBCenUpdateModels, LookupsAndDescription)
{
    QBCenBundleSoftware list(std::string("x\n\n[ToolInfo;MacX10]\nDriverLocation=file:///nowhere.plist\n\n[Tool;MacX10]\nScannerDriver=E\n"));
    EXPECT_EQ(list.modelInfoForName("Tool")->name(), "ToolInfo");
    EXPECT_EQ(list.updateModelsContainsName("Tool").size(), 2u);
    EXPECT_EQ(list.scanerDrivers(), (std::vector<std::string> { "E" }));
    EXPECT_EQ(QBCenUpdateModels().description(), "no models");
    EXPECT_EQ(list.modelForName("Tool")->description(),
        "name = Tool\nversion = (null)\ndownloadURL = (null)\nsize = 0\nscanner = E\n");
    std::vector<std::size_t> visited;
    list.enumerateUpdateModelsUsingBlock([&](const auto&, std::size_t index, bool& stop) {
        visited.push_back(index);
        stop = true;
    });
    EXPECT_EQ(visited, (std::vector<std::size_t> { 0 }));
    // A description that cannot be loaded reads every key as absent.
    auto info = list.softwareInfoForName("Tool");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->dictionary().isNull());
    EXPECT_EQ(list.softwareInfoForName("Other"), nullptr);
}
