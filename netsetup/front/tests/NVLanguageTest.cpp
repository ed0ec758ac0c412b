// The front's small utilities: languages of a bundle, text conversion, SMB mount lookup.
#include <netsetup/front/NVLanguage.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

namespace {

// A bundle whose "NVLanguage" string is `code`; null: a bundle without the string.
platform::Ref<platform::Bundle> bundleSaying(const platform::testing::TempFolder& folder, const char* code)
{
    // The code goes into the folder name so that each row of a table gets a bundle of its own
    // inside one shared TempFolder: "he" makes "Lang-he.bundle". An empty code makes
    // "Lang-.bundle" and null "Lang-none.bundle", so those two cannot overwrite each other.
    std::string name = std::string("Lang-") + (code ? code : "none") + ".bundle";
    folder.write(name + "/Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.norvo.test.lang</string></dict></plist>");
    // This tests the pointer, not the text: an empty code still writes the strings file, with an
    // empty value, and only null leaves it out. The table below expects different answers for the
    // two, number 6 against 0.
    if (code)
        folder.write(name + "/Contents/Resources/en.lproj/Localizable.strings",
            std::string("\"NVLanguage\" = \"") + code + "\";\n");
    return platform::Bundle::withPath(folder.path() / name);
}

TEST(NVLanguage, BundleLanguageTable)
{
    platform::testing::TempFolder folder;
    // Codes match in either case ("zh_cn", "ZH_TW"). An unknown code such as "xx" falls back to
    // number 0 and the guide folder "EN".
    const struct {
        const char* code;
        int number;
        bool rightToLeft;
        const char* guide;
    } cases[] = {
        { "zh_cn", 27, false, "SC" }, { "ZH_TW", 28, false, "TC" }, { "he", 10, true, "HE" }, { "ar", 1, true, "AR" },
        { "el", 5, false, "EL" }, { "es_419", 29, false, "ES" }, { "xx", 0, false, "EN" }, { "", 6, false, "EN" },
        // Without the string the lookup answers its key, which is no code of the table.
        { nullptr, 0, false, "EN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code ? c.code : "(no string)");
        auto bundle = bundleSaying(folder, c.code);
        ASSERT_TRUE(bundle);
        EXPECT_EQ(GetNVLanguageTable(bundle.get()).number, c.number);
        EXPECT_EQ(GetNVLanguageRightToLeft(bundle.get()), c.rightToLeft);
        EXPECT_EQ(GetNVLanguageGuideFolder(bundle.get()), c.guide);
    }
    // No bundle at all counts as the empty code, number 6, and not as an unknown one, number 0.
    EXPECT_EQ(GetNVLanguageTable(nullptr).number, 6);
    EXPECT_FALSE(GetNVLanguageRightToLeft(nullptr));
    EXPECT_EQ(GetNVLanguageGuideFolder(nullptr), "EN");
}

TEST(NVLanguage, TextConversionAndBidirectionalControls)
{
    EXPECT_EQ(NSStringFromCKLString(CKLString("Drucker \xC3\xBC")), "Drucker \xC3\xBC");
    // These three bytes can never occur in UTF-8, and the conversion answers an empty string
    // rather than a partial one.
    EXPECT_EQ(NSStringFromCKLString(CKLString("\xFF\xFE\xFD", 3, KL_CHARSET_UTF8)), "");
    CKLString back = CKLStringFromNSString("abc");
    EXPECT_EQ(back.GetCharset(), KL_CHARSET_UTF8);
    EXPECT_EQ(back.GetLength(), 3);
    // The marks are compared as UTF-8 bytes: U+200F is E2 80 8F and U+202A is E2 80 AA.
    EXPECT_EQ(NVDCString::stringRLM(), "\xE2\x80\x8F");
    EXPECT_EQ(NVDCString::stringLRE(), "\xE2\x80\xAA");
}

TEST(KLMCMountHelper, FindsTheSMBMountOfHostAndShareOnly)
{
    platform::testing::TempFolder folder;
    // The fields are source, mount point and file system type. The nfs line names the right source
    // but has the wrong type, and of the two SMB lines the earlier one wins.
    auto table = folder.write("mounts",
        "//printer.local/scans /mnt/other nfs rw 0 0\n"
        "//printer.local/scans /mnt/scans cifs rw,vers=3.0 0 0\n"
        "//printer.local/scans /mnt/second smbfs rw 0 0\n"
        "\n"
        "garbage\n");
    EXPECT_EQ(KLMCMountHelper::CheckMountVolumeWithHostName("printer.local", "scans", table),
        std::optional<std::string>("/mnt/scans"));
    // The share name is compared with its case, so "Scans" does not find "scans".
    EXPECT_EQ(KLMCMountHelper::CheckMountVolumeWithHostName("printer.local", "Scans", table), std::nullopt);
    EXPECT_EQ(KLMCMountHelper::CheckMountVolumeWithHostName("printer.local", "scans", folder.path() / "none"), std::nullopt);
}

} // namespace
