// Whether a distributed notification came from the application it claims: anyone on the bus may post
// any name, so the poster's process is looked up by its unique bus name and its executable must lie
// inside the expected application bundle.
#pragma once

#include <functional>
#include <optional>
#include <string>

class ZULSenderCheck {
public:
    // The process id behind a unique bus name; tests replace the bus's answer. Empty restores it.
    using SenderProcess = std::function<std::optional<int>(const std::string& sender)>;
    static void setSenderProcess(SenderProcess resolver);
    static std::optional<int> senderProcess(const std::string& sender);

    // The process's executable lies inside the bundle at the system path (resolved under the root).
    static bool isProcessInsideBundle(int pid, const std::string& bundleSystemPath);
    static bool isSenderInsideBundle(const std::string& sender, const std::string& bundleSystemPath);
};
