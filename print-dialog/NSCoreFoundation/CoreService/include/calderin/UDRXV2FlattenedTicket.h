// The flattened form of the dialog's tickets (print settings, page format): an XML property list of the
// ticket's dictionary, in memory or in a file under the system root. Class operations only; each answers
// 0 or -50.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <string>
#include <string_view>

class UDRXV2FlattenedTicket {
public:
    // A flattened ticket is a few KB; documents near this are no ticket.
    static constexpr std::size_t kSizeLimit = 4u << 20;

    // -50 for anything but a dictionary.
    static OSStatus write(const platform::Value& ticket, std::string& outData);
    // -50, `outTicket` untouched, for data larger than the limit, no property list or no dictionary.
    static OSStatus read(std::string_view data, platform::Value& outTicket);
    // The file is replaced whole, or -50 (a missing folder included).
    static OSStatus writeFile(const platform::Value& ticket, std::string_view systemPath);
    // The file's data; -50 for a file that is missing, unreadable or larger than the limit.
    static OSStatus readFile(std::string_view systemPath, std::string& outData);
};
