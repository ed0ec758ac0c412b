// The version file "VERINFO.QTP" of an installed manual.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBVERINFOAccess {
public:
    static constexpr std::size_t maxFileSize = 1u << 20;

    explicit QBVERINFOAccess(std::string infoContents) : m_infoContents(std::move(infoContents)) { }

    // Reads "VERINFO.QTP" of `folder` (a system path); nothing when the file is missing, empty, larger
    // than maxFileSize or not ASCII.
    static std::shared_ptr<QBVERINFOAccess> create(std::string_view folder);

    const std::string& infoContents() const { return m_infoContents; }
    // The digits and dots after the last comma of the first "DriverVer=" line; nothing when empty or absent.
    std::optional<std::string> driverVersion() const;

private:
    std::string m_infoContents;
};
