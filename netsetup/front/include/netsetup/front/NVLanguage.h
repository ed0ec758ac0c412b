// Small utilities of the bundle front: the engine's text type to and from the platform's strings, the
// language of a bundle's own localization (right to left or not, its guide folder), the bidirectional
// control characters, and whether a host's shared SMB folder is mounted.
#pragma once

#include <netsetup/core/CKLString.h>

#include <platform/core/Bundle.h>

#include <filesystem>
#include <optional>
#include <string>

// The text as UTF-8; the empty string when it cannot be converted.
std::string NSStringFromCKLString(const CKLString& text);
// A CKLString tagged UTF-8 holding the string's bytes.
CKLString CKLStringFromNSString(const std::string& text);

struct NVLanguageEntry {
    int number;          // 0: no language of the table
    const char* code;    // "en", "zh_CN" ...; null for number 0
    const char* folder;  // "EN", "SC" ...; null for number 0
};

// The language the bundle's "NVLanguage" string names (compared ignoring case); English without a
// bundle or for an empty string, the closing entry (number 0) for a code the table does not have and
// for a bundle without that string.
NVLanguageEntry GetNVLanguageTable(const platform::Bundle* bundle);
bool GetNVLanguageRightToLeft(const platform::Bundle* bundle);
std::string GetNVLanguageGuideFolder(const platform::Bundle* bundle);
std::string GetNVLanguageGuideFolder_English();

// The same for the bundle that holds the front's strings.
class NVLanguage {
public:
    // Worked out once per process.
    static bool rightToLeft();
    static std::string guideFolder();
    static std::string guideFolder_English() { return GetNVLanguageGuideFolder_English(); }
};

// One-character strings of the Unicode bidirectional controls, UTF-8.
class NVDCString {
public:
    static std::string stringLRE() { return "\u202A"; }
    static std::string stringRLE() { return "\u202B"; }
    static std::string stringPDF() { return "\u202C"; }
    static std::string stringLRO() { return "\u202D"; }
    static std::string stringRLO() { return "\u202E"; }
    static std::string stringLRM() { return "\u200E"; }
    static std::string stringRLM() { return "\u200F"; }
};

class KLMCMountHelper {
public:
    // The mount point of the first SMB file system mounted from a source containing "host/share"
    // (case-sensitive); nullopt when there is none. `mountTable` is the system's list of mounts in the
    // fstab form; Linux names the SMB file systems "cifs" and "smb3", which count with "smbfs".
    static std::optional<std::string> CheckMountVolumeWithHostName(const std::string& hostName,
        const std::string& sharedName, const std::filesystem::path& mountTable = "/proc/self/mounts");
};
