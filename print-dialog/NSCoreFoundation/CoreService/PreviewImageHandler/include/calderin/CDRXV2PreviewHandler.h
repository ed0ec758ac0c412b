// A preview handler: shows what the colour-adjustment settings do to a sample picture. It owns the
// engine handle over its source picture; each update reads the settings into a parameter set (the
// concrete handlers decide which and how), asks the engine whether anything changed since the last
// run and, only then, reprocesses into the preview bitmap. Pictures load on the first update. Main
// thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PreviewImage.h>
#include <calderin/CDRXV2SystemMemberAccess.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UIZeloColor.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <optional>
#include <string_view>

class CDRXV2CocoaPDESystem;

class CDRXV2PreviewHandler : public platform::Object, public CDRXV2SystemMemberAccess {
public:
    CDRXV2PreviewHandler() { initializeClass_CDRXPreviewHandler(); }
    ~CDRXV2PreviewHandler() override { cleanUpClass_CDRXPreviewHandler(); }

    // None given: -50. Subclasses call it first.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    // Loads both pictures and creates the engine handle over the source picture.
    OSStatus createPrevew();
    // Loads when needed, fills the parameter set, and processes when the engine finds it changed; a set
    // the engine refuses leaves the preview as it was.
    OSStatus updatePreviewImage();
    OSStatus disposePrevew();
    OSStatus setupZeloColorStrBitmapInfo();
    // Fill the parameter set from the current / default setting values; -50 here.
    virtual OSStatus setupZeloColorInfo() { return kDRXParamErr; }
    virtual OSStatus setupZeloColorDefaultInfo() { return kDRXParamErr; }
    OSStatus getPreviewImageContext(void** outContext);
    void fixesToDefaultImage() { mIsFixesToDefaultImage = true; }
    void setIsApplyDuty(bool isApplyDuty) { mIsApplyDuty = isApplyDuty; }
    bool isValidModuleHandler() const;
    // On failure the out value is not written.
    OSStatus getNVInt32ValueByDataID(DataID dataID, std::int64_t& outValue) const;
    OSStatus getNVInt32DefaultValueByDataID(DataID dataID, std::int64_t& outValue) const;

    virtual CDRXV2PreviewImage* getPreviewImage() const { return nullptr; }
    virtual CDRXV2PreviewImage* getOriginalImage() const { return nullptr; }

    const ZeloColorInfo& getZeloColorInfo() const { return mZeloColorInfo; }
    const ZeloColorStrBitmapInfo& getZeloColorStrBitmapInfo() const { return mZeloColorStrBitmapInfo; }
    bool isApplyDuty() const { return mIsApplyDuty; }

protected:
    OSStatus initializeClass_CDRXPreviewHandler();
    OSStatus cleanUpClass_CDRXPreviewHandler();

    // The shared frame of every handler's fill: the set is zeroed, `read` builds the new set from
    // setting values (through readSetting), and only a complete read replaces the zero set.
    template <class Read> OSStatus fillZeloColorInfo(Read&& read)
    {
        mZeloColorInfo = ZeloColorInfo {};
        return drxStatus([&] {
            ZeloColorInfo filled {};
            read(filled);
            mZeloColorInfo = filled;
        });
    }
    // Makes the handler's two pictures of its picture class and gives each the system object.
    template <class Picture> OSStatus makePictures(platform::Ref<Picture>& original, platform::Ref<Picture>& preview)
    {
        return drxStatus([&] {
            original = platform::makeRef<Picture>();
            preview = platform::makeRef<Picture>();
            DRX_REQUIRE(original && preview, kDRXMemFullErr);
            DRX_CHECK(original->onInitialize(mPDESystemP));
            DRX_CHECK(preview->onInitialize(mPDESystemP));
        });
    }
    // The setting's current or default value; a failed read raises -50.
    std::int64_t readSetting(DataID dataID, bool useDefault) const;
    // The colour settings' gamma table (0 220, 1 180, 2 150); any other value raises -50.
    static std::int64_t colourGamma(std::int64_t setting);

    UIHdlZeloColor* mInstance = nullptr;
    ZeloColorStrBitmapInfo mZeloColorStrBitmapInfo {};
    ZeloColorInfo mZeloColorInfo {};
    bool mIsFixesToDefaultImage = false;
    bool mIsApplyDuty = false;
};
