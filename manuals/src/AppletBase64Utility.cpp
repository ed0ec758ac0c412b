// Base64 property-list files.
#include <booklamp/AppletBase64Utility.h>

#include <platform/core/Base64.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr std::uint64_t bufferLimit = 4294967295u;

bool isSymbolicLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

platform::Error usageError(const std::string& message)
{
    return platform::Error("booklamp.usage", 1, message);
}

platform::Value parsePropertyList(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return {};
    auto value = platform::PropertyList::read(*bytes);
    return value ? value.value().freeze() : platform::Value();
}

} // namespace

extern "C" std::int64_t EncodeBase64(const std::uint8_t* input, std::uint64_t length, char* output)
{
    if (!output)
        return 0;
    std::string text = platform::Base64::encode(std::span(input, input ? length : 0));
    std::memcpy(output, text.data(), text.size());
    output[text.size()] = '\0';
    return static_cast<std::int64_t>(text.size());
}

extern "C" std::int64_t DecodeBase64(const char* text, std::uint64_t length, std::uint8_t* output)
{
    if (!output)
        return 0;
    auto bytes = platform::Base64::decode(text ? std::string_view(text, length) : std::string_view());
    std::copy(bytes.begin(), bytes.end(), output);
    output[bytes.size()] = 0;
    return static_cast<std::int64_t>(bytes.size());
}

extern "C" std::uint64_t EncodeBase64Length(std::uint64_t length)
{
    if (length > bufferLimit)
        return 0;
    std::uint64_t size = (length * 8 + 5) / 6 / 4 * 4 + 5;
    return size > bufferLimit ? 0 : size;
}

extern "C" std::uint64_t DecodeBase64Length(std::uint64_t length)
{
    if (length > bufferLimit * 2)
        return 0;
    std::uint64_t size = (length * 6 + 7) / 8 + 1;
    return size > bufferLimit ? 0 : size;
}

std::optional<std::string> AppletBase64Utility::encodeValue(const platform::Value& value)
{
    auto document = platform::PropertyList::write(value, platform::PropertyListFormat::Xml);
    if (!document)
        return std::nullopt;
    std::uint64_t size = EncodeBase64Length(document->size());
    if (size == 0)
        return std::nullopt;
    std::vector<char> buffer(size, 0);
    auto written = EncodeBase64(reinterpret_cast<const std::uint8_t*>(document->data()), document->size(),
        buffer.data());
    if (written <= 0)
        return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(written));
}

std::optional<std::string> AppletBase64Utility::decodeText(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(joined), [](char c) { return c != '\n'; });
    std::uint64_t size = DecodeBase64Length(joined.size());
    if (size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> buffer(size, 0);
    auto count = DecodeBase64(joined.data(), joined.size(), buffer.data());
    if (count <= 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
}

platform::Value AppletBase64Utility::decodeValue(std::string_view text)
{
    return parsePropertyList(decodeText(text));
}

bool AppletBase64Utility::encodeDictionary(const platform::Value& dictionary, const std::string& path,
    platform::Error* error)
{
    if (path.empty())
        return false;
    // The file may sit in a folder others can write to; a link planted there must not redirect the write.
    if (isSymbolicLink(path)) {
        if (error)
            *error = usageError(path + " is a symbolic link");
        return false;
    }
    auto text = encodeValue(dictionary);
    if (!text)
        return false;
    auto written = platform::File::writeAtomically(path, *text);
    if (!written && error)
        *error = written.error();
    return written.hasValue();
}

std::optional<std::string> AppletBase64Utility::readText(const std::string& path, platform::Error* error)
{
    if (path.empty())
        return std::nullopt;
    if (isSymbolicLink(path)) {
        if (error)
            *error = usageError(path + " is a symbolic link");
        return std::nullopt;
    }
    auto contents = platform::File::read(path, maxFileSize);
    if (!contents) {
        if (error)
            *error = contents.error();
        return std::nullopt;
    }
    return decodeText(*contents);
}

platform::Value AppletBase64Utility::decodeDictionaryFromFilePath(const std::string& path, platform::Error* error)
{
    return parsePropertyList(readText(path, error));
}

std::optional<std::string> AppletBase64Utility::decodeStringFromFilePath(const std::string& path,
    platform::Error* error)
{
    return readText(path, error);
}
