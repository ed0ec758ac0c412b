// User defaults: one property-list file per domain, <configFolder>/preferences/<domain>.plist, with the
// configuration folder resolved through SystemRoot.
//
// Reading a key looks at the persistent domain (the file), then at the registration domain (defaults the
// program registered at start and never stores). Changes live in memory until synchronize(), which merges
// them over what the file holds by then (so keys another process wrote survive) and writes the result to a
// temporary file that is renamed over the old one: a failed write leaves the file as it was and keeps the
// changes for the next try. All members are thread-safe.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UserDefaults {
public:
    static constexpr std::string_view errorDomain = "platform.defaults";
    enum ErrorCode : std::int64_t {
        BadDomain = 1, // empty, or holding "/" or ".."
    };

    // Opens the domain and reads its file; the file's place is fixed now, from the system root of this moment.
    // A missing file is an empty domain; a malformed one reads as empty (loadError() says why) and is only
    // replaced by the next write.
    explicit UserDefaults(std::string domain);

    // The program's defaults: the main bundle's identifier as domain, else the program's file name.
    static UserDefaults& standard();
    // <configFolder>/preferences/<domain>.plist.
    static std::filesystem::path fileOf(std::string_view domain);

    const std::string& domain() const { return m_domain; }
    const std::filesystem::path& filePath() const { return m_file; }
    // Why the file could not be read when it was last read; nullopt when it was fine or missing.
    std::optional<Error> loadError() const;

    // The value of the key (frozen), or a null Value.
    Value object(std::string_view key) const;
    bool contains(std::string_view key) const { return !object(key).isNull(); }
    // Typed reads: the fallback when the key is missing or its value does not convert (see Value::toX).
    std::string string(std::string_view key, std::string fallback = {}) const;
    bool boolean(std::string_view key, bool fallback = false) const;
    std::int64_t integer(std::string_view key, std::int64_t fallback = 0) const;
    double real(std::string_view key, double fallback = 0) const;

    // Stores a copy of `value`; a null Value removes the key. Returns false, changing nothing, for a value a
    // property list cannot hold (opaque objects, nulls inside containers, invalid UTF-8).
    bool set(std::string_view key, const Value& value);
    void remove(std::string_view key);

    // Adds to the registration domain (a dictionary; later registrations replace earlier keys).
    void registerDefaults(const Value& defaults);

    // The persistent domain with the unsaved changes applied (frozen).
    Value persistentDomain() const;
    // Registration and persistent domains merged (frozen).
    Value dictionaryRepresentation() const;
    bool hasUnsavedChanges() const;

    // Writes the unsaved changes (merged over the file as it is now), or, with none, reads the file again.
    Expected<void> synchronize();

private:
    Expected<Value> readFile() const;
    Value currentPersistent() const;

    std::string m_domain;
    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    Value m_persistent;
    Value m_registered;
    std::map<std::string, std::optional<Value>, std::less<>> m_pending; // nullopt: removed
    std::optional<Error> m_loadError;
};

} // namespace platform
