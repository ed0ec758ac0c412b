// The system's icons by file type, from the kit's own small pictures: alerts ("caut", "stop", "note"),
// the trash ("tbin"), documents ("docu", "PDF ", "TEXT") and file name extensions ("pdf", "txt").
// Each icon holds a 16- and a 32-pixel representation (the is32 and il32 sizes).
#pragma once

#include <platform/ui/Image.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

class SystemIcons {
public:
    // "'caut'" for 'caut': the file type text of a four-character type code.
    static std::string fileTypeForHFSTypeCode(std::uint32_t code);
    // The icon of a file type ("'caut'", "caut" or an extension), 32 points; an unknown type has the
    // generic document icon.
    static ImageRef iconForFileType(std::string_view fileType);
};

} // namespace platform::ui
