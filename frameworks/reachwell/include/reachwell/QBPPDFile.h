// The PPD of a queue or a file, read for the attributes the setup assistant looks at.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::print {
class PpdFile;
}

class QBPPDFile {
public:
    // The queue's PPD from the print system; nil for an empty name or when it cannot be had or parsed.
    static std::shared_ptr<QBPPDFile> initWithQueueName(const std::string& queueName);
    // nil when the file cannot be parsed.
    static std::shared_ptr<QBPPDFile> initWithPPDFilePath(const std::filesystem::path& path);
    explicit QBPPDFile(std::unique_ptr<platform::print::PpdFile> ppd);
    ~QBPPDFile();

    // The value of the first attribute with that keyword; nil without one.
    std::optional<std::string> stringValueForKey(const std::string& key) const;

    std::optional<std::string> fileVersion() const { return stringValueForKey("FileVersion"); }
    std::optional<std::string> modelName() const { return stringValueForKey("ModelName"); }
    std::optional<std::string> manufacturer() const { return stringValueForKey("Manufacturer"); }
    std::optional<std::string> product() const { return stringValueForKey("Product"); }
    std::optional<std::string> apAutoSetupTool() const { return stringValueForKey("APAutoSetupTool"); }
    std::optional<std::string> apPrinterUtilityPath() const { return stringValueForKey("APPrinterUtilityPath"); }
    std::optional<std::string> apAirPrint() const { return stringValueForKey("APAirPrint"); }
    std::optional<std::string> cupsFax() const { return stringValueForKey("cupsFax"); }

    bool isAirPrint() const { return apAirPrint() == "True"; }
    bool isFax() const { return cupsFax() == "True"; }
    // "Manufacturer" is "NORVO" in any letter case.
    bool isManufacturerNORVO() const;

private:
    std::unique_ptr<platform::print::PpdFile> m_ppdFile;
};
