// The state the two interpretations of a page share. During pass one it decides which images qualify,
// takes one record per placed image and gathers the pieces into groups: producers often cut one
// photograph into strips or tiles, and enhancement and red-eye correction must see it whole. A group is a
// set of pieces that touch or overlap on the page and share one rotation and one scale. After pass one
// the groups are merged once more and their source rectangles rebuilt into one pixel grid; then the
// photo passes run, and the second pass finds each image's processed pixels by its sequence number.
//
// Lives for the whole rewrite and owns the photo-enhancement binding; its groups live for one page
// (the output device disposes of them at the end of every page). Single-threaded.
#pragma once

#include "photo/FRect.h"

#include <imagelift/ImageliftTypes.h>

#include <cstdint>
#include <memory>

class Glint;
class GfxImageColorMap;
class RedEyeAccess;
class GfxState;
class PDFStream;
class PrintParameter;

// One piece of a group: an image as pass one saw it, and what the photo passes made of it.
struct SSamplingImageInfo {
    SSamplingImageInfo* next;
    FRect outputRect;
    std::int64_t width, height;
    std::int64_t outputWidth, outputHeight;
    std::uint8_t* sourcePixels; // 8-bit RGB, rows bottom-up; owned
    std::uint8_t* outputPixels; // owned
    std::int64_t imageNumber;
    std::uint8_t added;
    std::int64_t column, row;
    FRect sourceRect, deviceBox, unrotatedRect;
};

// One group of pieces.
struct pm_image_param {
    pm_image_param* next;
    std::int64_t pieceCount;
    SSamplingImageInfo* firstPiece;
    SSamplingImageInfo* lastPiece;
    std::uint8_t sampling;
    std::uint8_t stretchPermitted;
    std::int16_t groupType;
    std::int16_t fastMode;
    double angleX, angleY;
    FRect sourceRect, deviceBox, unrotatedRect;
    FRect referenceSourceRect, referenceUnrotatedRect;
    std::uint32_t colorSpace;
};

// What pass one hands over for one qualifying image.
struct PMSampInfoRecord {
    _StrBitmapInfo bitmap;
    FRect sourceRect;
    FRect deviceBox;
    std::uint8_t* pixels;
    double angleX, angleY;
    std::uint8_t softMask;
    FRect unrotatedRect;
    std::uint32_t colorSpace;
};

class TwoPass {
public:
    // Makes the enhancement binding when pass-mode word 2 asks for it; a binding without a job switches
    // enhancement off for the job.
    explicit TwoPass(PrintParameter* parameters);
    virtual ~TwoPass();
    TwoPass(const TwoPass&) = delete;
    TwoPass& operator=(const TwoPass&) = delete;

    // False without a binding.
    virtual bool IsAboveGlintVersion(std::uint32_t version) const;
    // Whether pass one collects the image; an image of other than 8 or 16 bits stops all collecting.
    virtual bool isGlintDataCheck(int width, int height, GfxImageColorMap* colorMap, GfxState* state, PDFStream* stream,
        int* maskColors, int kind, int mode, unsigned char unused);
    bool ChkSMaskContent(PDFStream* stream, long width, long height, GfxImageColorMap* colorMap);
    // Adopts the record's pixels; null when no group could be made (every group is then disposed of).
    pm_image_param* ProcessGlintPreSampling(PMSampInfoRecord* record);
    void PMRestructImageGroup();
    void RecalcSrcRect();
    // True when the rebuild failed.
    bool GetSrcRectfromRelativePosition(pm_image_param* group);
    void ProcessRedEye(PrintParameter* parameters);
    void ProcessGlint(PrintParameter* parameters);
    int ProcessGlintWithSampling(PrintParameter* parameters, pm_image_param* group);
    void ProcessGlintNoSampling(PrintParameter* parameters, pm_image_param* group);
    int SamplingObject(pm_image_param* group);
    int AllocateDestImageBuffer(SSamplingImageInfo* piece, _StrBitmapInfo* record);
    void ProcessFastDoEnhance(SSamplingImageInfo* piece);
    void DisposeElem(pm_image_param* group);
    void DisposeAllElem();

    // The processed piece of that image number on the current page, or null; `group` receives its group.
    SSamplingImageInfo* FindProcessed(std::int64_t imageNumber, pm_image_param** group = nullptr) const;
    void CountImage() { ++m_imageCount; }
    // Images are numbered per page, in drawing order: pass one and the rewrite count afresh on every
    // page, so a page that stops early cannot shift the numbers of the pages after it.
    void BeginPage() { m_imageCount = 0; }
    std::int64_t GetImageCount() const { return m_imageCount; }
    bool IsStopped() const { return m_stop != 0; }
    std::uint8_t GetSoftMaskFlag() const { return m_softMask; }
    pm_image_param* GetFirstGroup() const { return m_first; }
    Glint* GetGlint() const { return m_glint.get(); }

private:
    pm_image_param* AddElemInfoList(const PMSampInfoRecord& record);
    void PMMakeSamplingImageInfo(pm_image_param* group, const PMSampInfoRecord& record);

    std::uint8_t m_softMask = 0;
    PrintParameter* m_parameters;
    pm_image_param* m_first = nullptr;
    pm_image_param* m_last = nullptr;
    std::int64_t m_imageCount = 0;
    std::unique_ptr<Glint> m_glint;
    // The red-eye binding, made at the job's first red-eye correction.
    std::unique_ptr<RedEyeAccess> m_redEye;
    std::uint8_t m_stop = 0;
};
