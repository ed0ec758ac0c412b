// Reads a network scanner's firmware version over the scanner command protocol on the "IS" transport.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ISInterface;
class SCL2Scanner;

class QBScannerAccessController {
public:
    // Opens the transport to the address, on the scanner protocol's port or the one given; the session
    // exists only when that succeeded.
    explicit QBScannerAccessController(const std::string& address);
    QBScannerAccessController(const std::string& address, std::uint16_t port);
    ~QBScannerAccessController();

    // Opens the session (which reads "INFO"), takes "#VER", closes the session and the transport; nil
    // without session or version. The transport is closed whatever happened.
    std::optional<std::string> firmwareVersion();

    const std::shared_ptr<ISInterface>& interface() const { return m_interface; }
    const std::shared_ptr<SCL2Scanner>& scanner() const { return m_scanner; }

private:
    std::shared_ptr<ISInterface> m_interface;
    std::shared_ptr<SCL2Scanner> m_scanner;
};
