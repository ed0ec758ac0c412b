// An authorization: the rights a process has been granted, and the external form by which it hands
// them to a privileged helper.
//
// Who may have a right is decided by the authority, polkit by default (pkcheck on the asking process;
// a process running as root holds every right). Tests install an authority of their own. The external
// form is 32 random bytes that name this authorization; a helper that receives it checks the right
// against the sending process itself, so the form alone grants nothing. Thread-safe.
#pragma once

#include <platform/core/Error.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform {

class Authorization {
public:
    static constexpr std::size_t externalFormSize = 32;
    using ExternalForm = std::array<std::uint8_t, externalFormSize>;

    enum class Status {
        Success,
        Denied,   // the right was refused
        Canceled, // the user dismissed the request
        Failed,   // the authority could not be asked
    };
    enum Flags : unsigned {
        InteractionAllowed = 1, // the authority may ask the user (a password dialog)
        ExtendRights = 2,
        PreAuthorize = 4,
    };

    class Authority {
    public:
        virtual ~Authority() = default;
        virtual Status authorize(const std::string& right, pid_t process, bool interactionAllowed) = 0;
    };
    // Asks polkit; "system.privilege.admin" is its action to run programs as another user.
    class PolkitAuthority : public Authority {
    public:
        Status authorize(const std::string& right, pid_t process, bool interactionAllowed) override;
        static std::string actionForRight(const std::string& right);
    };

    // The one a test put in platform::TestHook<Authorization::Authority>, else polkit.
    static std::shared_ptr<Authority> authority();

    // A new authorization with no rights and a fresh external form.
    static std::shared_ptr<Authorization> create();

    const ExternalForm& externalForm() const { return m_externalForm; }
    // Asks the authority for `right` for this process; a granted right is remembered.
    Status copyRights(const std::string& right, unsigned flags);
    bool holdsRight(const std::string& right) const;

private:
    Authorization();

    ExternalForm m_externalForm {};
    mutable std::mutex m_mutex;
    std::set<std::string> m_granted;
};

} // namespace platform
