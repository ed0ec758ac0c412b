// Lines that reach the helper service and the assistant from outside: requests, replies and installer
// output with its progress.
#include <install/ZULPrivilegedAuthorizationManager.h>

#include <platform/core/Json.h>
#include <platform/system/PrivilegedHelperConnection.h>
#include <platform/system/PrivilegedHelperListener.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    if (auto request = platform::PrivilegedHelperListener::parseRequest(line))
        (void)request->arguments.size();
    if (auto reply = platform::Json::parse(line); reply && reply->isDictionary())
        (void)platform::PrivilegedHelperConnection::replyError(reply.value());
    if (auto progress = ZULPrivilegedAuthorizationManager::progressFromOutput(line))
        (void)*progress;
    return 0;
}
