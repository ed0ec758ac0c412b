// One protocol of the simulated printer. Each module listens on 127.0.0.1 only, on a port of its own,
// runs on the simulator's run loop and asks the shared PacketResponder for the printer's answers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class RunLoop;
}

namespace printersim {

class SimModule {
public:
    virtual ~SimModule() = default;
    // The name in the ready line ("vekp").
    virtual std::string name() const = 0;
    // Binds (port 0: any free port) and starts serving; false with a message on stderr when it cannot.
    virtual bool start(platform::RunLoop& loop, std::uint16_t port) = 0;
    virtual std::uint16_t port() const = 0;
};

} // namespace printersim
