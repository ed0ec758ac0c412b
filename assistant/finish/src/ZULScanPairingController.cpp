#include <finish/ZULScanPairingController.h>

#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <filesystem>

namespace {
void answer(ZULScanPairingController::Handler handler, int status, std::string reason)
{
    platform::RunLoop::main().post([handler = std::move(handler), status, reason = std::move(reason)] {
        if (handler)
            handler(status, reason);
    });
}
std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const auto& argument : arguments)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}
}

std::string ZULScanPairingController::applicationPath(int destination)
{
    return destination == 1 ? snapwellPath : tallyscanPath;
}

std::string ZULScanPairingController::executablePath(int destination)
{
    return applicationPath(destination) + (destination == 1 ? "/Contents/MacOS/Snapwell" : "/Contents/MacOS/Tallyscan");
}

void ZULScanPairingController::callAdd(Handler handler)
{
    if (!m_scanner)
        return answer(std::move(handler), toolNotFound, "exit");
    setupWithParam({ "-ADD", "NAME", m_scanner->productName, "IP", m_scanner->hexIPAddress().value_or(""), "-Silent" }, std::move(handler));
}

void ZULScanPairingController::callResetPrefDev(Handler handler)
{
    if (!m_scanner)
        return answer(std::move(handler), toolNotFound, "exit");
    setupWithParam({ "-RESETPREFDEV", "DNAME", m_scanner->productName }, std::move(handler));
}

void ZULScanPairingController::callCheckPairing(Handler handler)
{
    if (!m_scanner)
        return answer(std::move(handler), toolNotFound, "exit");
    setupWithParam({ "-CHKPAIRNG", "NAME", m_scanner->productName, "IP", m_scanner->hexIPAddress().value_or("") }, std::move(handler));
}

void ZULScanPairingController::setupWithParam(std::vector<std::string> arguments, Handler handler)
{
    auto system = executablePath(m_destination);
    auto path = platform::SystemRoot::resolve(system);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        QBLog::sharedObject()->writeLog("I:file does not exit at path : %@", system);
        return answer(std::move(handler), toolNotFound, "exit");
    }
    platform::DispatchQueue::global()->async([path, arguments = std::move(arguments), handler = std::move(handler)] {
        QBLog::sharedObject()->writeLog("D:do paring...\n path = %@ \n, arguments = %@", path.string(), joined(arguments));
        platform::Task task;
        task.setExecutablePath(path.string());
        task.setArguments(arguments);
        int status = toolNotFound;
        std::string reason = "exit";
        if (task.launch() && task.waitUntilExit()) {
            status = task.terminatedBySignal() ? task.terminationSignal() : task.exitStatus();
            reason = task.terminatedBySignal() ? "signal" : "exit";
        }
        platform::RunLoop::main().post([handler, status, reason] {
            QBLog::sharedObject()->writeLog("D:paring result...\n terminationStatus = %@ \n, terminationReason = %@", status, reason);
            if (handler)
                handler(status, reason);
        });
    });
}
