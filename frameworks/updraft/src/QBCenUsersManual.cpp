/*
 * Tells whether the server's record for a manual is newer than the copy on disk. The record's
 * scanner driver text names the folder, manualFolderOf() turns it into a path below manualsFolder,
 * and the version read there is compared with the record's version. Whenever a step yields nothing
 * to compare, the answer is true.
 */
#include <updraft/QBCenUsersManual.h>

#include <updraft/QBVERINFOAccess.h>

#include <tessel/QBString.h>

#include <sstream>

// Takes the first comma-separated item that starts with "DIR" and has a colon. From
// DIR:"Foo\Bar":x it keeps what lies between the first two colons, strips the quotes and returns
// manualsFolder followed by "/Foo/Bar".
std::optional<std::string> QBCenUsersManual::manualFolderOf(std::string_view descriptor)
{
    std::size_t start = 0;
    while (start <= descriptor.size()) {
        auto end = descriptor.find(',', start);
        std::string_view item = descriptor.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        auto colon = item.find(':');
        if (item.rfind("DIR", 0) == 0 && colon != std::string_view::npos) {
            std::string_view value = item.substr(colon + 1);
            value = value.substr(0, value.find(':'));
            while (!value.empty() && value.front() == '"')
                value.remove_prefix(1);
            while (!value.empty() && value.back() == '"')
                value.remove_suffix(1);
            std::string relative(value);
            // Backslashes must be turned before the check below, which splits at "/" only and
            // would otherwise miss a ".." between backslashes.
            for (char& c : relative)
                if (c == '\\')
                    c = '/';
            // The server names a folder below the manuals folder; one that climbs out is none.
            std::istringstream segments(relative);
            std::string segment;
            while (std::getline(segments, segment, '/'))
                if (segment == "..")
                    return std::nullopt;
            std::string folder = manualsFolder;
            // The slash is added only when the value has none in front; an empty value gives the
            // manuals folder itself.
            if (!relative.empty() && relative.front() != '/')
                folder += '/';
            return folder + relative;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

bool QBCenUsersManual::checkManualVersionWithName(std::string_view name) const
{
    auto record = modelForName(name);
    if (!record || !record->scannerDriver())
        return true;
    auto folder = manualFolderOf(*record->scannerDriver());
    if (!folder)
        return true;
    auto info = QBVERINFOAccess::create(*folder);
    if (!info)
        return true;
    // A missing version on either side is compared as an empty text.
    return QBString::compareWithVersionString(record->version().value_or(""), info->driverVersion().value_or(""), true) > 0;
}
