#include <install/ZULSoftwareUpdateModel.h>

#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBNumberFormatter.h>

#include <platform/core/SystemRoot.h>
#include <platform/ui/Application.h>

#include <cstdio>
#include <filesystem>

ZULSoftwareUpdateModel::ZULSoftwareUpdateModel(std::shared_ptr<QBCenUpdateModel> updateModel, std::shared_ptr<QBCenSoftwareInfo> softwareInfo)
    : m_updateModel(std::move(updateModel))
    , m_softwareInfo(std::move(softwareInfo))
{
}

std::shared_ptr<ZULSoftwareUpdateModel> ZULSoftwareUpdateModel::initWithBundleSoftwareUpdateModel(
    std::shared_ptr<QBCenUpdateModel> updateModel, std::shared_ptr<QBCenSoftwareInfo> softwareInfo)
{
    return std::make_shared<ZULSoftwareUpdateModel>(std::move(updateModel), std::move(softwareInfo));
}

std::string ZULSoftwareUpdateModel::localizedString(std::string_view key)
{
    if (auto texts = ZULSequenceManager::sharedManager()->services().get<ZULSoftwareUpdateTexts>())
        return texts->text(key, stringSection);
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->localizedStringForKey(key, stringSection) : std::string();
}

std::string ZULSoftwareUpdateModel::displayName() const
{
    return m_softwareInfo ? m_softwareInfo->preferredDisplayName() : std::string();
}

std::string ZULSoftwareUpdateModel::stateString() const
{
    bool installed = false;
    if (m_softwareInfo) {
        if (auto path = m_softwareInfo->installFilePath()) {
            auto resolved = platform::SystemRoot::tryResolve(*path);
            std::error_code error;
            installed = resolved && std::filesystem::exists(*resolved, error);
        }
    }
    return localizedString(installed ? "STATE_VALUE_UPDATE" : "STATE_VALUE_NEW");
}

std::string ZULSoftwareUpdateModel::versionString() const
{
    return m_updateModel ? m_updateModel->version().value_or("") : std::string();
}

std::uint64_t ZULSoftwareUpdateModel::size() const
{
    return m_updateModel ? m_updateModel->size() : 0;
}

std::string ZULSoftwareUpdateModel::sizeString() const
{
    return sizeStringWithSize(size());
}

std::string ZULSoftwareUpdateModel::sizeStringWithSize(std::uint64_t bytes)
{
    double mebibytes = static_cast<double>(bytes) / 1024.0 / 1024.0;
    std::string unit = localizedString("LABEL_UNIT_MB");
    if (platform::ui::Application::shared().layoutDirection() == platform::ui::LayoutDirection::RightToLeft) {
        char number[64];
        std::snprintf(number, sizeof number, "%.2f", mebibytes);
        return std::string(number) + " " + unit;
    }
    return QBNumberFormatter::decimalStyleFormattedStringWithDouble(mebibytes, 2, 2) + " " + unit;
}

std::string ZULSoftwareUpdateModel::descriptionString() const
{
    return m_softwareInfo ? m_softwareInfo->preferredApplicationDescription() : std::string();
}
