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
// A new network namespace with nothing in it, held by the returned descriptor (close-on-exec).
platform::Expected<int> makeNamespace();

} // namespace testnet::detail
