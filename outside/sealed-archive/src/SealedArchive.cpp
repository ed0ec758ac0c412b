// Reading, writing and extracting sealed archives.
#include <sealedarchive/SealedArchive.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sealedarchive {
namespace {

constexpr std::string_view magic = "NVSEAL1\n";

platform::Error bad(const std::string& why)
{
    return platform::Error(std::string(errorDomain), 1, why);
}

// Splits at each slash and tests every part, so a path that passes can only lead downwards from
// where it is joined. "a/../b" fails on its second part.
bool validPath(std::string_view path)
{
    if (path.empty() || path.size() > maximumPath || path.front() == '/')
        return false;
    std::size_t start = 0;
    // With <= a trailing slash is caught too: for "a/" the second round starts at 2, the size, and
    // finds an empty part.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        auto part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return path.find('\n') == std::string_view::npos;
}

// Takes one line (without its line feed) off the front of `rest`.
bool takeLine(std::string_view& rest, std::string_view& line, std::size_t limit)
{
    // Looks at no more than limit + 1 characters, so a line of exactly `limit` characters still
    // passes. On failure both views stay as they were.
    auto end = rest.substr(0, std::min(rest.size(), limit + 1)).find('\n');
    if (end == std::string_view::npos)
        return false;
    line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

template <class Number> bool number(std::string_view text, Number& value, int base = 10)
{
    // from_chars stops at the first character that is no digit of the base, so the end is compared
    // as well: "64x" is refused, and so is "999" in base 8. Overflow comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::string sha256Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    // High half first: the byte 0xaf becomes "af". read() compares this text exactly, so a seal
    // written in capitals does not match.
    for (unsigned i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

platform::Expected<Archive> read(std::string_view bytes)
{
    if (bytes.substr(0, magic.size()) != magic)
        return bad("not a sealed archive");
    std::string_view rest = bytes.substr(magic.size());
    Archive archive;
    std::size_t headerBytes = 0;
    for (;;) {
        std::string_view line;
        if (!takeLine(rest, line, maximumHeader))
            return bad("the header does not end");
        if (line.empty())
            break;
        // Adds up all header lines, without their line feeds, so many short lines meet the same
        // limit as one long line.
        headerBytes += line.size();
        auto space = line.find(' ');
        if (space == std::string_view::npos || space == 0 || headerBytes > maximumHeader)
            return bad("a header line is not \"key value\"");
        // A repeated key keeps its last value. A value may be empty or hold spaces, since only the
        // first space divides.
        archive.header[std::string(line.substr(0, space))] = std::string(line.substr(space + 1));
    }
    auto sealed = archive.header.find("sha256");
    if (sealed == archive.header.end())
        return bad("the archive carries no seal");
    // `rest` is now the whole body, the same bytes write() hashes. Testing it before any entry is
    // parsed reports damage as damage and not as some odd entry.
    if (sha256Hex(rest) != sealed->second)
        return bad("the archive is damaged: its contents do not match its seal");
    while (!rest.empty()) {
        if (archive.entries.size() >= maximumEntries)
            return bad("the archive holds too many entries");
        std::string_view line;
        // The extra 64 characters leave room for the letter, mode, size and spaces before the
        // path.
        if (!takeLine(rest, line, maximumPath + 64))
            return bad("an entry line does not end");
        Entry entry;
        auto first = line.find(' ');
        // Keeps npos when there is no first space; npos + 1 would wrap to 0 and search from the
        // start again.
        auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos || first != 1 || (line[0] != 'D' && line[0] != 'F'))
            return bad("an entry is neither a folder nor a file");
        // In "F 644 2 a" the spaces are at 1 and 5, so this takes "644" and reads it as octal.
        if (!number(line.substr(first + 1, second - first - 1), entry.mode, 8) || entry.mode > 07777)
            return bad("an entry has a bad mode");
        std::string_view path = line.substr(second + 1);
        entry.folder = line[0] == 'D';
        // For a file the remainder is still "2 a": the size ends at the first space and what
        // follows, spaces included, is the path. For a folder the whole remainder is the path.
        if (!entry.folder) {
            auto third = path.find(' ');
            std::uint64_t size = 0;
            if (third == std::string_view::npos || !number(path.substr(0, third), size))
                return bad("a file entry has no size");
            path.remove_prefix(third + 1);
            // Must come before substr, which would quietly shorten the view instead of failing.
            if (size > rest.size())
                return bad("a file entry is longer than the archive");
            entry.data = rest.substr(0, size);
            rest.remove_prefix(size);
            archive.totalBytes += size;
        }
        if (!validPath(path))
            return bad("an entry has a path that is not a plain relative path");
        entry.path = std::string(path);
        archive.entries.push_back(std::move(entry));
    }
    return archive;
}

platform::Expected<std::string> write(const fs::path& folder, const std::map<std::string, std::string>& header)
{
    std::vector<fs::path> items;
    std::error_code error;
    // With an error code the iterator does not throw; a failed step ends the loop and is returned
    // below, so a partly listed tree is not sealed.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator(); it.increment(error))
        items.push_back(it->path());
    if (error)
        return platform::Error::posix(error.value(), folder.string());
    // Makes the result independent of directory order and puts a folder before its contents, which
    // extract() needs because it creates one level at a time.
    std::sort(items.begin(), items.end());
    std::string body;
    for (auto& item : items) {
        auto status = fs::symlink_status(item);
        auto relative = item.lexically_relative(folder).generic_string();
        // Leaves at most three octal digits, which fit the buffer; set-user-ID, set-group-ID and
        // sticky bits are dropped.
        auto mode = static_cast<unsigned>(status.permissions()) & 0777;
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", mode);
        if (fs::is_symlink(status))
            return bad(item.string() + " is a link, which an archive cannot hold");
        if (fs::is_directory(status)) {
            body += std::string("D ") + octal + " " + relative + "\n";
            continue;
        }
        std::ifstream in(item, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), {});
        // The size comes from the bytes read, not from the file system, so the line and the data
        // after it agree.
        body += std::string("F ") + octal + " " + std::to_string(data.size()) + " " + relative + "\n" + data;
    }
    std::string out(magic);
    // A caller's own "sha256" is left out so that the computed seal is the only one.
    for (auto& [key, value] : header)
        if (key != "sha256")
            out += key + " " + value + "\n";
    out += "sha256 " + sha256Hex(body) + "\n\n";
    return out + body;
}

platform::Expected<void> extract(const Archive& archive, const fs::path& target, const std::function<void(std::uint64_t)>& progress)
{
    std::uint64_t written = 0;
    for (auto& entry : archive.entries) {
        fs::path destination = target / entry.path;
        // No link below the target may redirect what is written.
        fs::path walked = target;
        // For "a/b/c" this checks target/a and then target/a/b; lstat looks at a link itself. A
        // missing part passes here and makes the mkdir or open below fail.
        for (auto& part : fs::path(entry.path).parent_path()) {
            walked /= part;
            struct stat info {};
            if (::lstat(walked.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
                return bad(walked.string() + " is in the way (a link or a file)");
        }
        struct stat info {};
        bool exists = ::lstat(destination.c_str(), &info) == 0;
        if (entry.folder) {
            if (exists && !S_ISDIR(info.st_mode))
                return bad(destination.string() + " is in the way (a link or a file)");
            // The mask takes write permission from group and others, so 0777 becomes 0755. A
            // folder already there keeps its mode.
            if (!exists && ::mkdir(destination.c_str(), entry.mode & 0755) != 0)
                return platform::Error::posix(errno, destination.string());
            continue;
        }
        // An existing file or link passes, because the rename below replaces the name itself and
        // does not follow a link.
        if (exists && S_ISDIR(info.st_mode))
            return bad(destination.string() + " is a folder");
        auto temporary = destination.string() + ".sealed-part";
        // O_TRUNC reuses a part file left by an earlier run, and O_NOFOLLOW fails if a link has
        // that name. The umask may cut the mode given here, so fchmod sets it again once the data
        // is in.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, entry.mode & 0755);
        if (fd < 0)
            return platform::Error::posix(errno, temporary);
        std::string_view data = entry.data;
        // A call may take fewer bytes than offered, so the view shrinks until nothing is left. An
        // empty file skips the loop.
        while (!data.empty()) {
            auto put = ::write(fd, data.data(), data.size());
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // Saved first, since close and unlink can change errno.
                int saved = errno;
                ::close(fd);
                ::unlink(temporary.c_str());
                return platform::Error::posix(saved, destination.string());
            }
            data.remove_prefix(static_cast<std::size_t>(put));
        }
        ::fchmod(fd, entry.mode & 0755);
        ::close(fd);
        // The part file lies in the same folder, so the file is swapped in whole. Files finished
        // before a failure remain.
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            int saved = errno;
            ::unlink(temporary.c_str());
            return platform::Error::posix(saved, destination.string());
        }
        // Folders never get here, so progress hears one running total per file: 5 and then 15 for
        // files of 5 and 10 bytes.
        written += entry.data.size();
        if (progress)
            progress(written);
    }
    return {};
}

} // namespace sealedarchive
