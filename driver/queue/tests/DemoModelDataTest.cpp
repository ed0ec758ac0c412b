// The demo model's driver data agrees with its PPD and its panes: every option of the PPD with the PPD's
// default, choices and texts; every option the dialog hands to the job with a default among its allowed
// choices and a caption for each; links that lead to allowed choices; the PPD's papers with their printable areas; a layout for each
// pane.
#include <platform/core/PropertyList.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::Value;

const fs::path kQueue = fs::path(SUITE_SOURCE_DIR) / "driver/queue";

struct PpdOption {
    std::string text;
    std::string defaultChoice;
    std::vector<std::pair<std::string, std::string>> choices; // name, text
};

// The UI options of a PPD, read from its lines: "*OpenUI *Key/Text:", "*DefaultKey: choice" and
// "*Key choice/Text: ...".
std::map<std::string, PpdOption> uiOptions(const fs::path& ppd)
{
    std::map<std::string, PpdOption> options;
    std::ifstream in(ppd);
    const std::regex open(R"(^\*OpenUI \*([^/:]+)(?:/([^:]*))?:)");
    const std::regex choice(R"(^\*([^ :/]+) ([^/:]+)(?:/([^:]*))?:)");
    const std::regex defaults(R"(^\*Default([^:]+): (.+)$)");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::smatch match;
    for (const auto& line : lines)
        if (std::regex_search(line, match, open))
            options[match[1]].text = match[2].matched ? match[2].str() : match[1].str();
    for (const auto& line : lines) {
        if (std::regex_search(line, match, defaults) && options.count(match[1]))
            options[match[1]].defaultChoice = match[2];
        else if (std::regex_search(line, match, choice) && options.count(match[1]))
            options[match[1]].choices.push_back({ match[2], match[3].matched ? match[3].str() : match[2].str() });
    }
    return options;
}

std::vector<std::string> texts(const Value& array)
{
    std::vector<std::string> out;
    if (array.isArray())
        for (const auto& entry : array.asArray())
            out.push_back(entry.toString());
    return out;
}

class DemoModelData : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto read = platform::PropertyList::readFile(kQueue / "data/machine/DriverData.plist");
        ASSERT_TRUE(read.hasValue()) << read.error().describe();
        m_data = read.value();
        ASSERT_TRUE(m_data.isDictionary());
    }
    Value section(const char* name) const { return m_data.get(name); }
    std::string caption(const std::string& key, const std::string& choice) const
    {
        auto entry = section("Captions").get(key).get(choice);
        return entry.isArray() && entry.size() == 2 ? entry.at(0).toString() : "<none>";
    }

    Value m_data;
};

TEST_F(DemoModelData, HoldsEveryOptionOfThePpdAsThePpdHasIt)
{
    const auto options = uiOptions(kQueue / "ppd/NV-Demo-300.ppd");
    ASSERT_GE(options.size(), 4u);
    for (const auto& [key, option] : options) {
        if (key == "PageRegion")
            continue; // the same choices as PageSize, never shown on its own
        SCOPED_TRACE(key);
        EXPECT_EQ(section("Defaults").get(key).toString(), option.defaultChoice);
        std::vector<std::string> choices;
        for (const auto& [name, text] : option.choices) {
            choices.push_back(name);
            EXPECT_EQ(caption(key, name), text) << name;
        }
        EXPECT_EQ(texts(section("Ranges").get(key)), choices);
        EXPECT_EQ(caption(key, ""), option.text);
    }
}

TEST_F(DemoModelData, GivesEachOptionOfTheJobADefaultAmongItsChoicesAndCaptions)
{
    const auto all = texts(section("Options").get("0"));
    ASSERT_FALSE(all.empty());
    for (const auto& key : all) {
        SCOPED_TRACE(key);
        const auto range = texts(section("Ranges").get(key));
        ASSERT_FALSE(range.empty());
        EXPECT_NE(std::find(range.begin(), range.end(), section("Defaults").get(key).toString()), range.end());
        EXPECT_NE(caption(key, ""), "<none>");
        for (const auto& choice : range)
            EXPECT_NE(caption(key, choice), "<none>") << choice;
    }
    for (const auto& [key, byChoice] : section("Links").asDictionary()) {
        const auto range = texts(section("Ranges").get(key));
        for (const auto& [choice, others] : byChoice.asDictionary()) {
            SCOPED_TRACE(key + "=" + choice);
            EXPECT_NE(std::find(range.begin(), range.end(), choice), range.end());
            for (const auto& [other, otherChoice] : others.asDictionary()) {
                const auto allowed = texts(section("Ranges").get(other));
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), otherChoice.toString()), allowed.end()) << other;
            }
        }
    }
}

TEST_F(DemoModelData, KnowsThePpdsPapersAndHasALayoutForEachPane)
{
    // "*PaperDimension NAME/TEXT: "WIDTH HEIGHT"" is the paper, top left at 0 0; "*ImageableArea NAME/TEXT:
    // "LEFT BOTTOM RIGHT TOP"" (from the paper's bottom left) its page, which the data holds from the top.
    std::ifstream ppd(kQueue / "ppd/NV-Demo-300.ppd");
    const std::regex dimension(R"re(^\*PaperDimension ([^/:]+)[^:]*: "([0-9.]+) ([0-9.]+)")re");
    const std::regex area(R"re(^\*ImageableArea ([^/:]+)[^:]*: "([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)")re");
    std::map<std::string, std::vector<double>> areas;
    std::vector<std::string> lines;
    std::smatch match;
    for (std::string line; std::getline(ppd, line);) {
        lines.push_back(line);
        if (std::regex_search(line, match, area))
            areas[match[1]] = { std::stod(match[2]), std::stod(match[3]), std::stod(match[4]), std::stod(match[5]) };
    }
    std::vector<std::string> papers;
    for (const std::string& line : lines) {
        if (!std::regex_search(line, match, dimension))
            continue;
        papers.push_back(match[1]);
        SCOPED_TRACE(match[1].str());
        const double width = std::stod(match[2]), height = std::stod(match[3]);
        ASSERT_EQ(areas.count(match[1]), 1u);
        const auto& a = areas[match[1]];
        const std::map<std::string, std::vector<double>> expected = {
            { "Paper", { 0.0, 0.0, height, width } }, { "Page", { height - a[3], a[0], height - a[1], a[2] } } };
        for (const auto& [rectangle, sides] : expected) {
            const auto got = section("PaperSizes").get(match[1].str()).get(rectangle);
            ASSERT_EQ(got.size(), 4u) << rectangle;
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(got.at(i).toReal(), sides[i], 1e-9) << rectangle << " " << i;
        }
    }
    // Each paper with the printer's margins, and borderless as its own size.
    EXPECT_EQ(papers, (std::vector<std::string>{ "4x6", "4x6.Fullbleed", "A6", "A6.Fullbleed" }));
    for (const char* bordered : { "4x6", "A6" })
        EXPECT_GT(areas[bordered][0], 0.0) << bordered;
    const auto panes = section("MachineAttributes").get("NVIJPaneInfo");
    ASSERT_TRUE(panes.isArray());
    ASSERT_GE(panes.size(), 1u);
    for (const auto& pane : panes.asArray()) {
        const fs::path nib = pane.get("NibName").toString();
        SCOPED_TRACE(nib);
        EXPECT_FALSE(pane.get("Title").toString().empty());
        EXPECT_TRUE(fs::is_regular_file(kQueue / "data/machine/UIPluginResources" / nib.stem().concat(".layout")));
    }
    // The driver folder and machine bundle the PPD names.
    EXPECT_EQ(section("MachineAttributes").get("NVIJDriverBasePath").toString(), "/Library/Printers/NORVO/Dropline2");
    EXPECT_EQ(section("MachineAttributes").get("NVIJMachineBundleName").toString(), "NVDemo300.bundle");
}

} // namespace
