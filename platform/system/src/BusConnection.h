// Connections to a D-Bus bus by the names the settings use, and draining one on a run loop.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/RunLoop.h>

#include <sdbus-c++/sdbus-c++.h>

#include <memory>
#include <string>

namespace platform {

// "system" (or empty), "session" or a D-Bus address. An unreachable address fails without leaking.
Expected<std::unique_ptr<sdbus::IConnection>> connectToBus(const std::string& bus);

// Handles what has arrived on `connection`, a bounded number of messages per pass so that a flood cannot
// hold the loop; the rest is handled on a later pass posted to `loop`. False once the bus is gone.
bool drainConnection(sdbus::IConnection& connection, const std::shared_ptr<RunLoop>& loop, std::function<void()> again);

} // namespace platform
