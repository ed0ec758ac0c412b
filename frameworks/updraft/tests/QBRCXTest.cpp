// RCX files, the firmware comparison and the manual version file.
#include "UpdraftTestSupport.h"

#include <updraft/QBCenUsersManual.h>
#include <updraft/QBRCXDataModel.h>
#include <updraft/QBRCXParser.h>
#include <updraft/QBVERINFOAccess.h>

#include <platform/core/File.h>

#include <gtest/gtest.h>

namespace {

std::string rcx(const std::string& body)
{
    return "# comment\r\nRCX\r\nDRAMU NORVO Linkmere Form\r\n" + body;
}

std::string printerRCX(const std::string& type, const std::string& packageVersion, const std::string& extra = "")
{
    return rcx("[A]\r\n1=\"2\"\r\n2=\"" + type + "\"\r\n" + extra + "[D]\r\n3=\"" + packageVersion + "\"\r\n7=\"$(0,2),$(2,2)\"\r\n");
}

} // namespace

TEST(QBRCXParser, SectionsKeysAndValues)
{
    auto information = QBRCXParser::parseData(rcx("ignored=\"before\"\r\n[a]\r\n 3 = \"x\"\r\nq=\"a=b\"\r\nnoquote=x\r\n=\"v\"\r\n"
                                                  "[b] 4=\"not a key\"\r\n[a]\r\n5=\"later\"\r\n\x0c[z]\r\n1=\"after form feed\"\r\n"));
    ASSERT_TRUE(information);
    EXPECT_EQ(information->size(), 2u);
    EXPECT_EQ(information->at("A"), (QBRCXParser::Section { { "5", "later" } }));
    EXPECT_TRUE(information->at("B").empty());

    auto keys = QBRCXParser::parseData(rcx("[a]\r\n 3 = \"x\"\r\nq=\"a=b\"\r\n"));
    EXPECT_EQ(keys->at("A"), (QBRCXParser::Section { { "3", "x" } }));
}

TEST(QBRCXParser, FilesWithoutInformation)
{
    const std::pair<const char*, std::string> cases[] = {
        { "second title line differs", "RCX\r\nDRAMU NORVO Linkmere Forn\r\n[A]\r\n1=\"2\"\r\n" },
        { "no title", "[A]\r\n1=\"2\"\r\n" },
        { "no section", rcx("1=\"2\"\r\n") },
        { "byte above 127", rcx("[A]\r\n1=\"\xe9\"\r\n") },
        { "empty", "" },
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QBRCXParser::parseData(text));
        EXPECT_EQ(QBRCXDataModel::initWithRCXData(text), nullptr);
    }
}

TEST(QBRCXDataModel, HeaderVersionAndFileTypeChooseTheKind)
{
    struct Case {
        const char* header;
        const char* type;
        int kind;
    };
    const Case cases[] = { { "2", "8", 0 }, { "3", "11", 1 }, { "2", "13", 2 }, { "2", "16", 3 }, { "2", "15", 4 },
        { "2", "9", 5 }, { "4", "8", 5 }, { "", "8", 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + "/" + c.type);
        auto model = QBRCXDataModel::initWithRCXData(rcx(std::string("[A]\r\n1=\"") + c.header + "\"\r\n2=\"" + c.type + "\"\r\n"));
        if (c.kind == 5) {
            EXPECT_EQ(model, nullptr) << "no information, no model";
            continue;
        }
        ASSERT_TRUE(model);
        EXPECT_EQ(model->versionCheckKind(), c.kind);
        EXPECT_FALSE(model->information().empty());
        auto restored = QBRCXDataModel::initWithDictionary(model->dictionaryRepresentation());
        EXPECT_EQ(restored->versionCheckKind(), c.kind);
        EXPECT_EQ(restored->information(), model->information());
    }
}

TEST(QBRCXDataModel, EmptySectionSurvivesTheDictionaryRepresentation)
{
    auto model = QBRCXDataModel::initWithRCXData(rcx("[A]\r\n1=\"2\"\r\n2=\"13\"\r\n[Z_EMPTY]\r\n"));
    ASSERT_TRUE(model);
    auto restored = QBRCXDataModel::initWithDictionary(model->dictionaryRepresentation());
    EXPECT_EQ(restored->information(), model->information());
    EXPECT_EQ(restored->information().count("Z_EMPTY"), 1u);
}

TEST(QBRCXDataModel, Formats)
{
    struct Case {
        const char* format;
        const char* version;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        { "$(0,5),$(10,1)+$(11,1)+$(8,2)", "ABCDEFGHIJKLMNOPQ", { "ABCDE", "KLIJ" } },
        { "$(4,1)+$(5,1)+$(2,2)", "ABCDEFGHIJK", { "EFCD" } },
        { "$(3)", "ABCDE", { "DE" } },
        { "$(9,2)", "ABC", { "" } },
        { "$(1,99)", "ABC", { "BC" } },
        { "$()", "ABC", {} },
        { "$(1,2,3)", "ABC", {} },
        { "$1,2", "ABC", {} },
        { "$(x)", "ABC", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(QBRCXDataModel::applyFormat(c.format, c.version), c.values);
    }
}

TEST(QBRCXDataModel, Patterns)
{
    EXPECT_TRUE(QBRCXDataModel::patternMatches("A.B", "xA.By"));
    EXPECT_FALSE(QBRCXDataModel::patternMatches("A.B", "AxB"));
    EXPECT_TRUE(QBRCXDataModel::patternMatches("A?B", "AxB"));
    EXPECT_TRUE(QBRCXDataModel::patternMatches("Q,A*B", "A--B"));
    EXPECT_FALSE(QBRCXDataModel::patternMatches("A*B", "A B"));
    // A pattern that does not compile matches nothing.
    EXPECT_FALSE(QBRCXDataModel::patternMatches("(", "("));
    EXPECT_FALSE(QBRCXDataModel::patternMatches("[", "anything"));
}

TEST(QBRCXDataModel, PrinterComparisonFirstDifferenceDecides)
{
    struct Case {
        const char* name;
        const char* package;
        const char* device;
        int expected;
    };
    const Case cases[] = {
        { "package newer in the first item", "AC00", "AB99", 1 },
        { "package older in the first item, newer in the second", "AB01", "AC00", -1 },
        { "same", "AB01", "AB01", 0 },
        { "package newer in the second item", "AB02", "AB01", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = QBRCXDataModel::initWithRCXData(printerRCX("11", c.package));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->compareVersion(c.device), c.expected);
        // The device against a target: the opposite direction.
        EXPECT_EQ(model->compareVersion(c.device, c.package), -c.expected);
    }
    auto model = QBRCXDataModel::initWithRCXData(printerRCX("11", "AB01"));
    EXPECT_EQ(model->compareVersion(""), 0);
    EXPECT_EQ(model->compareVersion("AB"), 1); // ("AB", "") against ("AB", "01")
}

TEST(QBRCXDataModel, KindZeroFormatFromTheVersionLength)
{
    auto model = QBRCXDataModel::initWithRCXData(printerRCX("8", "XP100ZZZ21ABZZZZZ"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->compareVersion("XP100ZZZ20ABZZZZZ"), 1);
    EXPECT_EQ(model->compareVersion("XP100ZZZ21ABZZZZZ"), 0);
    EXPECT_EQ(model->compareVersion("XP100ZZZ"), 0);
    auto fy10 = QBRCXDataModel::initWithRCXData(printerRCX("8", "ABCDEF0000.FY10"));
    EXPECT_EQ(fy10->compareVersion("ABCDEE0000.FY10ZZ"), 1); // the first 6 characters only
    EXPECT_EQ(fy10->compareVersion("ABCDEF9999.FY10ZZ"), 0);
    EXPECT_EQ(fy10->compareVersion("ABCDEFGHIJK"), 0); // 11 characters have no format here
}

TEST(QBRCXDataModel, MachineAndUpdatePatternsGateTheComparison)
{
    struct Case {
        const char* name;
        std::string extra;
        const char* device;
        int expected;
    };
    const Case cases[] = {
        { "end pattern matches the last 11", "12=\"*XY\"\r\n", "AA00XY123456", 1 },
        { "end pattern elsewhere fails", "12=\"*QQ\"\r\n", "AA00XY123456", 0 },
        { "whole pattern", "16=\"AA00\"\r\n", "AA00", 1 },
        { "update possible", "14=\"AA\"\r\n", "AA00", 1 },
        { "update possible, no match", "14=\"ZZ\"\r\n", "AA00", 0 },
        { "update possible, broken pattern", "14=\"(\"\r\n", "AA00", 0 },
        { "update impossible matches", "15=\"A?0\"\r\n", "AA00", 0 },
        { "update impossible, broken pattern", "15=\"(\"\r\n", "AA00", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = QBRCXDataModel::initWithRCXData(printerRCX("11", "AB01", c.extra));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->compareVersion(c.device), c.expected);
    }
}

TEST(QBRCXDataModel, ScannerComparisonByParts)
{
    auto model = QBRCXDataModel::initWithRCXData(rcx("[A]\r\n1=\"2\"\r\n2=\"13\"\r\n[Z_MAIN]\r\n1=\"MAIN\"\r\n3=\"0120\"\r\n10=\"$(0,4)\"\r\n"
                                                     "[Z_SUB]\r\n1=\"SUB\"\r\n3=\"0300\"\r\n10=\"$(0,4)\"\r\n"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->compareVersion("MAIN0110SUB 0300"), 1);
    EXPECT_EQ(model->compareVersion("MAIN0120SUB 0300"), 0);
    EXPECT_EQ(model->compareVersion("MAIN0130SUB 0300"), -1);
    EXPECT_EQ(model->compareVersion("MAIN0130SUB 0200"), 1);
    EXPECT_EQ(model->compareVersion("MAIN0110SUB"), 0); // 12 characters: no parts
    EXPECT_EQ(model->compareVersion("MAIN0110SUB 0300", "0120"), -1);

    auto other = QBRCXDataModel::initWithRCXData(rcx("[A]\r\n1=\"2\"\r\n2=\"13\"\r\n[Z_MAIN]\r\n1=\"MAIN\"\r\n3=\"0110\"\r\n"));
    EXPECT_EQ(model->compareVersionWithRCXDataModel(*other), 1);
    auto printer = QBRCXDataModel::initWithRCXData(printerRCX("11", "AB01"));
    auto newer = QBRCXDataModel::initWithRCXData(printerRCX("11", "AB02"));
    EXPECT_EQ(printer->compareVersionWithRCXDataModel(*newer), -1);
    EXPECT_EQ(newer->compareVersionWithRCXDataModel(*printer), 1);
}

TEST(QBVERINFOAccess, DriverVersion)
{
    struct Case {
        const char* text;
        std::optional<std::string> version;
    };
    const Case cases[] = {
        { "[Version]\nDriverVer=01/01/2020,1.02\n", "1.02" },
        { "DriverVer=01/01/2020,1.02\r\nDriverVer=x,9\n", "1.02" },
        { "DriverVer=01/01/2020,\n", std::nullopt },
        { "Version=1.0\n", std::nullopt },
        { " DriverVer=1,2\n", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QBVERINFOAccess(c.text).driverVersion(), c.version);
    }
}

TEST(QBCenUsersManual, ManualCheckReadsTheInstalledVersionFile)
{
    SandboxRoot root;
    const std::string answer = "x\n\n[Guide;MacX10]\nDriverVersion=1.10\nScannerDriver=LANG:EN,DIR:\"Guide\\XP\":x\n\n"
                               "[Escape;MacX10]\nDriverVersion=9\nScannerDriver=DIR:../../../etc\n";
    QBCenUsersManual manuals(answer);
    EXPECT_EQ(QBCenUsersManual::manualFolderOf("LANG:EN,DIR:\"Guide\\XP\":x"), "/Applications/Norvo Software/Booklamp/Guide/XP");
    EXPECT_TRUE(manuals.checkManualVersionWithName("Guide")); // no version file yet
    auto folder = platform::SystemRoot::resolve("/Applications/Norvo Software/Booklamp/Guide/XP");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::File::writeAtomically(folder / "VERINFO.QTP", "DriverVer=01/01/2020,1.9\n"));
    EXPECT_TRUE(manuals.checkManualVersionWithName("Guide"));
    ASSERT_TRUE(platform::File::writeAtomically(folder / "VERINFO.QTP", "DriverVer=01/01/2020,1.10\n"));
    EXPECT_FALSE(manuals.checkManualVersionWithName("Guide"));
    EXPECT_TRUE(manuals.checkManualVersionWithName("Missing"));
    EXPECT_EQ(QBCenUsersManual::manualFolderOf("DIR:../../../etc"), std::nullopt);
}
