#include <platform/system/Authorization.h>

#include <platform/core/Task.h>
#include <platform/core/TestHook.h>

#include <fstream>
#include <random>

#include <unistd.h>

namespace platform {

std::shared_ptr<Authorization::Authority> Authorization::authority()
{
    if (auto test = TestHook<Authority>::current())
        return test;
    static const auto polkit = std::make_shared<PolkitAuthority>();
    return polkit;
}

Authorization::Authorization()
{
    std::random_device random;
    for (auto& byte : m_externalForm)
        byte = static_cast<std::uint8_t>(random());
}

std::shared_ptr<Authorization> Authorization::create()
{
    return std::shared_ptr<Authorization>(new Authorization);
}

Authorization::Status Authorization::copyRights(const std::string& right, unsigned flags)
{
    if (holdsRight(right))
        return Status::Success;
    Status status = authority()->authorize(right, ::getpid(), (flags & InteractionAllowed) != 0);
    if (status == Status::Success && (flags & ExtendRights)) {
        std::lock_guard lock(m_mutex);
        m_granted.insert(right);
    }
    return status;
}

bool Authorization::holdsRight(const std::string& right) const
{
    std::lock_guard lock(m_mutex);
    return m_granted.count(right) != 0;
}

std::string Authorization::PolkitAuthority::actionForRight(const std::string& right)
{
    return right == "system.privilege.admin" ? "org.freedesktop.policykit.exec" : right;
}

Authorization::Status Authorization::PolkitAuthority::authorize(const std::string& right, pid_t process, bool interactionAllowed)
{
    if (::geteuid() == 0 && process == ::getpid())
        return Status::Success;
    std::vector<std::string> arguments { "--action-id", actionForRight(right), "--process", std::to_string(process) };
    if (interactionAllowed)
        arguments.push_back("--allow-user-interaction");
    auto checked = Task::run("/usr/bin/pkcheck", arguments);
    if (!checked || checked->terminatedBySignal)
        return Status::Failed;
    switch (checked->exitStatus) {
    case 0:
        return Status::Success;
    case 1: // not authorized
    case 2: // a challenge the caller did not allow
        return Status::Denied;
    case 3: // dismissed
        return Status::Canceled;
    default:
        return Status::Failed;
    }
}

} // namespace platform
