// A firmware package as its RCX file describes it, and the comparison of a device's version with it.
//
// Comparisons answer 1 when the package (or the device, against a target) is newer, -1 when older and 0
// when equal or when a check fails: an empty version, a machine-identifier or update-possible pattern that
// does not match, a missing format, values that cannot be compared.
#pragma once

#include <updraft/QBRCXParser.h>

#include <platform/core/Value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBRCXDataModel {
public:
    static constexpr int noValidFile = 5;

    // Nothing when the file has no information; a model with kind 5 when its header version or type is not valid.
    static std::shared_ptr<QBRCXDataModel> initWithRCXData(std::string_view bytes);
    static std::shared_ptr<QBRCXDataModel> initWithDictionary(const platform::Value& dictionary);

    QBRCXDataModel() = default;
    QBRCXDataModel(QBRCXParser::Information information, int kind);

    const QBRCXParser::Information& information() const { return m_information; }
    int versionCheckKind() const { return m_kind; }

    // Package against device: 1 when the package is newer.
    int compareVersion(std::string_view deviceVersion) const;
    // Device against target (in place of the package's version): -1 when the device is older.
    int compareVersion(std::string_view deviceVersion, std::string_view targetVersion) const;
    int compareVersionWithRCXDataModel(const QBRCXDataModel& other) const;

    platform::Value dictionaryRepresentation() const;

    // Pieces exposed for tests.
    // A comma-separated list of wildcard patterns ("." literal, "*" printable run, "?" one character),
    // searched unanchored; one that does not compile matches nothing.
    static bool patternMatches(std::string_view pattern, std::string_view target);
    // The values a format takes from a version; empty when the format is malformed.
    static std::vector<std::string> applyFormat(std::string_view format, std::string_view version);

private:
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool passesChecks(std::string_view deviceVersion) const;
    std::optional<std::string> printerFormat(std::string_view deviceVersion) const;
    int comparePrinter(std::string_view deviceVersion, std::optional<std::string_view> target) const;
    int compareScanner(std::string_view deviceVersion, std::optional<std::string_view> target) const;
    int compare(std::string_view deviceVersion, std::optional<std::string_view> target) const;

    QBRCXParser::Information m_information;
    int m_kind = noValidFile;
};
