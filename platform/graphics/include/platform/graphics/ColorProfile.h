// An ICC colour profile (lcms2), read from a file or from bytes.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::graphics {

class ColorProfile final : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.graphics.profile";
    // A profile file larger than this is refused before it is read.
    static constexpr std::size_t maxProfileSize = 64u << 20;

    // Refuses what lcms2 cannot parse as an ICC profile.
    static Expected<Ref<ColorProfile>> openFile(const std::filesystem::path& path);
    static Expected<Ref<ColorProfile>> openData(std::span<const std::uint8_t> bytes);
    // Takes over a profile that lcms2 made (a cmsHPROFILE, closed with the object); null for none.
    static Ref<ColorProfile> adoptHandle(void* profile);
    // The built-in sRGB profile.
    static Ref<ColorProfile> sRGB();
    // Adobe RGB (1998) from its published primaries, D65 white point and gamma 563/256.
    static Ref<ColorProfile> adobeRGB1998();

    // The raw bytes of the tag with that four-character signature ('desc' is 0x64657363); nothing when the
    // profile has no such tag.
    std::optional<std::vector<std::uint8_t>> tag(std::uint32_t signature) const;
    // The ICC data colour space signature ('RGB ', 'GRAY', 'CMYK' ...).
    std::uint32_t colorSpaceSignature() const;
    // The profile's English description, "" when it has none.
    std::string description() const override;
    // The whole profile as ICC bytes.
    std::vector<std::uint8_t> data() const;

    void* handle() const { return m_profile; } // cmsHPROFILE

private:
    explicit ColorProfile(void* profile) : m_profile(profile) {}
    ~ColorProfile() override;
    void* m_profile;
};

} // namespace platform::graphics
