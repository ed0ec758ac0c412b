/*
 * Loads pictures from files and keeps them in one static map keyed by path, shared by all callers.
 * A kept picture is handed out again only while the file's modification time and size both match
 * those noted at its load. A request by name is first resolved to a path through the control and
 * then takes the same way. Failures give an empty reference, not a status.
 */
#include <calderin/CDRXV2IllustrationPictures.h>

#include <calderin/CDRXV2Control.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace {

struct CachedPicture {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    platform::ui::ImageRef image;
};

// A pane shows a few dozen pictures at most; a bound keeps a stream of odd names from growing it.
constexpr std::size_t kMaxCachedPictures = 256;

std::map<std::string, CachedPicture>& cache()
{
    static std::map<std::string, CachedPicture> pictures;
    return pictures;
}

std::size_t& loads()
{
    static std::size_t count = 0;
    return count;
}

} // namespace

platform::ui::ImageRef CDRXV2IllustrationPictures::pictureAtPath(const std::string& path)
{
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return {};
    auto& pictures = cache();
    if (auto found = pictures.find(path);
        found != pictures.end() && found->second.modified == modified && found->second.size == size)
        return found->second.image;
    // Counted before decoding, so a file that fails to decode counts as well; clear() leaves the
    // count as it is.
    ++loads();
    auto image = platform::ui::Image::fromFile(path);
    if (!image.hasValue() || !*image) {
        pictures.erase(path);
        return {};
    }
    // The whole map is dropped at the bound rather than single entries, so no order of use has to
    // be kept.
    if (pictures.size() >= kMaxCachedPictures)
        pictures.clear();
    pictures[path] = { modified, size, *image };
    return *image;
}

platform::ui::ImageRef CDRXV2IllustrationPictures::pictureNamed(const CDRXV2Control& control, std::string_view name)
{
    std::string path;
    if (control.getUIPluginFile(name, path) != kDRXNoErr || path.empty())
        return {};
    return pictureAtPath(path);
}

std::size_t CDRXV2IllustrationPictures::loadCount()
{
    return loads();
}

void CDRXV2IllustrationPictures::clear()
{
    cache().clear();
}
