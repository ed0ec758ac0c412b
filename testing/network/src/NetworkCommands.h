// The commands that lay a test network out: `ip` in the computer's network or, through nsenter, in a
// printer's, and new network namespaces held by descriptors.
#pragma once

#include <platform/core/Error.h>

#include <string>
#include <vector>

namespace testnet::detail {

// Runs `ip ARGUMENTS` in the calling thread's network, or in the one at `namespacePath`.
platform::Expected<void> runIp(const std::vector<std::string>& arguments, const std::string& namespacePath = {});
// Removes a link of the computer's network; nothing when it is not there.
void removeLink(const std::string& name);
// Waits until the bridge forwards through its port `link` (of the computer's network): a link just
// brought up drops what is sent to it for a moment. Bounded, for a link that never comes up.
platform::Expected<void> awaitForwarding(const std::string& link);
// A new network namespace with nothing in it, held by the returned descriptor (close-on-exec).
platform::Expected<int> makeNamespace();

} // namespace testnet::detail
