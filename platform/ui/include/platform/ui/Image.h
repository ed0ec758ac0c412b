// An image: where it came from, its size in points, its bytes and its bitmap representations. The size
// comes from the PNG, GIF or JPEG header; PNG files are decoded into a representation too (one that
// cannot be decoded still reads as an image of its header's size, with no representation).
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/BitmapImageRep.h>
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
    // An image of these representations, in order.
    static std::shared_ptr<const Image> withRepresentations(
        Size size, std::vector<std::shared_ptr<BitmapImageRep>> representations, std::string name = {});
    // The same image at another size in points; the representations are shared.
    std::shared_ptr<const Image> copyWithSize(Size size) const;

    const std::string& name() const { return m_name; }
    const std::filesystem::path& path() const { return m_path; }
    Size size() const { return m_size; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    const std::vector<std::shared_ptr<BitmapImageRep>>& representations() const { return m_representations; }
    // The representation that draws best at `pixels` wide: the smallest at least that wide, else the
    // widest; nullptr without representations.
    std::shared_ptr<BitmapImageRep> bestRepresentation(double pixels) const;
    // Draws the best representation scaled into the rectangle of the current graphics context, over
    // what is there (source over), at `fraction` opacity; false without a context or representation.
    bool drawInRect(Rect rect, double fraction = 1) const;
    // "name WxH".
    std::string describe() const;

    // Size from the header of a PNG, GIF or JPEG; nullopt for anything else or a truncated header.
    static std::optional<Size> sizeOfImageData(const std::vector<std::uint8_t>& bytes);

private:
    std::string m_name;
    std::filesystem::path m_path;
    Size m_size;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::shared_ptr<BitmapImageRep>> m_representations;
};

using ImageRef = std::shared_ptr<const Image>;

} // namespace platform::ui
