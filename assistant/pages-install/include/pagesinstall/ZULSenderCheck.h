// Whether a distributed notification came from the application it claims: anyone on the bus may post
// any name, so the poster's process is looked up by its unique bus name and its executable must lie
// inside the expected application bundle. Main thread only, where the notifications are delivered.
#pragma once

#include <optional>
#include <string>

// The process behind a unique bus name in place of the bus's own answer, when the caller put one in the
// sequencer's services (ZULServices).
class ZULSenderProcesses {
public:
    virtual ~ZULSenderProcesses() = default;
    virtual std::optional<int> processOf(const std::string& sender) = 0;
};

class ZULSenderCheck {
public:
    // The process id behind a unique bus name.
    static std::optional<int> senderProcess(const std::string& sender);

    // The process's executable lies inside the bundle at the system path (resolved under the root).
    static bool isProcessInsideBundle(int pid, const std::string& bundleSystemPath);
    static bool isSenderInsideBundle(const std::string& sender, const std::string& bundleSystemPath);
};
