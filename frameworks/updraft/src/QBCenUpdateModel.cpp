#include <updraft/QBCenUpdateModel.h>

QBCenUpdateModel::QBCenUpdateModel(std::string name, std::optional<std::string> version,
    std::optional<platform::URL> downloadURL, std::uint64_t size, std::optional<std::string> scannerDriver)
    : m_name(std::move(name))
    , m_version(std::move(version))
    , m_downloadURL(std::move(downloadURL))
    , m_size(size)
    , m_scannerDriver(std::move(scannerDriver))
{
}

std::string QBCenUpdateModel::description() const
{
    return "name = " + m_name + "\n" + "version = " + m_version.value_or("(null)") + "\n" + "downloadURL = "
        + (m_downloadURL ? m_downloadURL->toString() : std::string("(null)")) + "\n" + "size = " + std::to_string(m_size)
        + "\n" + "scanner = " + m_scannerDriver.value_or("(null)") + "\n";
}
