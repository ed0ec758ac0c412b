#include <reachwell/QBPPDFile.h>

#include <platform/print/PpdFile.h>

#include <strings.h>

std::shared_ptr<QBPPDFile> QBPPDFile::initWithQueueName(const std::string& queueName)
{
    if (queueName.empty())
        return nullptr;
    // No filter environment: the print system is asked for the queue's PPD.
    const char* const noEnvironment[] = { nullptr };
    auto copy = platform::print::copyQueuePpd(queueName, noEnvironment);
    if (!copy)
        return nullptr;
    auto file = initWithPPDFilePath(*copy);
    platform::print::removeQueuePpdCopy(*copy);
    return file;
}

std::shared_ptr<QBPPDFile> QBPPDFile::initWithPPDFilePath(const std::filesystem::path& path)
{
    auto ppd = platform::print::PpdFile::open(path.string());
    if (!ppd)
        return nullptr;
    return std::make_shared<QBPPDFile>(std::move(ppd));
}

QBPPDFile::QBPPDFile(std::unique_ptr<platform::print::PpdFile> ppd)
    : m_ppdFile(std::move(ppd))
{
}

QBPPDFile::~QBPPDFile() = default;

std::optional<std::string> QBPPDFile::stringValueForKey(const std::string& key) const
{
    if (!m_ppdFile || key.empty())
        return std::nullopt;
    auto attribute = m_ppdFile->findAttribute(key.c_str());
    if (!attribute)
        return std::nullopt;
    return std::string(attribute->value);
}

bool QBPPDFile::isManufacturerNORVO() const
{
    auto maker = manufacturer();
    return maker && strcasecmp(maker->c_str(), "NORVO") == 0;
}
