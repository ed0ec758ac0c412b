// Pictures of the illustration previews: loaded once and kept by path until the file changes, so a
// redraw of a pane does not read its pictures again. Main thread only.
#pragma once

#include <platform/ui/Image.h>

#include <string_view>

class CDRXV2Control;

class CDRXV2IllustrationPictures {
public:
    // The image of the file, from the cache while the file's modification time and size are unchanged;
    // none when it cannot be read.
    static platform::ui::ImageRef pictureAtPath(const std::string& path);
    // The picture of that name among the control's UI resources (whose lookup takes plain file names
    // only); none for a name that names no readable file.
    static platform::ui::ImageRef pictureNamed(const CDRXV2Control& control, std::string_view name);
    // Files read so far (the cache's misses), for tests and benchmarks.
    static std::size_t loadCount();
    static void clear();
};
