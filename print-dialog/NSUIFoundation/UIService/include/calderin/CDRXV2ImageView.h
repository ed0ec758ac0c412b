// The wrapper of an image view, which shows images of the plug-in's UI resources.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <cstdint>
#include <string_view>

class CDRXV2ImageView : public CDRXV2Control {
public:
    // Shows the file of the UI resources (machine bundle, resource plug-in, plug-in); -50 when it is not there or is no image.
    OSStatus setImageByFileNameWithSystemBundle(std::string_view fileName);
};
