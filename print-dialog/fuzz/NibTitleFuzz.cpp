// Nib texts through the caption writer's readers: a title key ("[x]KEY.MAX:") split into its key, extra
// characters and flags and put back around a caption, and a segment label read for its value. No crash, no
// unbounded work, and the parts of a title hold no more than the title did.
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2SegmentedControl.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // No settings model: the parsing runs, the lookup behind it fails at once.
    CDRXV2LocalizeManager localize(nullptr);
    std::string key;
    std::optional<std::string> extra;
    std::uint64_t flags = 0;
    if (localize.getLocalizeTitle(text, key, extra, flags) == 0) {
        if (key.size() + (extra ? extra->size() : 0) > text.size())
            std::abort();
        if (flags > 7)
            std::abort();
        std::string caption = "Caption";
        localize.addString(caption, extra, flags);
        if (caption.size() > 8 + text.size())
            std::abort();
    }
    std::string caption;
    if (localize.getLocalizeStringWithTitle(text, &caption, nullptr) == 0)
        std::abort();
    CDRXV2SegmentedControl::segmentValueOfLabel(text);
    return 0;
}
