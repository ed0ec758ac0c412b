// The photo passes over a page's groups: red-eye correction, then enhancement with or without sampling.
#include "interface/CPassManager.h"
#include "interface/PrintParameter.h"
#include "photo/Glint.h"
#include "photo/RedEyeAccess.h"
#include "photo/TwoPass.h"

#include <cstdlib>
#include <cstring>

namespace {

// Only the two sizes are filled in, narrowed to 32 bits; every other field stays zero, so a caller
// that needs a depth sets it afterwards.
_StrBitmapInfo recordOf(std::int64_t width, std::int64_t height)
{
    _StrBitmapInfo record {};
    record.width = std::int32_t(width);
    record.height = std::int32_t(height);
    return record;
}

// A piece that could not be processed passes on as it came from pass one.
void passUnchanged(SSamplingImageInfo* piece)
{
    // Output pixels mark a piece as done, so a second call on a finished piece changes nothing.
    if (piece->outputPixels)
        return;
    piece->outputRect = piece->sourceRect;
    piece->outputPixels = piece->sourcePixels;
    // The buffer changes owner instead of being copied; clearing the source pointer keeps it from
    // being freed twice. For a piece that was never decoded, both pointers end up null.
    piece->sourcePixels = nullptr;
    piece->outputWidth = piece->width;
    piece->outputHeight = piece->height;
}

} // namespace

void TwoPass::ProcessRedEye(PrintParameter* parameters)
{
    bool failed = false;
    try {
        // Bound once for the job: the framework stays loaded in any case, and looking its entry points
        // up again for every page took longer than correcting a page's photos.
        if (!m_redEye) {
            m_redEye = std::make_unique<RedEyeAccess>();
            failed = m_redEye->Initialize(parameters) != 0;
        }
        if (!failed)
            failed = std::int16_t(m_redEye->DoProcessRedEye(m_first)) != 0;
    } catch (...) {
        // An exception counts the same as a non-zero status and goes no further: the red-eye bit
        // is cleared in both pass-mode words and the page carries on.
        failed = true;
    }
    if (failed) {
        CPassManager* passes = parameters->GetPassManager();
        passes->SetNPassMode(2, CPassManager::kClear, CPassManager::kRedEye);
        passes->SetNPassMode(3, CPassManager::kClear, CPassManager::kRedEye);
    }
}

// Tries each group as a whole first and falls back to piece-by-piece enhancement on any status but
// 6. Without a binding or a job handle, the pixels just change owner.
void TwoPass::ProcessGlint(PrintParameter* parameters)
{
    for (pm_image_param* g = m_first; g; g = g->next) {
        if (m_glint && m_glint->GetJobHandle()) {
            (void)m_glint->CallPhotoSetColorSpace(int(g->colorSpace));
            if (ProcessGlintWithSampling(parameters, g) != 6) {
                // The fallback hands the group to the binding again, so the flag is cleared before
                // that call.
                g->sampling = 0;
                ProcessGlintNoSampling(parameters, g);
            }
        }
        for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
            passUnchanged(p);
            // This frees something only where the output lies in a buffer of its own, as after
            // full sampling; otherwise the source pointer is already null.
            std::free(p->sourcePixels);
            p->sourcePixels = nullptr;
        }
    }
}

int TwoPass::SamplingObject(pm_image_param* group)
{
    for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next) {
        _StrBitmapInfo record = recordOf(p->width, p->height);
        // The last argument is true for the final piece only, so a group of one piece sets it on
        // its first call.
        int status = m_glint->CallPhotoDoSamp(FPoint{p->sourceRect.x0, p->sourceRect.y0}, &record, p->sourcePixels,
            p == group->lastPiece);
        if (status != 0)
            return status;
    }
    return 0;
}

// Sizes the output from the rectangle the binding gives back. On failure the piece has no new
// buffer though its rectangle and sizes may have changed; the fallback path sets them again.
int TwoPass::AllocateDestImageBuffer(SSamplingImageInfo* piece, _StrBitmapInfo* record)
{
    FRect rect = piece->sourceRect;
    int status = m_glint->CallPhotoGetSizeInfo(&rect);
    if (status != 0)
        return status;
    piece->outputRect = rect;
    // Fractions are cut off here: a width of 99.6 gives 99 pixels.
    record->width = std::int32_t(GetFRectWidth(&rect));
    record->height = std::int32_t(GetFRectHeight(&rect));
    piece->outputWidth = record->width;
    piece->outputHeight = record->height;
    // Tested before the multiplication, because a negative size would become a huge unsigned one.
    if (record->width <= 0 || record->height <= 0)
        return kDriverMemFullErr;
    piece->outputPixels = static_cast<std::uint8_t*>(std::calloc(std::size_t(record->width) * std::size_t(record->height), 3));
    return piece->outputPixels ? 0 : kDriverMemFullErr;
}

// Enhances in the source buffer itself and then makes that buffer the output, so the size cannot
// change and no second buffer is needed.
void TwoPass::ProcessFastDoEnhance(SSamplingImageInfo* piece)
{
    piece->outputWidth = piece->width;
    piece->outputHeight = piece->height;
    if (piece->sourcePixels) {
        _StrBitmapInfo record = recordOf(piece->width, piece->height);
        m_glint->CallPhotoDoEnhance(&record, piece->sourcePixels);
    }
    piece->outputRect = piece->sourceRect;
    std::free(piece->outputPixels);
    piece->outputPixels = piece->sourcePixels;
    piece->sourcePixels = nullptr;
}

// Only 6 means success. The others tell how far it got: 1 not sampled or not created, 2 undecoded
// piece, setup or sampling, 3 output buffers, 4 adding sources, 5 fetching results. Once created,
// the photo object is destroyed exactly once on every return.
int TwoPass::ProcessGlintWithSampling(PrintParameter*, pm_image_param* group)
{
    if (!group->sampling || m_glint->CallPhotoCreate(group) != 0)
        return 1;
    // Adding a half before the cut rounds to the nearest pixel: 99.6 becomes 100, 99.4 becomes 99.
    _StrBitmapInfo source = recordOf(std::int64_t(GetFRectWidth(&group->sourceRect) + 0.5f),
        std::int64_t(GetFRectHeight(&group->sourceRect) + 0.5f));
    _StrBitmapInfo destination = recordOf(std::int64_t(GetFRectWidth(&group->unrotatedRect) + 0.5f),
        std::int64_t(GetFRectHeight(&group->unrotatedRect) + 0.5f));
    for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next) {
        // A piece that pass one could not decode cannot be sampled with the rest.
        if (!p->sourcePixels) {
            m_glint->CallPhotoDestroy();
            return 2;
        }
    }
    if (m_glint->CallPhotoInit(group, &source, &destination, 1) != 0 || SamplingObject(group) != 0) {
        m_glint->CallPhotoDestroy();
        return 2;
    }
    int result = 6;
    if (group->fastMode) {
        for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next)
            ProcessFastDoEnhance(p);
    } else {
        // All buffers are allocated before any source is added, so status 3 can return early with
        // nothing to release.
        for (SSamplingImageInfo* p = group->firstPiece; p && result == 6; p = p->next) {
            _StrBitmapInfo record {};
            if (AllocateDestImageBuffer(p, &record) != 0)
                result = 3;
        }
        for (SSamplingImageInfo* p = group->firstPiece; p && result == 6; p = p->next) {
            _StrBitmapInfo record = recordOf(p->width, p->height);
            if (m_glint->CallPhotoSrcAdd(FPoint{p->sourceRect.x0, p->sourceRect.y0}, &record, p->sourcePixels) != 0)
                result = 4;
            else
                p->added = 1;
        }
        for (SSamplingImageInfo* p = group->firstPiece; p && result == 6; p = p->next) {
            _StrBitmapInfo record = recordOf(p->outputWidth, p->outputHeight);
            record.bitsPerPixel = 24;
            if (m_glint->CallPhotoGetDest(p->outputRect, &record, p->outputPixels) != 0)
                result = 5;
        }
        // One failed piece discards the output of the whole group. The null pointers matter:
        // passUnchanged would otherwise take a half-filled buffer for a result.
        if (result != 6) {
            for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next) {
                std::free(p->outputPixels);
                p->outputPixels = nullptr;
            }
        }
        if (result == 3) {
            m_glint->CallPhotoDestroy();
            return 3;
        }
    }
    // After a failed add, only the pieces added before it carry the flag, and they are released
    // while the photo object still exists.
    for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next) {
        if (p->added) {
            m_glint->CallPhotoSrcRelease(p->sourceRect);
            p->added = 0;
        }
    }
    m_glint->CallPhotoDestroy();
    return result;
}

void TwoPass::ProcessGlintNoSampling(PrintParameter*, pm_image_param* group)
{
    for (SSamplingImageInfo* p = group->firstPiece; p; p = p->next) {
        // Each piece gets its own create, init and destroy, with equal source and destination
        // sizes, so one failure leaves the other pieces unaffected.
        if (p->sourcePixels && m_glint->CallPhotoCreate(group) == 0) {
            _StrBitmapInfo record = recordOf(p->width, p->height);
            _StrBitmapInfo same = record;
            if (m_glint->CallPhotoInit(group, &record, &same, 1) == 0)
                ProcessFastDoEnhance(p);
            m_glint->CallPhotoDestroy();
        }
        passUnchanged(p);
    }
}
