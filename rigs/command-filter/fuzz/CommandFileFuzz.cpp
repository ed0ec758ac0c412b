// Command files and the filter's own record through their readers: no crash, bounded work, and only the
// filter's own reasons come out of a record.
#include "StatusCommand.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    commandfilter::parseCommandFile(text);
    const auto state = commandfilter::parsePostedState(text);
    for (const auto& entry : state.entries)
        if (entry != commandfilter::kOfflineReason && !entry.starts_with("com.norvo.status-reply."))
            std::abort();
    if (state.replyHex.size() > 2 * commandfilter::kReplyLimit)
        std::abort();
    return 0;
}
