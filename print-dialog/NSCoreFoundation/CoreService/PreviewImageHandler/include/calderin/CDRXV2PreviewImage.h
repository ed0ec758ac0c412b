// A picture of a preview handler: the source picture (type 1), loaded from a PNG resource and drawn
// into an x R G B bitmap, or the preview bitmap (type 2) of the same size that the engine fills. The
// PNG is looked up by base name in "UIPluginResources" of the machine bundle, the resource plug-in
// bundle and the plug-in bundle, first found first. Main thread only.
#pragma once

#include <calderin/CDRXV2Image.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <cstdint>
#include <string>

class CDRXV2CGDataProvider;
class CDRXV2CocoaPDESystem;

class CDRXV2PreviewImage : public CDRXV2Image, public CDRXV2SystemMemberAccess {
public:
    enum PreviewImageType : std::int32_t { kNone = 0, kSourceImage = 1, kPreviewBitmap = 2 };

    CDRXV2PreviewImage() { initializeClass_CDRXPreviewImage(); }

    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    // Type 0: -50 and nothing loaded.
    OSStatus createPreviewImage(std::int32_t type);
    OSStatus setupPreviewImage();
    // The PNG data of the provider decoded into this picture's bitmap (drawn for a source picture);
    // data that cannot be decoded gives -50 and no bitmap.
    OSStatus loadPreviewImage(CDRXV2CGDataProvider* provider);
    // The engine's pixel format of the bitmaps: x R G B.
    std::int64_t getPreviewPixelFormat() const;
    // The PNG's base name; none here, each picture class names its own.
    virtual std::string getPreviewImageFileName() const { return {}; }
    std::int32_t getPreviewImageType() const { return mPreviewImageType; }


protected:
    OSStatus initializeClass_CDRXPreviewImage();

private:
    std::int32_t mPreviewImageType = kNone;
};
