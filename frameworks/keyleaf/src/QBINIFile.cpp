// An INI file: reading, line splitting and key lookup.
#include <keyleaf/QBINIFile.h>

#include "QBINIText.h"

#include <cerrno>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads at most `limit` bytes; a longer file (or an endless one such as a device) is refused.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::error_code& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::system_category());
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    // The size is only a hint that saves reallocations, capped at the limit. The loop below goes
    // by the bytes it really gets, because a file can grow meanwhile and a device has no useful
    // size.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), limit)));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data came; this is no failure, so it tries
            // again.
            if (errno == EINTR)
                continue;
            // Taken before close, which may overwrite errno.
            error = std::error_code(errno, std::system_category());
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        // Tested before appending, so the buffer never grows past the limit; a file of exactly
        // that size is accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            error = std::make_error_code(std::errc::file_too_large);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace

QBINIFile::QBINIFile() = default;

QBINIFile::QBINIFile(const std::filesystem::path& path, std::error_code* error)
    : QBINIFile(path, QBINIEncoding::ASCII, error)
{
}

QBINIFile::QBINIFile(const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error)
{
    readContentsOfFile(path, encoding, error);
}

std::shared_ptr<QBINIFile> QBINIFile::initWithContentsOfFile(const std::filesystem::path& path, std::error_code* error)
{
    return std::make_shared<QBINIFile>(path, error);
}

std::shared_ptr<QBINIFile> QBINIFile::initWithContentsOfFile(
    const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error)
{
    return std::make_shared<QBINIFile>(path, encoding, error);
}

void QBINIFile::readContentsOfFile(const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error)
{
    // A local error lets the caller pass null, and copying it in every case is what clears an old
    // error after success.
    std::error_code readError;
    std::optional<std::string> text;
    if (auto bytes = readWholeFile(path, maximumFileSize, readError))
        text = QBINIText::decode(*bytes, encoding, readError);
    if (error)
        *error = readError;
    if (text)
        parseINIString(*text);
}

std::optional<std::string> QBINIFile::decodeText(std::string_view bytes, QBINIEncoding encoding, std::error_code& error)
{
    return QBINIText::decode(bytes, encoding, error);
}

// Appends to the entries already there, so a second call continues the list. "a=1\r\nb=2" is cut
// at bytes 3 and 4 and gives three entries: "a=1", an empty one and "b=2".
void QBINIFile::parseINIString(std::optional<std::string_view> text)
{
    if (!text)
        return;
    std::string_view rest = *text;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < rest.size();) {
        // The first test is a cheap filter on one byte; it has to let through every byte that
        // newlineLengthAt can accept, or that newline would be missed.
        std::size_t cut = QBINIText::mayStartNewline(static_cast<unsigned char>(rest[at]))
            ? QBINIText::newlineLengthAt(rest, at)
            : 0;
        if (cut == 0) {
            ++at;
            continue;
        }
        m_entries.push_back(QBINIEntry::iniEntryWithLine(rest.substr(lineStart, at - lineStart)));
        at += cut;
        lineStart = at;
    }
    // The piece after the last newline is added even when empty, so a text ending in a newline
    // gets a final entry without text.
    m_entries.push_back(QBINIEntry::iniEntryWithLine(rest.substr(lineStart)));
}

std::vector<std::string> QBINIFile::allKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_entries)
        if (entry->type() == QBINIEntryTypeKeyValue)
            keys.push_back(*entry->key());
    return keys;
}

std::optional<std::string> QBINIFile::valueForKey(std::string_view key, std::optional<std::string_view> section) const
{
    // Must come before the loop: two empty optionals compare equal, so without this return an
    // absent section would match the keys before the first header.
    if (!section)
        return std::nullopt;
    std::optional<std::string_view> current;
    for (const auto& entry : m_entries) {
        if (entry->type() == QBINIEntryTypeSection) {
            // A view into the entry's own text, which stays alive during the loop. A header "[]"
            // gives an empty name, which is not the same as no header.
            current = entry->view(entry->m_section);
        } else if (entry->type() == QBINIEntryTypeKeyValue && current == section && entry->view(entry->m_key) == key) {
            return std::string(*entry->view(entry->m_value));
        }
    }
    return std::nullopt;
}
