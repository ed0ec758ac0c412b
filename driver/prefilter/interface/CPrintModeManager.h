// The photo-enhancement and whole-page-rotation settings of a prefilter job, read and scaled from the
// print settings, and the records handed to the photo-enhancement framework. Every getter returns 0 or
// the setting manager's code and writes its out-parameter only on success; there are no defaults.
#pragma once

#include <imagelift/ImageliftTypes.h>

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CPassManager;
class CPreFilterDataManager;
class CPreFilterPPDFile;
class CSettingManager;

class CPrintModeManager {
public:
    virtual ~CPrintModeManager() = default;

    DriverStatus OnInitialize(CPreFilterDataManager* dataManager, CPassManager* passManager);
    DriverStatus SetGlintMode();

    // "NVRotate180" is 1 and "Nup" is 0; false when either is missing.
    bool NeedPDFRotate() const;
    DriverStatus GetGamma(std::uint32_t* gamma) const;
    DriverStatus GetGlintDCamera(std::int32_t* value) const;
    DriverStatus GetGlintGain(std::int32_t* value) const;
    DriverStatus GetGlintFilter(std::int32_t* value) const;
    DriverStatus GetGlintTone(std::int32_t* value) const;
    DriverStatus GetMediaID(std::int32_t* value) const;
    DriverStatus GetInputResolution(std::int32_t* horizontal, std::int32_t* vertical) const;
    DriverStatus GetColorCorrectionType(std::int32_t* value) const;
    DriverStatus GetGlintVersion(std::int32_t* value) const;
    // -50 unless pass-mode word 2 asks for photo enhancement.
    DriverStatus GetPtrInfo2(_PrtInfo2& info) const;
    DriverStatus GetGlintInfo(_GlintInfo& info) const;
    // The strings go to the record's owner.
    DriverStatus GetGlintExternInfo(_GlintExtParam& info) const;
    std::int32_t GetEnhance() const { return m_enhance; }
    std::int32_t GetStretch() const { return m_stretch; }
    CPreFilterPPDFile* GetPPDFile() const;
    CSettingManager* GetSettingManager() const { return m_settings; }

private:
    DriverStatus read(const char* key, std::int32_t* value) const;

    CPreFilterDataManager* m_dataManager = nullptr;
    CSettingManager* m_settings = nullptr;
    CPreFilterPPDFile* m_ppd = nullptr;
    std::int32_t m_colorCorrectionType = 0;
    std::int32_t m_enhance = 0;
    std::int32_t m_stretch = 0;
    CPassManager* m_passManager = nullptr;
};
