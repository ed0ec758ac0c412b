// The seam between Hostprobe and the machine it runs on.
//
// Every system query of Hostprobe goes through the one installed QBHostSystem: the compatibility OS version,
// the locale, the console user, file-system statistics, the running programs and the network interfaces.
// The default is QBLinuxHostSystem; tests install a subclass that overrides only what they fake. current()
// and install() are thread-safe; a caller keeps the shared pointer it got for as long as it uses it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct QBFileSystemStatistics {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0; // available to an unprivileged user, as df shows it
    uint64_t totalNodes = 0;
    uint64_t freeNodes = 0;
    uint64_t fileSystemNumber = 0;
};

struct QBRunningApplication {
    pid_t processIdentifier = 0;
    std::optional<std::filesystem::path> executablePath; // absolute, when it can be read
    std::optional<std::string> bundleIdentifier;         // of the bundle the executable lies in
    // The system root the process resolves system paths under; none when it cannot be read.
    std::optional<std::filesystem::path> systemRoot;
    // The login session the process belongs to; none outside a session or when it cannot be told.
    std::optional<std::string> loginSession = std::nullopt;
};

enum class QBNetworkInterfaceType { Loopback, Ethernet, WiFi, PPP, Other };

// One network interface as the service list sees it. A PPP interface has its link while the connection
// is being made or stands.
struct QBNetworkService {
    std::string name;
    QBNetworkInterfaceType type = QBNetworkInterfaceType::Other;
    bool isUp = false;   // administratively up
    bool hasLink = false; // carrier present (lower layer up)
};

class QBHostSystem {
public:
    virtual ~QBHostSystem() = default;

    // The OS version the system compares against; nothing when it cannot be told.
    virtual std::optional<std::string> productVersion() = 0;
    // The user's current locale, such as "de_DE.UTF-8"; nothing when none is set.
    virtual std::optional<std::string> currentLocaleIdentifier() = 0;
    // The user's preferred languages, most preferred first ("de-DE", "en").
    virtual std::vector<std::string> preferredLanguages() = 0;
    // Every locale identifier the machine knows, in its own order.
    virtual std::vector<std::string> availableLocaleIdentifiers() = 0;
    // The user logged in at the console; nothing when nobody is.
    virtual std::optional<std::string> consoleUserName() = 0;
    // Statistics of the file system holding `path` (a host path); nothing on error.
    virtual std::optional<QBFileSystemStatistics> fileSystemStatistics(const std::filesystem::path& path) = 0;
    // This process.
    virtual QBRunningApplication currentApplication() = 0;
    // The programs of this user that run now, this process included.
    virtual std::vector<QBRunningApplication> runningApplications() = 0;
    // The network interfaces, in the system's order.
    virtual std::vector<QBNetworkService> networkServices() = 0;

    // The installed host system (the Linux one unless a test installed another).
    static std::shared_ptr<QBHostSystem> current();
    // Installs `system` for the whole process; nullptr restores the Linux one.
    static void install(std::shared_ptr<QBHostSystem> system);
    // Grows by one at every install() or change of a setting that answers differ by; holders of cached
    // answers compare it to know they must ask again.
    static uint64_t generation();
    static void settingsChanged();
};

// Installs a host system for the lifetime of the guard (tests), restoring the previous one.
class QBScopedHostSystem {
public:
    explicit QBScopedHostSystem(std::shared_ptr<QBHostSystem> system);
    ~QBScopedHostSystem();
    QBScopedHostSystem(const QBScopedHostSystem&) = delete;
    QBScopedHostSystem& operator=(const QBScopedHostSystem&) = delete;

private:
    std::shared_ptr<QBHostSystem> m_previous;
};
