// The system icon of a file type at an icon family's size: "is32" 16 x 16 points, "il32" 32 x 32.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/Image.h>

#include <cstdint>

class CDRXV2Icon : public platform::Object {
public:
    // Disposes the current icon first; an unknown family gives -50 and no icon.
    OSStatus createSystemIconImage(std::uint32_t fileType, std::uint32_t iconFamilyDataType);
    OSStatus disposeIconImage();
    const platform::ui::ImageRef& getImage() const { return mImageP; }
    bool isValid() const { return mImageP != nullptr; }

private:
    platform::ui::ImageRef mImageP;
};
