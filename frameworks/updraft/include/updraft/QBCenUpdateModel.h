// One record of an update list: model or software name, version, download location, size, extra name.
#pragma once

#include <platform/core/URL.h>

#include <cstdint>
#include <optional>
#include <string>

class QBCenUpdateModel {
public:
    QBCenUpdateModel() = default;
    QBCenUpdateModel(std::string name, std::optional<std::string> version, std::optional<platform::URL> downloadURL,
        std::uint64_t size, std::optional<std::string> scannerDriver);

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::optional<std::string>& version() const { return m_version; }
    void setVersion(std::optional<std::string> version) { m_version = std::move(version); }
    const std::optional<platform::URL>& downloadURL() const { return m_downloadURL; }
    void setDownloadURL(std::optional<platform::URL> url) { m_downloadURL = std::move(url); }
    std::uint64_t size() const { return m_size; }
    void setSize(std::uint64_t size) { m_size = size; }
    // The extra name: a scanner-driver name, a software name or a location descriptor, by list.
    const std::optional<std::string>& scannerDriver() const { return m_scannerDriver; }
    void setScannerDriver(std::optional<std::string> name) { m_scannerDriver = std::move(name); }

    // Five lines "name = ...", "version = ...", "downloadURL = ...", "size = ...", "scanner = ...".
    std::string description() const;

private:
    std::string m_name;
    std::optional<std::string> m_version;
    std::optional<platform::URL> m_downloadURL;
    std::uint64_t m_size = 0;
    std::optional<std::string> m_scannerDriver;
};
