/*
 * Checks which language the manuals are shown in and how the table of interface texts is read.
 * Most tests build a sandbox, change its tree or its table, and then ask the shared manager; a
 * table changed after construction is followed by a restart so that the managers are made again.
 * The parser tests need no sandbox, since they pass a document straight to the static function.
 */
#include "BooklampTestSupport.h"

#include <gtest/gtest.h>

namespace booklamp_test {
namespace {

TEST(CLocalizeStringManager, ManualLanguageFallsBackInTheFixedOrder)
{
    const struct {
        std::string interface;
        std::vector<std::pair<std::string, std::string>> manuals; // model, language
        // The interface language wins if a manual has it, then EN, then the other languages, with
        // FR ahead of DE. Without manuals the interface language stays.
        std::string expected;
    } cases[] = {
        {"JA", {{"A", "FR"}, {"B", "EN"}}, "EN"},
        {"JA", {{"A", "EN"}, {"B", "JA"}}, "JA"},
        {"JA", {{"A", "FR"}, {"A", "DE"}}, "FR"},
        {"DE", {{"A", "UK"}}, "UK"},
        {"JA", {}, "JA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        BooklampSandbox sandbox(c.interface);
        for (const auto& [model, language] : c.manuals)
            sandbox.addManual(model, "useg", language, model);
        EXPECT_EQ(CLocalizeStringManager::sharedManager()->mLanguageCode(), c.expected);
    }
}

TEST(CLocalizeStringManager, StringTableInTheInterfaceLanguage)
{
    BooklampSandbox sandbox("DE");
    sandbox.writeLocalize({{"STR3", {{"EN", "Choose"}, {"FR", "Choisir"}}}, {"STR4", {{"DE", "Produkt"}}}});
    sandbox.restart();
    // A key without a DE text still counts as present, unlike STR99, which the table lacks
    // altogether.
    EXPECT_EQ(UUtilityClass::getLocalizeString("STR3"), "");
    EXPECT_EQ(UUtilityClass::getLocalizeString("STR4"), "Produkt");
    EXPECT_EQ(UUtilityClass::getLocalizeString("STR99"), std::nullopt);
}

TEST(CLocalizeStringManager, TableDocuments)
{
    using Strings = CLocalizeStringManager::Strings;
    // A repeated language or key keeps its last text, and text inside nested elements is joined in
    // reading order. A document that breaks off or holds invalid UTF-8 yields no entries, not even
    // those read before the error.
    const struct {
        std::string document;
        Strings expected;
    } cases[] = {
        {"<L><A><EN>one</EN><EN>two</EN></A><A><EN>three</EN></A></L>", {{"A", "three"}}},
        {"<L><A><EN>x<b>y</b>z</EN></A><B/></L>", {{"A", "xyz"}, {"B", ""}}},
        {"<L><A><EN><![CDATA[<&>]]></EN></A></L>", {{"A", "<&>"}}},
        {"<L><A><EN>open", {}},
        {"", {}},
        {"<L><A><EN>\xff</EN></A></L>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(CLocalizeStringManager::localizableStringsFromDocument(c.document, "EN"), c.expected);
    }
}

TEST(CLocalizeStringManager, DeeplyNestedTableIsReadWithoutExhaustingTheStack)
{
    // A reader that called itself for each of the 200000 levels would need as many stack frames.
    std::string document = "<L><A><EN>";
    for (int i = 0; i < 200000; ++i)
        document += "<x>";
    document += "deep";
    for (int i = 0; i < 200000; ++i)
        document += "</x>";
    document += "</EN></A></L>";
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(CLocalizeStringManager::localizableStringsFromDocument(document, "EN"),
        (CLocalizeStringManager::Strings {{"A", "deep"}}));
}

TEST(CLocalizeStringManager, MissingTableGivesNoTexts)
{
    BooklampSandbox sandbox;
    // The sandbox constructor has already written a default table, so it has to be deleted before
    // the restart.
    std::filesystem::remove(sandbox.root() / "LOCALIZE.XML");
    sandbox.restart();
    EXPECT_TRUE(CLocalizeStringManager::sharedManager()->mLocalizableStrings().empty());
}

} // namespace
} // namespace booklamp_test
