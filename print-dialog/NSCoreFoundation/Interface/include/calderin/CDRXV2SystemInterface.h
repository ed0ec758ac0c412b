// The one road of the entry object's calls to the system object: numbered messages with blocks.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <cstdint>

class CDRXV2SystemInterface {
public:
    static OSStatus sendMessageToSystemC(std::uint32_t code, void* data, void* param);
    // 5000 makes a new system into the block; 5001 and 5002 go to the block's system (none: nothing is
    // sent, 0); 5002 then releases the system and clears the field. Any other code: -50.
    static OSStatus sendMessageToSystem(std::uint32_t code, void* data, void* param);
};
