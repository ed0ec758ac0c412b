// Hostprobe's answers from this Linux machine: environment, sd-login, utmp, statvfs, /proc and getifaddrs.
#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/Bundle.h>
#include <platform/core/CompatibilityVersion.h>
#include <platform/core/SystemRoot.h>

#include <systemd/sd-login.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utmpx.h>

namespace {

// Carrier present; the kernel's flag, which <net/if.h> does not name.
constexpr unsigned int lowerUpFlag = 0x10000;
// utmp and the locale list are small; a larger file is not one of them.
constexpr std::uintmax_t maximumListFileSize = 16 * 1024 * 1024;

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> userName(uid_t uid)
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096, '\0');
    passwd entry {};
    passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

std::optional<std::string> consoleUserFromSdLogin()
{
    char* session = nullptr;
    uid_t uid = 0;
    if (sd_seat_get_active("seat0", &session, &uid) < 0 || !session)
        return std::nullopt;
    char* sessionClass = nullptr;
    bool isUser = sd_session_get_class(session, &sessionClass) >= 0 && sessionClass
        && std::strcmp(sessionClass, "user") == 0;
    std::free(sessionClass);
    std::free(session);
    if (!isUser)
        return std::nullopt;
    return userName(uid);
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > maximumListFileSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool isLocalLine(std::string_view line)
{
    if (line.starts_with(":") || line == "console")
        return true;
    return line.size() > 3 && line.starts_with("tty") && line[3] >= '0' && line[3] <= '9';
}

bool isAlive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::optional<std::filesystem::path> executableOf(const std::string& procEntry)
{
    std::error_code error;
    auto target = std::filesystem::read_symlink(procEntry + "/exe", error);
    if (error || target.empty() || !target.is_absolute())
        return std::nullopt;
    return target;
}

// The system root a process was started with: its environment's root setting, "/" without one. The
// environment of a process of this user is readable; a file over 1 MiB is not read.
std::optional<std::filesystem::path> systemRootOf(const std::string& procEntry)
{
    std::ifstream in(procEntry + "/environ", std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string prefix = std::string(platform::SystemRoot::environmentVariable) + "=";
    std::string variable;
    std::size_t read = 0;
    std::optional<std::filesystem::path> root = std::filesystem::path("/");
    while (std::getline(in, variable, '\0')) {
        read += variable.size() + 1;
        if (read > (1u << 20))
            return std::nullopt;
        if (variable.starts_with(prefix) && variable.size() > prefix.size())
            root = variable.substr(prefix.size());
    }
    return root;
}

std::optional<std::string> loginSessionOf(pid_t process)
{
    char* session = nullptr;
    if (sd_pid_get_session(process, &session) < 0 || !session)
        return std::nullopt;
    std::string name = session;
    std::free(session);
    return name;
}

QBNetworkInterfaceType interfaceType(const ifaddrs& entry)
{
    if (entry.ifa_flags & IFF_LOOPBACK)
        return QBNetworkInterfaceType::Loopback;
    if (entry.ifa_addr && entry.ifa_addr->sa_family == AF_PACKET) {
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
        if (link->sll_hatype == ARPHRD_PPP)
            return QBNetworkInterfaceType::PPP;
        if (link->sll_hatype != ARPHRD_ETHER)
            return QBNetworkInterfaceType::Other;
    }
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path("/sys/class/net") / entry.ifa_name / "wireless", error))
        return QBNetworkInterfaceType::WiFi;
    return QBNetworkInterfaceType::Ethernet;
}

} // namespace

std::string QBLinuxHostSystem::compatibilityOSVersion()
{
    return platform::compatibilityOSVersion();
}

std::optional<std::string> QBLinuxHostSystem::productVersion()
{
    return compatibilityOSVersion();
}

std::optional<std::string> QBLinuxHostSystem::currentLocaleIdentifier()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = environment(name))
            return value;
    return std::nullopt;
}

std::vector<std::string> QBLinuxHostSystem::preferredLanguages()
{
    return platform::Bundle::preferredLanguages();
}

std::vector<std::string> QBLinuxHostSystem::availableLocaleIdentifiers()
{
    auto list = readSmallFile("/usr/share/i18n/SUPPORTED");
    return list ? localeIdentifiersFromList(*list) : std::vector<std::string>();
}

std::vector<std::string> QBLinuxHostSystem::localeIdentifiersFromList(std::string_view rest)
{
    std::vector<std::string> identifiers;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto word = line.substr(0, line.find_first_of(" \t\r"));
        if (!word.empty() && word[0] != '#')
            identifiers.emplace_back(word);
    }
    return identifiers;
}

std::optional<std::string> QBLinuxHostSystem::consoleUserName()
{
    if (auto user = consoleUserFromSdLogin())
        return user;
    return consoleUserFromUtmp(_PATH_UTMPX);
}

std::optional<std::string> QBLinuxHostSystem::consoleUserFromUtmp(const std::filesystem::path& utmpFile)
{
    auto bytes = readSmallFile(utmpFile);
    return bytes ? consoleUserFromUtmpRecords(*bytes) : std::nullopt;
}

std::optional<std::string> QBLinuxHostSystem::consoleUserFromUtmpRecords(std::string_view records)
{
    for (std::size_t at = 0; records.size() - at >= sizeof(utmpx); at += sizeof(utmpx)) {
        utmpx record;
        std::memcpy(&record, records.data() + at, sizeof record);
        if (record.ut_type != USER_PROCESS)
            continue;
        std::string_view line(record.ut_line, ::strnlen(record.ut_line, sizeof record.ut_line));
        std::string_view user(record.ut_user, ::strnlen(record.ut_user, sizeof record.ut_user));
        if (!user.empty() && isLocalLine(line) && isAlive(record.ut_pid))
            return std::string(user);
    }
    return std::nullopt;
}

std::optional<QBFileSystemStatistics> QBLinuxHostSystem::fileSystemStatistics(const std::filesystem::path& path)
{
    struct statvfs stats {};
    if (::statvfs(path.c_str(), &stats) != 0)
        return std::nullopt;
    uint64_t blockSize = stats.f_frsize ? stats.f_frsize : stats.f_bsize;
    return QBFileSystemStatistics {
        .totalBytes = static_cast<uint64_t>(stats.f_blocks) * blockSize,
        .freeBytes = static_cast<uint64_t>(stats.f_bavail) * blockSize,
        .totalNodes = static_cast<uint64_t>(stats.f_files),
        .freeNodes = static_cast<uint64_t>(stats.f_favail),
        .fileSystemNumber = static_cast<uint64_t>(stats.f_fsid),
    };
}

std::optional<std::string> QBLinuxHostSystem::bundleIdentifierOfExecutable(const std::filesystem::path& executable)
{
    auto macOS = executable.parent_path();
    auto contents = macOS.parent_path();
    if (macOS.filename() != "MacOS" || contents.filename() != "Contents")
        return std::nullopt;
    auto bundle = platform::Bundle::withPath(contents.parent_path());
    if (!bundle || bundle->identifier().empty())
        return std::nullopt;
    return bundle->identifier();
}

QBRunningApplication QBLinuxHostSystem::currentApplication()
{
    auto executable = executableOf("/proc/self");
    return {::getpid(), executable, executable ? bundleIdentifierOfExecutable(*executable) : std::nullopt,
        platform::SystemRoot::root(), loginSessionOf(::getpid())};
}

std::vector<QBRunningApplication> QBLinuxHostSystem::runningApplications()
{
    std::vector<QBRunningApplication> applications;
    std::error_code error;
    const uid_t me = ::getuid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9)
            continue;
        struct stat owner {};
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != me)
            continue;
        auto executable = executableOf(entry.path());
        if (!executable)
            continue;
        const auto process = static_cast<pid_t>(std::stol(name));
        applications.push_back({process, executable, bundleIdentifierOfExecutable(*executable),
            systemRootOf(entry.path()), loginSessionOf(process)});
    }
    return applications;
}

std::vector<QBNetworkService> QBLinuxHostSystem::networkServices()
{
    std::vector<QBNetworkService> services;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return services;
    std::map<std::string, std::size_t> seen;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        // The packet entry carries the link type; it comes first, but an address entry may stand alone.
        auto [where, fresh] = seen.try_emplace(entry->ifa_name, services.size());
        if (fresh)
            services.push_back({.name = entry->ifa_name});
        auto& service = services[where->second];
        if (fresh || (entry->ifa_addr && entry->ifa_addr->sa_family == AF_PACKET))
            service.type = interfaceType(*entry);
        service.isUp = entry->ifa_flags & IFF_UP;
        service.hasLink = entry->ifa_flags & lowerUpFlag;
    }
    ::freeifaddrs(list);
    return services;
}
