// Images as data: their size from the file header.
#include <platform/ui/Image.h>

#include <platform/core/Bundle.h>
#include <platform/core/File.h>
#include <platform/ui/GraphicsContext.h>

#include <cerrno>

namespace platform::ui {

namespace {

// Reads four bytes, highest first: 00 00 01 2c gives 300. The caller must make sure that at + 3 is
// inside the vector.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::optional<Size> jpegSize(const std::vector<std::uint8_t>& b)
{
    // Walk the marker segments to the first start-of-frame; each step moves forward, so the walk ends.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xff)
            return std::nullopt;
        std::uint8_t marker = b[i + 1];
        // Extra 0xff bytes may pad the space before a marker, so step over them one at a time.
        if (marker == 0xff) {
            ++i;
            continue;
        }
        // The length counts its own two bytes but not the marker, so a value below 2 is malformed.
        std::size_t length = (std::size_t(b[i + 2]) << 8) | b[i + 3];
        if (length < 2)
            return std::nullopt;
        // The three excluded codes lie in the same range but mark Huffman tables, a reserved
        // extension and arithmetic coding conditions, which carry no size.
        bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            // The frame header holds a precision byte at i + 4, then height, then width, so nine
            // bytes from the marker must be present.
            if (i + 9 > b.size())
                return std::nullopt;
            double height = (std::size_t(b[i + 5]) << 8) | b[i + 6];
            double width = (std::size_t(b[i + 7]) << 8) | b[i + 8];
            return Size { width, height };
        }
        // Skips the two marker bytes and the segment: from 2, a length of 16 leads to 20.
        i += 2 + length;
    }
    return std::nullopt;
}

} // namespace

// Reads only header bytes and decodes no pixels, so a file with damaged image data can still
// report a size. Unknown or too short data gives nullopt.
std::optional<Size> Image::sizeOfImageData(const std::vector<std::uint8_t>& b)
{
    static const std::uint8_t png[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The first chunk must be IHDR, with width at byte 16 and height at 20, so 24 bytes cover both
    // reads.
    if (b.size() >= 24 && std::equal(std::begin(png), std::end(png), b.begin()) && b[12] == 'I' && b[13] == 'H'
        && b[14] == 'D' && b[15] == 'R')
        return Size { double(be32(b, 16)), double(be32(b, 20)) };
    // GIF stores its size low byte first: 2c 01 is 44 + 256 = 300.
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return Size { double(b[6] | (b[7] << 8)), double(b[8] | (b[9] << 8)) };
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8)
        return jpegSize(b);
    return std::nullopt;
}

// A file counts as an image once its header yields a size. If no bitmap can be made from the
// bytes, loading still succeeds, but the image has no representation and drawInRect returns false
// for it.
Expected<std::shared_ptr<const Image>> Image::fromFile(const std::filesystem::path& path)
{
    auto text = File::read(path, maxFileSize);
    if (!text) {
        // A missing file and one over maxFileSize get their own codes; other read errors become
        // Unreadable.
        auto code = text.error().code() == ENOENT ? NotFound : text.error().code() == EFBIG ? TooLarge : Unreadable;
        return Error(std::string(errorDomain), code, text.error().message());
    }
    auto image = std::make_shared<Image>();
    image->m_bytes.assign(text->begin(), text->end());
    auto size = sizeOfImageData(image->m_bytes);
    if (!size)
        return Error(std::string(errorDomain), Unreadable, "not a PNG, GIF or JPEG image: " + path.string());
    image->m_size = *size;
    if (auto rep = BitmapImageRep::withPNGData(image->m_bytes)) {
        (*rep)->setSize(image->m_size);
        image->m_representations.push_back(*rep);
    }
    image->m_path = path;
    image->m_name = path.filename().string();
    return std::shared_ptr<const Image>(std::move(image));
}

// A name without an extension is looked up as a PNG: "icon" finds icon.png. No bundle, no such
// resource and a failed load all return null, and the load error is dropped.
std::shared_ptr<const Image> Image::named(std::string_view name)
{
    auto bundle = Bundle::main();
    if (!bundle)
        return nullptr;
    std::filesystem::path file(name);
    auto found = file.has_extension() ? bundle->pathForResource(file.stem().string(), file.extension().string())
                                      : bundle->pathForResource(name, "png");
    if (!found)
        return nullptr;
    auto image = fromFile(*found);
    return image ? *image : nullptr;
}

// Has a size and a name but no representation, so it can be laid out and described but not drawn.
std::shared_ptr<const Image> Image::withSize(Size size, std::string name)
{
    auto image = std::make_shared<Image>();
    image->m_size = size;
    image->m_name = std::move(name);
    return image;
}

std::shared_ptr<const Image> Image::withRepresentations(
    Size size, std::vector<std::shared_ptr<BitmapImageRep>> representations, std::string name)
{
    auto image = std::make_shared<Image>();
    image->m_size = size;
    image->m_name = std::move(name);
    image->m_representations = std::move(representations);
    return image;
}

// The copy shares its representations with this image; only the nominal size differs, and no
// pixels are resampled.
std::shared_ptr<const Image> Image::copyWithSize(Size size) const
{
    auto image = std::make_shared<Image>(*this);
    image->m_size = size;
    return image;
}

// Picks the narrowest bitmap at least as wide as asked, or the widest if none is. With widths 16,
// 32 and 64, asking for 20 gives 32 and asking for 100 gives 64. On equal widths the first one
// stays. Null without representations.
std::shared_ptr<BitmapImageRep> Image::bestRepresentation(double pixels) const
{
    std::shared_ptr<BitmapImageRep> best;
    for (const auto& rep : m_representations) {
        if (!best)
            best = rep;
        else if (rep->pixelsWide() >= pixels && (best->pixelsWide() < pixels || rep->pixelsWide() < best->pixelsWide()))
            best = rep;
        else if (best->pixelsWide() < pixels && rep->pixelsWide() > best->pixelsWide())
            best = rep;
    }
    return best;
}

bool Image::drawInRect(Rect rect, double fraction) const
{
    auto* context = GraphicsContext::current();
    auto rep = bestRepresentation(rect.width);
    if (!context || !rep)
        return false;
    return context->drawRepresentation(*rep, rect, fraction);
}

// Gives "icon 16x16", or "image 16x16" when the name is empty.
std::string Image::describe() const
{
    return (m_name.empty() ? std::string("image") : m_name) + " " + formatNumber(m_size.width) + "x" + formatNumber(m_size.height);
}

} // namespace platform::ui
