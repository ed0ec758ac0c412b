// The system's rights database: a right's rule and description by name, kept in one property list under
// the system root. Rights are added, never changed behind a definer's back: setRight() on a right that
// exists replaces it, so callers that must leave existing rights alone ask getRight() first.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class AuthorizationRights {
public:
    static constexpr std::string_view errorDomain = "platform.authorization-rights";
    enum ErrorCode : std::int64_t {
        NotDefined = 1, // no right of that name
        Unreadable = 2, // the database exists but is not a dictionary of rights
        WriteFailed = 3,
    };
    // The database as a system path.
    static constexpr const char* databasePath = "/etc/authorization-rights.plist";
    // The rule that asks for an administrator.
    static constexpr const char* ruleAuthenticateAsAdmin = "authenticate-admin";

    // The right's definition: {"rule", "description", "bundle", "table"}.
    static Expected<Value> getRight(const std::string& name);
    static Expected<void> setRight(const std::string& name, const std::string& rule, const std::string& descriptionKey,
        const std::string& bundlePath, const std::string& table);
};

} // namespace platform
