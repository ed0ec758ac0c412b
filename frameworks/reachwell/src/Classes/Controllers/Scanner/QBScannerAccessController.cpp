#include <reachwell/QBScannerAccessController.h>

#include <reachwell/ISInterface.h>
#include <reachwell/SCL2Scanner.h>

QBScannerAccessController::QBScannerAccessController(const std::string& address)
    : QBScannerAccessController(address, ISInterface::port)
{
}

QBScannerAccessController::QBScannerAccessController(const std::string& address, std::uint16_t port)
    : m_interface(std::make_shared<ISInterface>())
{
    if (m_interface->openWithAddress(address, port) == 0)
        m_scanner = std::make_shared<SCL2Scanner>(m_interface);
}

QBScannerAccessController::~QBScannerAccessController()
{
    m_interface->close();
}

std::optional<std::string> QBScannerAccessController::firmwareVersion()
{
    if (!m_scanner)
        return std::nullopt;
    std::optional<std::string> version;
    if (m_scanner->open() == SCL2Scanner::Success)
        version = m_scanner->version();
    m_scanner->close();
    m_interface->close();
    return version;
}
