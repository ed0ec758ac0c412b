// The comments of an HTML page of the medium, where the page keeps its options for the native fields
// under it ("showssid", "showpassword", "checkbox \"title\"", "show2.4ghz", "show5ghz",
// "DisplaySoftwareList").
//
// The file is decoded in the given encoding and every comment's text is collected in order. Markers are
// exact-case substrings of a comment. A file that cannot be read or decoded gives no parser; a comment
// left open runs to the end of the file. Files above maximumFileSize are refused.
#pragma once

#include <keyleaf/QBINIFile.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULHTMLParser {
public:
    static constexpr std::size_t maximumFileSize = 4u << 20;

    explicit ZULHTMLParser(std::string_view html);
    // Nothing when the file cannot be read or is not text in `encoding`.
    static std::shared_ptr<ZULHTMLParser> initWithContentsOfFile(
        const std::filesystem::path& path, QBINIEncoding encoding);

    const std::vector<std::string>& htmlComments() const { return m_comments; }

    bool isExistOfString(std::string_view marker) const;
    // The text between the first and the last double quote of the first comment holding the marker;
    // nothing when no comment holds it or that comment has fewer than two double quotes.
    std::optional<std::string> isExistOfStringValue(std::string_view marker) const;

    bool containsShowSSID() const { return isExistOfString("showssid"); }
    bool containsShowPassword() const { return isExistOfString("showpassword"); }
    // The check box's title, when a comment asks for one.
    std::optional<std::string> containsCheckBox() const { return isExistOfStringValue("checkbox"); }
    bool containsShow2400MHz() const { return isExistOfString("show2.4ghz"); }
    bool containsShow5000MHz() const { return isExistOfString("show5ghz"); }
    bool containsShowInstallOptionDisplaySoftwareList() const { return isExistOfString("DisplaySoftwareList"); }

private:
    std::vector<std::string> m_comments;
};
