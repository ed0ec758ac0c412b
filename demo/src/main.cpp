// The foundation's demo: prints what Hostprobe answers on this machine and reads the default model
// settings of an installation medium (the sample medium of the source tree, or the folder given).
#include <hostprobe/QBFileSystemManager.h>
#include <hostprobe/QBHostSystem.h>
#include <hostprobe/QBLinuxHostSystem.h>
#include <hostprobe/QBProcessManager.h>
#include <hostprobe/QBSystemNetworkEnvironment.h>
#include <hostprobe/QBSystemPreferenceManager.h>
#include <keyleaf/QBINIFile.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

std::string orNone(const std::optional<std::string>& text)
{
    return text ? *text : "(none)";
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? "(none)" : text;
}

void printHost()
{
    std::printf("Hostprobe on this machine\n");
    if (auto preferences = QBSystemPreferenceManager::sharedManager()) {
        std::printf("  OS version (compatibility setting %s): %s\n", QBLinuxHostSystem::compatibilityOSVersionVariable,
            preferences->osVersion().c_str());
        std::printf("  10.11 or later: %s, 10.15.7 or later: %s\n", yesNo(preferences->compareOSVersionWithName(11) >= 0),
            yesNo(preferences->compareOSVersionWithName(15, 7) >= 0));
        std::printf("  language: %s, country: %s, American: %s, Japan: %s\n", orNone(preferences->languageCode()).c_str(),
            orNone(preferences->countryCode()).c_str(), yesNo(preferences->isAmerican()), yesNo(preferences->isJapan()));
        std::printf("  preferred languages: %s\n", joined(preferences->preferredLaungages()).c_str());
        std::printf("  console user: %s\n", orNone(preferences->loginUserName()).c_str());
    } else {
        std::printf("  OS version: unknown\n");
    }
    auto disk = QBFileSystemManager::sharedManager();
    std::printf("  start-up volume: %llu MB, %llu MB free\n", static_cast<unsigned long long>(disk->systemSizeInMB()),
        static_cast<unsigned long long>(disk->systemFreeSizeInMB()));
    std::printf("  another instance running: %s\n", yesNo(QBProcessManager::isAppRunning()));
    std::vector<std::string> usable;
    for (const auto& service : QBHostSystem::current()->networkServices())
        if (QBSystemNetworkEnvironment::isUsable(service))
            usable.push_back(service.name);
    std::printf("  network available: %s (%s)\n", yesNo(QBSystemNetworkEnvironment::isNetworkAvailable()),
        joined(usable).c_str());
}

bool printMedium(const std::filesystem::path& medium)
{
    auto path = medium / "_cdres" / "default.ini";
    std::printf("Installation medium %s\n", medium.c_str());
    std::error_code error;
    auto file = QBINIFile::initWithContentsOfFile(path, QBINIEncoding::UTF8, &error);
    if (error) {
        std::fprintf(stderr, "suite-demo: cannot read %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    std::printf("  _cdres/default.ini: %zu lines, %zu keys\n", file->entries().size(), file->allKeys().size());
    std::string section;
    for (const auto& entry : file->entries()) {
        if (entry->type() == QBINIEntryTypeSection)
            section = *entry->section();
        else if (entry->type() == QBINIEntryTypeKeyValue)
            std::printf("  [%s] %s = %s\n", section.c_str(), entry->key()->c_str(),
                file->valueForKey(*entry->key(), section).value_or("").c_str());
    }

    // The launch checks of the setup assistant that these settings steer.
    auto number = [&](const char* key) {
        std::string text = file->valueForKey(key, "SystemRequirement").value_or("");
        unsigned long long value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value; // 0 for text that is not a number
    };
    unsigned long long freeSpace = number("NUM_FreeSpace"), minOS = number("FLG_Mac_MinOS");
    auto preferences = QBSystemPreferenceManager::sharedManager();
    std::printf("  free space of at least %llu MB: %s\n", freeSpace,
        yesNo(QBFileSystemManager::sharedManager()->systemFreeSizeInMB() >= freeSpace));
    std::printf("  OS 10.%llu or later: %s\n", minOS,
        yesNo(preferences && preferences->compareOSVersionWithName(static_cast<unsigned long>(minOS)) >= 0));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path medium = argc > 1 ? argv[1] : SUITE_DEMO_MEDIUM_DIR;
    printHost();
    return printMedium(medium) ? 0 : 1;
}
