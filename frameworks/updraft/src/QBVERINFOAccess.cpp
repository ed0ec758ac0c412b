/*
 * Reads the driver version from the VERINFO.QTP file of a folder. create() loads the text and
 * returns null when the file cannot be resolved or read, is empty or holds bytes beyond ASCII;
 * driverVersion() then searches the kept text anew on each call.
 */
#include <updraft/QBVERINFOAccess.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>

#include <regex.h>

std::shared_ptr<QBVERINFOAccess> QBVERINFOAccess::create(std::string_view folder)
{
    auto resolved = platform::SystemRoot::tryResolve(std::string(folder) + "/VERINFO.QTP");
    if (!resolved)
        return nullptr;
    auto text = platform::File::read(*resolved, maxFileSize);
    if (!text || text->empty())
        return nullptr;
    for (unsigned char c : *text)
        if (c > 127)
            return nullptr;
    return std::make_shared<QBVERINFOAccess>(std::move(*text));
}

std::optional<std::string> QBVERINFOAccess::driverVersion() const
{
    regex_t expression;
    // The greedy ".*," runs to the last comma of the line, so "DriverVer=01/02/2010,6.0.1" gives
    // "6.0.1". A carriage return at the end is not in the digit class and stays out of the
    // version.
    if (regcomp(&expression, "^DriverVer=.*,([[:digit:].]*)", REG_EXTENDED) != 0)
        return std::nullopt;
    std::optional<std::string> version;
    std::size_t start = 0;
    while (start <= m_infoContents.size()) {
        auto end = m_infoContents.find('\n', start);
        std::string line = m_infoContents.substr(start, end == std::string::npos ? std::string::npos : end - start);
        regmatch_t groups[2];
        // regexec() would see only the part before a NUL, so a line with one is passed over.
        if (line.find('\0') == std::string::npos && regexec(&expression, line.c_str(), 2, groups, 0) == 0) {
            // The first matching line ends the search even when no digits follow its comma; the
            // version then stays absent. Leaving by "break" lets regfree() run.
            if (groups[1].rm_so >= 0 && groups[1].rm_eo > groups[1].rm_so)
                version = line.substr(static_cast<std::size_t>(groups[1].rm_so),
                    static_cast<std::size_t>(groups[1].rm_eo - groups[1].rm_so));
            break;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    regfree(&expression);
    return version;
}
