// Runs one command of a scanning application (0: the document scanner's, 1: the photo scanner's) as a
// child process and reports its exit status on the main run loop. The child is waited for on a
// background queue; 99 stands for an application that is not installed or a scanner record missing.
#pragma once

#include <torvane/ZULPrinter.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZULScanPairingController : public std::enable_shared_from_this<ZULScanPairingController> {
public:
    static constexpr int toolNotFound = 99;
    static constexpr const char* tallyscanPath = "/Applications/Norvo Software/Tallyscan.app";
    static constexpr const char* snapwellPath = "/Applications/Norvo Software/Snapwell.app";
    // status, termination reason ("exit" or "signal")
    using Handler = std::function<void(int status, const std::string& reason)>;

    ZULScanPairingController(int destination, std::shared_ptr<ZULPrinter> scanner)
        : m_destination(destination), m_scanner(std::move(scanner))
    {
    }
    static std::shared_ptr<ZULScanPairingController> initWithPairingDestination(int destination, std::shared_ptr<ZULPrinter> scanner)
    {
        return std::make_shared<ZULScanPairingController>(destination, std::move(scanner));
    }

    // The application bundle and its executable of a destination.
    static std::string applicationPath(int destination);
    static std::string executablePath(int destination);

    void callAdd(Handler handler);
    void callResetPrefDev(Handler handler);
    void callCheckPairing(Handler handler);
    void setupWithParam(std::vector<std::string> arguments, Handler handler);

    int destination() const { return m_destination; }

private:
    int m_destination;
    std::shared_ptr<ZULPrinter> m_scanner;
};
