// One piece of software to fetch and install: what the update server says of the download, the install
// rules and texts of the software, the medium's name for it, whether the user wants it and where its file
// lies on this computer.
//
// Texts shown to the user come from the medium's string tables (section "SoftwareUpdate"), or from the
// texts the caller put in the sequencer's services (ZULSoftwareUpdateTexts). Main thread only, like the
// pages that hold the entries.
#pragma once

#include <updraft/QBCenSoftwareInfo.h>
#include <updraft/QBCenUpdateModel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The texts of the entries in place of the medium's string tables, when the caller put them in the
// sequencer's services (ZULServices).
class ZULSoftwareUpdateTexts {
public:
    virtual ~ZULSoftwareUpdateTexts() = default;
    virtual std::string text(std::string_view key, std::string_view section) = 0;
};

class ZULSoftwareUpdateModel {
public:
    ZULSoftwareUpdateModel(std::shared_ptr<QBCenUpdateModel> updateModel, std::shared_ptr<QBCenSoftwareInfo> softwareInfo);
    static std::shared_ptr<ZULSoftwareUpdateModel> initWithBundleSoftwareUpdateModel(
        std::shared_ptr<QBCenUpdateModel> updateModel, std::shared_ptr<QBCenSoftwareInfo> softwareInfo);

    static std::string localizedString(std::string_view key);

    // Empty without software info.
    std::string displayName() const;
    // "STATE_VALUE_UPDATE" when a file lies at the software's install path, else "STATE_VALUE_NEW".
    std::string stateString() const;
    std::string versionString() const;
    std::uint64_t size() const;
    // Mebibytes with two fraction digits and the unit "LABEL_UNIT_MB": grouped in the user's style with a
    // left-to-right interface, plain with a right-to-left one.
    std::string sizeString() const;
    static std::string sizeStringWithSize(std::uint64_t bytes);
    std::string descriptionString() const;

    bool isInstall() const { return m_isInstall; }
    void setIsInstall(bool isInstall) { m_isInstall = isInstall; }
    const std::string& softwareName() const { return m_softwareName; }
    void setSoftwareName(std::string name) { m_softwareName = std::move(name); }
    const std::shared_ptr<QBCenUpdateModel>& updateModel() const { return m_updateModel; }
    void setUpdateModel(std::shared_ptr<QBCenUpdateModel> model) { m_updateModel = std::move(model); }
    const std::shared_ptr<QBCenSoftwareInfo>& softwareInfo() const { return m_softwareInfo; }
    void setSoftwareInfo(std::shared_ptr<QBCenSoftwareInfo> info) { m_softwareInfo = std::move(info); }
    const std::string& downloadPath() const { return m_downloadPath; }
    void setDownloadPath(std::string path) { m_downloadPath = std::move(path); }
    bool isLocal() const { return m_isLocal; }
    void setIsLocal(bool isLocal) { m_isLocal = isLocal; }

    static constexpr const char* stringSection = "SoftwareUpdate";

private:
    bool m_isInstall = true;
    std::string m_softwareName;
    std::shared_ptr<QBCenUpdateModel> m_updateModel;
    std::shared_ptr<QBCenSoftwareInfo> m_softwareInfo;
    std::string m_downloadPath;
    bool m_isLocal = false;
};
