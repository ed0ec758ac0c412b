// The wrapper of an image view, which shows images of the plug-in's UI resources.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <cstdint>
#include <string_view>

// A four-character type code written in the source ("caut"), packed big-endian.
consteval std::uint32_t drxOSType(std::string_view code)
{
    std::uint32_t value = 0;
    for (char c : code)
        value = (value << 8) | static_cast<unsigned char>(c);
    return code.size() == 4 ? value : 0;
}

class CDRXV2ImageView : public CDRXV2Control {
public:
    // Shows the file of the UI resources (machine bundle, resource plug-in, plug-in); -50 when it is not there or is no image.
    OSStatus setImageByFileNameWithSystemBundle(std::string_view fileName);
};
