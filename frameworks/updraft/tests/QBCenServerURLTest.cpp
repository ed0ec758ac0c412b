// Request URLs of the update server and addresses of the redirect service.
#include "UpdraftTestSupport.h"

#include <updraft/QBCenResources.h>
#include <updraft/QBCenServerAccess.h>
#include <updraft/QBCenSoftwareInfo.h>
#include <updraft/QBCenServerURL.h>
#include <updraft/QBCenUpdateController.h>
#include <updraft/QBGoNorvoServerURL.h>

#include <tessel/QBDebugObject.h>

#include <platform/core/Bundle.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/TestHook.h>

#include <gtest/gtest.h>

// Each row fixes one pair of mode and category: the mode decides server and path, the category
// number the PR items. Category 62 has none, so its query ends after CTI.
TEST(QBCenServerURL, BuildsModeLanguageCategoryAndClasses)
{
    SandboxRoot root;
    // The rows for modes 1 to 4 must show this address, while mode 5 is expected to keep its own
    // host. The test compares texts only and needs no server there.
    root.setSetting("com.norvo.Updraft", "UpdateServer", "http://127.0.0.1:9");
    struct Case {
        unsigned mode;
        const char* language;
        unsigned cti;
        const char* expected;
    };
    const Case cases[] = {
        { 2, "FR", 4, "http://127.0.0.1:9/upd/dl/01/DriverUpdateInfo?LG2=FR&CTI=4&PR=INK&PR=AIO&PR=LA&PR=LFP" },
        { 2, "FR", 61, "http://127.0.0.1:9/upd/dl/01/DriverUpdateInfo?LG2=FR&CTI=61&PR=SW" },
        { 2, "FR", 62, "http://127.0.0.1:9/upd/dl/01/DriverUpdateInfo?LG2=FR&CTI=62" },
        { 2, "EN", 64, "http://127.0.0.1:9/upd/dl/01/DriverUpdateInfo?LG2=EN&CTI=64&PR=INK&PR=AIO&PR=LA&PR=LFP&PR=SC&PR=SW" },
        { 1, "EN", 98, "http://127.0.0.1:9/upd/dl_mqpl4vbnrd2kzfxa/01/DriverUpdateInfo?LG2=EN&CTI=98&PR=AIO&PR=LA&PR=SC" },
        { 3, "EN", 15, "http://127.0.0.1:9/upd/dl_mqpl4vbnrd2kzfxa/02/DriverDownloadInfo?LG2=EN&CTI=15&PR=AIO&PR=LA&PR=SC" },
        { 4, "EN", 81, "http://127.0.0.1:9/upd/dl/02/DriverDownloadInfo?LG2=EN&CTI=81&PR=INK&PR=AIO&PR=LA&PR=LFP&PR=SC" },
        { 5, "EN", 58, "http://updtest.norvo.com:90/upd/dl/01/DriverUpdateInfo?LG2=EN&CTI=58&PR=SW" },
        { 7, "EN", 4, "LG2=EN&CTI=4&PR=INK&PR=AIO&PR=LA&PR=LFP" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        QBCenServerURL url(c.language, c.cti, c.mode, QBCenServerURL::productCategoriesForCTI(c.cti));
        EXPECT_EQ(url.urlString(), c.expected);
        // Mode 7 has no server part: its text is the bare query, which does not make a usable URL.
        EXPECT_EQ(url.url().has_value(), c.mode <= 6);
    }
}

// Without a language the LG2 item is left out, but the "&" in front of CTI stays, which gives
// "?&CTI=4". The last argument 0 asks for no PR items.
TEST(QBCenServerURL, WithoutLanguageTheQueryStartsWithTheCategory)
{
    SandboxRoot root;
    QBCenServerURL url("", 4, 2, 0);
    // The language is cleared after construction, so the empty text holds whatever the constructor
    // put there.
    url.languageCode.clear();
    EXPECT_EQ(url.urlString(), "https://update.norvo.com/upd/dl/01/DriverUpdateInfo?&CTI=4");
    // HTTPS stays the default; the framework's language defaults to "EN".
    EXPECT_EQ(QBCenServerAccess(2, 61).url()->toString(), "https://update.norvo.com/upd/dl/01/DriverUpdateInfo?LG2=EN&CTI=61&PR=SW");
}

TEST(QBCenUpdateController, StagingSettingTurnsAnyModeIntoOne)
{
    {
        // The inner block ends this hook before the next one is installed, so the two settings
        // never overlap.
        platform::TestHook<QBDebugObject>::Scoped staging(
            std::make_shared<QBDebugObject>(platform::Value::dictionary({ { "StagingAccess", true } })));
        EXPECT_EQ(QBCenUpdateController({ "M" }, 2).urlMode(), 1u);
    }
    // An empty dictionary stands for debug settings without StagingAccess; mode 2 must then stay
    // 2.
    platform::TestHook<QBDebugObject>::Scoped testMode(std::make_shared<QBDebugObject>(platform::Value::dictionary()));
    EXPECT_EQ(QBCenUpdateController({ "M" }, 2).urlMode(), 2u);
}

TEST(QBGoNorvoServerURL, AppendsEachValueEncodedOnce)
{
    SandboxRoot root;
    // Supplies the system version and locale that the expected text shows as OSV, LG2 and CN2, so
    // the result does not depend on the machine.
    ScopedHost host("10.14.6", "fr_CA.UTF-8");
    QBGoNorvoServerURL url;
    url.appendPreferredLG2();
    url.appendPreferredCN2();
    url.appendPreferredOSV();
    url.appendCTI(4);
    url.appendPRN("XP 4100 Series");
    // An absent value must leave no trace, not even an empty "LG2=".
    url.appendLG2(std::nullopt);
    // The value holds each character that could break a query. Its "%41" must become "%2541",
    // because a plain "%41" would be read back as "A".
    url.appendSID("a&b=c%41");
    url.appendPreferredOSC();
    EXPECT_EQ(url.urlString(),
        "https://go.norvo.com/redirect?&LG2=FR&CN2=CA&OSV=MACINTEL_10.14.6&CTI=4&PRN=XP_4100_Series&SID=a%26b%3Dc%2541&OSC=MI");
    ASSERT_TRUE(url.url());
    // Nothing is decoded afterwards: the value keeps its own "&", "=" and "%".
    std::optional<std::string> sid;
    // Reads the item back from the parsed URL to show that encoding and decoding cancel out.
    for (const auto& item : url.url()->queryItems())
        if (item.name == "SID")
            sid = item.value;
    EXPECT_EQ(sid, "a&b=c%41");
}

// Covers three of the home page spellings and two near misses: a longer path, and a host that only
// begins with the domain.
TEST(QBGoNorvoServerURL, CachedRedirectDecidesBadLink)
{
    SandboxRoot root;
    struct Case {
        const char* final;
        bool bad;
    };
    const Case cases[] = {
        { "https://www.norvo.com/", true },
        { "http://norvo.com", true },
        { "https://norvo.com/", true },
        { "https://www.norvo.com/support/ink", false },
        { "https://www.norvo.com.evil/", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.final);
        // A new object for each row, so no address is carried over from the row before.
        QBGoNorvoServerURL url;
        // Filling the cache makes redirectURL() return at once, so the test sends no request.
        url.setRedirectURL(platform::URL::parse(c.final));
        EXPECT_EQ(url.isBadLink(), c.bad);
    }
}

TEST(QBCenResources, LanguageCodesComeFromTheFrameworksStringTable)
{
    SandboxRoot root;
    // Builds a small framework bundle on disk with a French string table only; no other language
    // has a table.
    auto resources = root.path() / "Frameworks" / "Updraft.framework" / "Contents" / "Resources";
    std::filesystem::create_directories(resources / "fr.lproj");
    // The files are written before the global bundle settings change, so a failed ASSERT leaves
    // nothing behind for later tests.
    ASSERT_TRUE(platform::PropertyList::writeFile(platform::Value::dictionary({ { "CFBundleIdentifier", "com.norvo.Updraft" } }),
        resources.parent_path() / "Info.plist"));
    ASSERT_TRUE(platform::File::writeAtomically(resources / "fr.lproj" / "Updraft.strings",
        "\"CentralizationLanguageCode\" = \"FR\";\n\"SoftwareInfoLanguageCode\" = \"FR-CA\";\n"));
    platform::Bundle::addSearchFolder(root.path() / "Frameworks");
    // There is no table for fr-CA itself; the lookup has to arrive at fr.lproj.
    platform::Bundle::setPreferredLanguages(std::vector<std::string> { "fr-CA" });
    EXPECT_EQ(QBCenResources::centralizationLanguageCode(), "FR");
    EXPECT_EQ(QBCenServerURL().languageCode, "FR");
    // The string table asks for FR-CA, which this dictionary lacks; the expected text is the one
    // stored under FR.
    QBCenSoftwareInfo info(platform::Value::dictionary({ { "ApplicationDescription",
        platform::Value::dictionary({ { "FR", "fr" }, { "EN", "en" } }) } }));
    EXPECT_EQ(info.preferredApplicationDescription(), "fr");
    // German has no table here, so the code must come out as "EN".
    platform::Bundle::setPreferredLanguages(std::vector<std::string> { "de" });
    EXPECT_EQ(QBCenResources::centralizationLanguageCode(), "EN");
    // Preferred languages and search folders are static state of Bundle and must be put back, or
    // later tests in the same process would see them.
    platform::Bundle::setPreferredLanguages(std::nullopt);
    platform::Bundle::removeSearchFolder(root.path() / "Frameworks");
}
