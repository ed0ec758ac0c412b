// An image as data: where it came from, its size in points and its bytes. The headless kit never
// decodes pixels; it reads the size from PNG, GIF and JPEG headers so layouts and tests can use it.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Geometry.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Image {
public:
    static constexpr std::string_view errorDomain = "platform.ui.image";
    enum ErrorCode : std::int64_t { NotFound = 1, Unreadable = 2, TooLarge = 3 };
    static constexpr std::size_t maxFileSize = 64u << 20;

    // Reads the file; an image whose header the kit cannot read is Unreadable.
    static Expected<std::shared_ptr<const Image>> fromFile(const std::filesystem::path& path);
    // An image of the main bundle's resources by name ("bg.png" or "bg"); nullptr when there is none.
    static std::shared_ptr<const Image> named(std::string_view name);
    // An image made in code (a test or a drawing), with no file behind it.
    static std::shared_ptr<const Image> withSize(Size size, std::string name = {});

    const std::string& name() const { return m_name; }
    const std::filesystem::path& path() const { return m_path; }
    Size size() const { return m_size; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    // "name WxH".
    std::string describe() const;

    // Size from the header of a PNG, GIF or JPEG; nullopt for anything else or a truncated header.
    static std::optional<Size> sizeOfImageData(const std::vector<std::uint8_t>& bytes);

private:
    std::string m_name;
    std::filesystem::path m_path;
    Size m_size;
    std::vector<std::uint8_t> m_bytes;
};

using ImageRef = std::shared_ptr<const Image>;

} // namespace platform::ui
