// File operations that report failures in one error domain and take the system call by the operating-system
// version (from 10.5 or 10.6 on, as UUtilityClass reports it, else the older forms).
//
// Every failure is an error of FME_ErrorDomainName with code 4, stored only when `error` is not null.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSFileManagerExtension {
public:
    static constexpr std::string_view FME_ErrorDomainName = "com.quillbyte.FileManagerExtension";
    static constexpr std::int64_t FME_ErrorCode = 4;
    // Keys of the folder-creation options and of its "attributes".
    static constexpr std::string_view intermediateDirectoriesKey = "intermediate directories";
    static constexpr std::string_view attributesKey = "attributes";
    static constexpr std::string_view posixPermissionsKey = "NSFilePosixPermissions";
    static constexpr std::string_view ownerAccountNameKey = "NSFileOwnerAccountName";
    static constexpr std::string_view groupOwnerAccountNameKey = "NSFileGroupOwnerAccountName";

    NSFileManagerExtension() = delete;

    // The names in the folder, sorted; nullopt when it cannot be listed.
    static std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
        const platform::Value& option, platform::Error* error);
    static bool copyItemAtPath(const std::string& source, const std::string& destination,
        const platform::Value& option, platform::Error* error);
    static bool moveItemAtPath(const std::string& source, const std::string& destination,
        const platform::Value& option, platform::Error* error);
    static bool removeItemAtPath(const std::string& path, const platform::Value& option, platform::Error* error);
    // Makes the folder (and, with "intermediate directories", its missing parents), each with the
    // "attributes" of `option`: permissions, owner and group by account name.
    static bool createDirectoryAtPath(const std::string& path, const platform::Value& option, platform::Error* error);

    static bool isLeopardOrLater();
    static bool isSnowLeopardOrLater();
};
