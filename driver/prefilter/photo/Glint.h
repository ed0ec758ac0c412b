// The prefilter's binding of the outside photo-enhancement framework: loads it by path, owns its job
// handle and the handle of the photo being processed, fills its records from the print settings and
// turns the prefilter's floating-point rectangles into the framework's integer coordinates.
//
// One per rewrite job, made by the two-pass state when photo enhancement is asked for; it has a job
// handle only when everything it needs was there (the caller tells success by that alone).
#pragma once

#include "photo/FRect.h"

#include <imagelift/ImageliftTypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class CCFBundle;
class PrintParameter;
struct pm_image_param;

// A bundle for the folder at the path; -4960 when none results.
short LoadFrameworkBundle(std::unique_ptr<CCFBundle>* out, const char* posixPath);

// One entry point of the photo-enhancement framework and where its address goes.
struct ImageliftEntry {
    const char* name;
    void** slot;
};
// Binds the framework the job's PPD names and looks the entries up in order: the PPD's code, -4960 for
// no bundle, -2802 at the first missing entry point.
short BindImagelift(PrintParameter* parameters, std::unique_ptr<CCFBundle>* bundle, const ImageliftEntry* entries,
    std::size_t count);

class Glint {
public:
    static constexpr short kMissingEntryPoint = -2802;
    static constexpr short kNoBundle = -4960;

    explicit Glint(PrintParameter* parameters);
    ~Glint();
    Glint(const Glint&) = delete;
    Glint& operator=(const Glint&) = delete;

    short GetGlintProc();
    bool IsAboveGlintVersion(std::uint32_t version) const;
    int CallPhotoCreateJob();
    int CallPhotoCreate(pm_image_param* group);
    // 0x10000 (the fast path) sets the group's fast-mode flag and counts as success.
    int CallPhotoInit(pm_image_param* group, _StrBitmapInfo* source, _StrBitmapInfo* destination, std::uint32_t mode);
    // 20 counts as success.
    int CallPhotoDoSamp(FPoint origin, _StrBitmapInfo* bitmap, std::uint8_t* pixels, bool last);
    // Widened by the margins of the last PhotoInit; on failure the rectangle becomes all zeros.
    int CallPhotoGetSizeInfo(FRect* rect);
    int CallPhotoSrcAdd(FPoint origin, _StrBitmapInfo* bitmap, std::uint8_t* pixels);
    int CallPhotoGetDest(FRect rect, _StrBitmapInfo* bitmap, std::uint8_t* pixels);
    void CallPhotoSrcRelease(FRect rect);
    void CallPhotoDoEnhance(_StrBitmapInfo* bitmap, std::uint8_t* pixels);
    void CallPhotoDestroy();
    int CallPhotoSetColorSpace(int code);
    void CleanupClass();

    static void ReCalcFRect(FRect rect, int* x0, int* y0, int* x1, int* y1);
    static void ReCalibCGPoint(FPoint point, int* x, int* y, int width, int height);

    void* GetJobHandle() const { return m_job; }
    const _GlintInfo& GetGlintInfo() const { return m_info; }

private:
    void completeRecord(_StrBitmapInfo* bitmap) const;

    PhotoGetSupportInfoProc m_getSupportInfo = nullptr;
    PhotoCreateJobProc m_createJob = nullptr;
    PhotoDestroyJobProc m_destroyJob = nullptr;
    PhotoCreateProc m_create = nullptr;
    PhotoInitProc m_init = nullptr;
    PhotoDoSampProc m_doSamp = nullptr;
    PhotoGetSizeInfoProc m_getSizeInfo = nullptr;
    PhotoSrcAddProc m_srcAdd = nullptr;
    PhotoDestGetProc m_destGet = nullptr;
    PhotoSrcReleaseProc m_srcRelease = nullptr;
    PhotoDestroyProc m_destroy = nullptr;
    PhotoDoEnhanceProc m_doEnhance = nullptr;
    PhotoSetColorSpaceProc m_setColorSpace = nullptr;
    _GlintInfo m_info {};
    void* m_job = nullptr;
    std::int32_t m_enhance = 0;
    std::int32_t m_stretch = 0;
    std::int32_t m_fixedValue = 0x1680000;
    std::int32_t m_format = 1;
    std::int32_t m_supportMask = 0;
    std::int32_t m_further = 0;
    _GlintExtParam m_ext {};
    void* m_photo = nullptr;
    std::int32_t m_initWord = 0;
    std::int32_t m_marginLeft = 0, m_marginTop = 0, m_marginRight = 0, m_marginBottom = 0;
    PrintParameter* m_parameters;
    std::unique_ptr<CCFBundle> m_bundle;
};
