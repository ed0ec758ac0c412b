#include "BooklampTestSupport.h"

#include <gtest/gtest.h>

#include <platform/core/URL.h>

#include <algorithm>
#include <unistd.h>

namespace booklamp_test {
namespace {

const std::string support(BooklampSettings::defaultSupportRedirectBase);
const std::string cp(BooklampSettings::defaultCPManualBase);

TEST(UUtilityClass, AddressBuilders)
{
    BooklampSandbox sandbox;
    const struct {
        std::string built;
        std::string expected;
    } cases[] = {
        {UUtilityClass::createWebManualURL("Model 100 Series/2", "USEG", "EN", "Manual One.PDF"),
            support + "/man_pubs/redirect2.php?model=model_100_series__2&type=useg&lang=en&filename=manual_one.pdf"},
        {UUtilityClass::createCPManualURL("Model 100 Series/2", "online", "FR", "a.pdf"),
            cp + "/man_cp_pubs/model_100_series__2/online/fr/a.pdf"},
        {UUtilityClass::createWayfinderURL("Norvo M 100", "EN"),
            support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&MKN=Norvo%20M%20100&PINF=support"},
        {UUtilityClass::createWayfinderURLWithDeviceID("M 100 Series", "EN"),
            support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&DeviceID=M%20100%20Series&PINF=support"},
        {UUtilityClass::createHTMLManualURL("M 100/2", "Zh CN"),
            support + "/man_pubs/redirect5.php?model=m_100__2&type=useg&lang=zh%20cn&filename=index.htm&EXE=QUBVORT"},
        {UUtilityClass::createHTMLManualWithSearchURL("M100", "EN"),
            support + "/man_pubs/redirect5.php?model=m100&type=useg&lang=en&filename=result.htm&EXE=QUBVORT&W="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// A space would make the opener refuse the address, and an "&" would start a parameter of its own.
TEST(UUtilityClass, ValuesAreEncodedEachInItsOwnParameter)
{
    BooklampSandbox sandbox;
    const struct {
        std::string built;
        std::string name;
        std::string value;
    } cases[] = {
        {UUtilityClass::createWayfinderURL("Norvo M 100", "Zh CN"), "MKN", "Norvo M 100"},
        {UUtilityClass::createWayfinderURL("A&PINF=x", "EN"), "MKN", "A&PINF=x"},
        {UUtilityClass::createWayfinderURL("M", "Zh CN"), "LG2", "Zh CN"},
        {UUtilityClass::createWayfinderURLWithDeviceID("M 100#2", "EN"), "DeviceID", "M 100#2"},
        {UUtilityClass::createWebManualURL("M", "useg", "en", "a&b.pdf"), "filename", "a&b.pdf"},
        {UUtilityClass::createHTMLManualURL("M", "Zh CN"), "lang", "zh cn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        auto url = platform::URL::parse(c.built);
        ASSERT_TRUE(url);
        auto items = url->queryItems();
        int found = 0;
        for (const auto& item : items)
            if (item.name == c.name) {
                ++found;
                EXPECT_EQ(item.value, c.value);
            }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& item) { return item.name == "PINF"; }),
            c.name == "MKN" || c.name == "LG2" || c.name == "DeviceID" ? 1 : 0);
    }
    auto cpURL = platform::URL::parse(UUtilityClass::createCPManualURL("M", "online", "Zh CN", "a b.pdf"));
    ASSERT_TRUE(cpURL);
    EXPECT_EQ(cpURL->path(), "/man_cp_pubs/m/online/zh_cn/a_b.pdf");
}

TEST(UUtilityClass, HostsAreSettings)
{
    BooklampSandbox sandbox;
    auto& defaults = BooklampSettings::shared()->userDefaults();
    defaults.set(BooklampSettings::supportRedirectBaseKey, "http://127.0.0.1:8080");
    defaults.set(BooklampSettings::cpManualBaseKey, "http://127.0.0.1:8081");
    EXPECT_EQ(UUtilityClass::createWayfinderURL("M", "EN"),
        "http://127.0.0.1:8080/man_pubs/redirect3.php?LG2=EN&OSC=MI&MKN=M&PINF=support");
    EXPECT_EQ(UUtilityClass::createCPManualURL("M", "t", "l", "f"), "http://127.0.0.1:8081/man_cp_pubs/m/t/l/f");
}

TEST(UUtilityClass, LaunchPathFromInfoFile)
{
    BooklampSandbox sandbox;
    std::string root = sandbox.manualRoot().string();
    auto info = [&](const std::string& folder, const ManualInfo& manual) {
        return sandbox.write(folder + "/MANUINFO.XML", BooklampSandbox::infoXML(manual)).string();
    };
    std::string cpInfo = info("M__1/cp_online/FR", {"M 1", "M/1", "online", "FR", "a.pdf", "", "", ""});
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(cpInfo), cp + "/man_cp_pubs/m_1/online/fr/a.pdf");
    sandbox.write("M__1/cp_online/FR/a.pdf");
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(cpInfo), root + "/M__1/cp_online/FR/a.pdf");

    std::string webInfo = info("M__1/useg/EN", {"M 1", "M/1", "useg", "EN", "u.pdf", "", "", ""});
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(webInfo),
        support + "/man_pubs/redirect2.php?model=m_1&type=useg&lang=en&filename=u.pdf");

    const struct {
        std::string option;
        std::string expected;
    } navigator[] = {
        {"1", support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&DeviceID=M%201&PINF=support"},
        {"0", support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&MKN=Market&PINF=support"},
        {"", support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&MKN=Market&PINF=support"},
        {"1abc", support + "/man_pubs/redirect3.php?LG2=EN&OSC=MI&DeviceID=M%201&PINF=support"},
    };
    for (const auto& c : navigator) {
        SCOPED_TRACE(c.option);
        std::string file = info("M__1/navg/EN", {"M 1", "M/1", "navg", "EN", "x", "Market", c.option, ""});
        EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(file), c.expected);
    }

    std::string html = info("M__1/useghtml/EN", {"M 1", "M/1", "useghtml", "EN", "index.htm", "", "", ""});
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(html),
        support + "/man_pubs/redirect5.php?model=m_1&type=useg&lang=en&filename=index.htm&EXE=QUBVORT");

    // The last of repeated elements counts.
    std::string repeated = sandbox.write("R/opeg/EN/MANUINFO.XML",
        "<I><DeviceID>old</DeviceID><DriverName>R</DriverName><ManualType>opeg</ManualType><Language>EN</Language>"
        "<FileName>x.pdf</FileName><DeviceID>New</DeviceID></I>").string();
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(repeated),
        support + "/man_pubs/redirect2.php?model=new&type=opeg&lang=en&filename=x.pdf");
}

TEST(UUtilityClass, InfoFileCannotLeadOutOfTheManualFolder)
{
    BooklampSandbox sandbox;
    std::filesystem::create_directories(sandbox.root() / "secret");
    std::ofstream(sandbox.root() / "secret/manual.pdf") << "x";
    std::string file = sandbox.write("E/opeg/EN/MANUINFO.XML",
        BooklampSandbox::infoXML({"E", "../../../secret", "x", "EN", "manual.pdf", "", "", ""})).string();
    sandbox.write("E/opeg/EN/x/EN/manual.pdf");
    // Outside: the web copy stands in, the foreign file is not used.
    EXPECT_EQ(UUtilityClass::generateManualLaunchPathFromXML(file),
        support + "/man_pubs/redirect2.php?model=e&type=x&lang=en&filename=manual.pdf");

    std::string root = sandbox.manualRoot().string();
    std::filesystem::create_symlink(sandbox.root() / "secret", sandbox.manualRoot() / "Link");
    const struct {
        std::string launchPath;
        std::optional<std::string> url;
    } cases[] = {
        {root + "/E/opeg/EN/x/EN/manual.pdf", platform::URL::fileURL(root + "/E/opeg/EN/x/EN/manual.pdf").toString()},
        {root + "/E/../../secret/manual.pdf", std::nullopt},
        {root + "/Link/manual.pdf", std::nullopt},
        {root, std::nullopt},
        {(sandbox.root() / "secret/manual.pdf").string(), std::nullopt},
        {"https://support.example/a?b=c", "https://support.example/a?b=c"},
        {"HTTP://support.example/a", "http://support.example/a"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://host/x", std::nullopt},
        {"relative/manual.pdf", std::nullopt},
        {"https://host/with space", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launchPath);
        auto url = UUtilityClass::openableURLForLaunchPath(c.launchPath);
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, c.url);
    }
}

TEST(UUtilityClass, ManualExistenceByType)
{
    BooklampSandbox sandbox;
    std::string model = (sandbox.manualRoot() / "A").string();
    sandbox.write("A/admg/EN/index.htm");
    sandbox.write("A/navg/EN/MANUINFO.XML", BooklampSandbox::infoXML({"A", "A", "navg", "EN", "x", "Mk", "", ""}));
    sandbox.write("A/netg/EN/MANUINFO.XML", BooklampSandbox::infoXML({"A", "A", "netg", "EN", "", "", "", ""}));
    EXPECT_TRUE(UUtilityClass::isExistManualFileByManualType(model, "admg", "EN"));
    EXPECT_TRUE(UUtilityClass::isExistManualFileByManualType(model, "navg", "EN"));
    EXPECT_FALSE(UUtilityClass::isExistManualFileByManualType(model, "netg", "EN"));
    EXPECT_FALSE(UUtilityClass::isExistManualFileByManualType(model, "admg", "FR"));
    EXPECT_TRUE(UUtilityClass::isExistManualFileByPath(model, "EN"));
    EXPECT_FALSE(UUtilityClass::isExistManualFileByPath(model, "FR"));
}

TEST(UUtilityClass, SearchWordEscaping)
{
    const struct {
        std::string word;
        std::string escaped;
    } cases[] = {
        {"ink cartridge", "ink+cartridge"},
        {"a&b", "a%26b"},
        {"Az09-_.~", "Az09-_.~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"\xc3\xa9", "%C3%A9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UUtilityClass::escapeSearchWord(c.word), c.escaped);
}

TEST(UUtilityClass, NoManualAlertText)
{
    BooklampSandbox sandbox;
    UUtilityClass::showNoManualAlert();
    sandbox.writeLocalize({{"STR14", {{"EN", ""}}}});
    sandbox.restart();
    UUtilityClass::showNoManualAlert();
    EXPECT_EQ(sandbox.alerts(), (std::vector<std::string> {"STR14-en", "No manual available."}));
}

TEST(UUtilityClass, OperatingSystemVersion)
{
    BooklampSandbox sandbox;
    const struct {
        std::string product;
        std::string padded;
        int major, minor, bugFix;
    } cases[] = {
        {"11.2", "11.2.0", 11, 2, 0},
        {"10.6", "10.6.0", 10, 6, 0},
        {"12", "12.0.0", 12, 0, 0},
        {"10.4.11", "10.4.11", 10, 4, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        sandbox.writeSystemVersion(c.product);
        EXPECT_EQ(UUtilityClass::osVersionForString(), c.padded);
        EXPECT_EQ(UUtilityClass::osMajorVersion(), c.major);
        EXPECT_EQ(UUtilityClass::osMinorVersion(), c.minor);
        EXPECT_EQ(UUtilityClass::osBugFixVersion(), c.bugFix);
    }
}

TEST(UUtilityClass, BestFontSizeShrinksByWholePoints)
{
    BooklampSandbox sandbox; // measures size x characters
    EXPECT_EQ(UUtilityClass::getBestFontSize("abcd", 35, 497), 35);
    EXPECT_EQ(UUtilityClass::getBestFontSize("abcdefghij", 22, 155), 15);
    EXPECT_EQ(UUtilityClass::getBestFontSize("abc", 2, -1), -1);
}

TEST(UUtilityClass, SmallHelpers)
{
    auto mirror = UUtilityClass::getMirrorAffineTransForm(100);
    EXPECT_EQ(mirror.apply({30, 7}).x, 70);
    EXPECT_EQ(mirror.apply({30, 7}).y, 7);
    EXPECT_EQ(UUtilityClass::getReverseArray({"A", "C", "B__1"}), (std::vector<std::string> {"C", "B__1", "A"}));
    EXPECT_EQ(UUtilityClass::getReverseMutableArray({"M10", "M9"}), (std::vector<std::string> {"M9", "M10"}));
    EXPECT_EQ(UUtilityClass::concatenateStrings({"a", "", "bc"}), "abc");
}

} // namespace
} // namespace booklamp_test
