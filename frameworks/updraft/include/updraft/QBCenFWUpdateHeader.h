// The update list of content category 64 (firmware headers) and the firmware check.
//
// The check downloads the record's zip archive into a temporary folder of its own (so that checks at the
// same time never share or delete each other's files), unpacks it, reads the RCX file inside and compares
// the device's version with it. Every failure on the way gives 0.
#pragma once

#include <updraft/QBCenUpdateModels.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QBCenFWUpdateHeader : public QBCenUpdateModels {
public:
    using Result = std::function<void(int result)>;

    QBCenFWUpdateHeader() = default;
    explicit QBCenFWUpdateHeader(List records) : QBCenUpdateModels(std::move(records)) { }
    explicit QBCenFWUpdateHeader(const std::optional<std::string>& text,
        const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names)
    {
    }

    // Records equal to the model name (or the name with "_NWFW") under the device-ID comparison.
    Model modelForName(std::string_view modelName) const { return modelForDeviceID(modelName); }
    Model networkModelForName(std::string_view modelName) const { return modelForDeviceID(std::string(modelName) + "_NWFW"); }

    // The device against the target, given to `result` on the connection framework's thread.
    void compareFWVersion(const std::string& deviceVersion, const std::string& targetVersion,
        const std::string& modelName, Result result) const;
    // The package against the device, blocking the caller until done.
    int compareFWVersion(const std::string& deviceVersion, const std::string& modelName) const;

    // The parent of the per-check folders: "Norvo" in the user's temporary folder.
    static std::filesystem::path temporaryParent();

private:
    void check(const std::string& deviceVersion, std::optional<std::string> targetVersion,
        const std::string& modelName, Result result) const;
};
