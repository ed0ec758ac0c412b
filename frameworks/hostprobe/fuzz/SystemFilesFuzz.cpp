// Fuzz target: the system files the Linux back end reads itself (utmp records, the locale list), and the
// locale identifiers taken apart from them.
#include <hostprobe/QBLinuxHostSystem.h>
#include <hostprobe/QBSystemPreferenceManager.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QBLinuxHostSystem::consoleUserFromUtmpRecords(bytes);
    for (const auto& identifier : QBLinuxHostSystem::localeIdentifiersFromList(bytes)) {
        QBSystemPreferenceManager::languageOfLocale(identifier);
        QBSystemPreferenceManager::regionOfLocale(identifier);
    }
    QBSystemPreferenceManager(std::string(bytes)).compareOSVersionWithName(15, 7);
    return 0;
}
