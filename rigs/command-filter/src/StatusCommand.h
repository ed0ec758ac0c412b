// What the queue's command filter does with a printer-status command, apart from its I/O: the command file
// read, the state-reason entries made of a status reply, and the record of what it posted last. Shared by
// the filter and its tests.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commandfilter {

inline constexpr std::string_view kStatusCommand = "com.norvo.ReportPrinterStatus";
inline constexpr std::string_view kOfflineReason = "offline-report";
// Hex characters of one posted part: an entry stays below the 255 bytes of an IPP keyword.
inline constexpr std::size_t kPartCharacters = 200;
// The dialog reads at most 256 bytes of a reply.
inline constexpr std::size_t kReplyLimit = 256;
// A command file is a few lines; anything longer is no command file.
inline constexpr std::size_t kCommandFileLimit = 64 * 1024;

// The commands of a command file ("#CUPS-COMMAND", then one per line); none when the text is no command
// file. Blank lines and comments are left out; each line is trimmed.
std::optional<std::vector<std::string>> parseCommandFile(std::string_view text);

// The date stamp "yyyyMMdd-HHmmss" of a time in the local time zone.
std::string dateStamp(std::time_t time);

// The state-reason entries of one reply: "com.norvo.status-reply.<stamp>.<part>.<length>.<hex>", lowercase
// hex of at most 256 bytes cut into parts of at most 200 characters; none for an empty reply.
std::vector<std::string> replyEntries(std::string_view reply, std::string_view stamp);

// What the filter posted last for a queue: its entries and the reply they carried (hex).
struct PostedState {
    std::vector<std::string> entries;
    std::string replyHex;
};
std::string formatPostedState(const PostedState& state);
// A record that does not read is no record.
PostedState parsePostedState(std::string_view text);

// Bytes from lowercase or uppercase hex; none for odd length or another character.
std::optional<std::string> fromHex(std::string_view hex);
std::string toHex(std::string_view bytes);

} // namespace commandfilter
