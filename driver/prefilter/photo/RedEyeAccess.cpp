// The red-eye correction binding.
#include "photo/RedEyeAccess.h"

#include "interface/CPassManager.h"
#include "interface/CPreFilterPPDFile.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"
#include "photo/Glint.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFString.h>

#include <iterator>

// Corrects red eye in the collected image groups through entry points bound at run time.
// Initialize must succeed first, since it fills the function pointers that DoProcessRedEye calls.
// Each group becomes one framework image, assembled from its pieces and corrected as a whole.
// Afterwards the pixels either stay in place for the glint pass or become the pieces' output.
RedEyeAccess::RedEyeAccess() = default;
RedEyeAccess::~RedEyeAccess() = default;

short RedEyeAccess::Initialize(PrintParameter* parameters)
{
    if (!parameters)
        return short(kDriverParamErr);
    m_parameters = parameters;
    short status = GetRedEyeProc();
    m_ready = status == 0;
    return status;
}

short RedEyeAccess::GetRedEyeProc()
{
    const ImageliftEntry entries[] = {{"DRVRedEye_InitializeJob", reinterpret_cast<void**>(&m_initializeJob)},
        {"DRVRedEye_TerminateJob", reinterpret_cast<void**>(&m_terminateJob)},
        {"DRVRedEye_Start", reinterpret_cast<void**>(&m_start)}, {"DRVRedEye_End", reinterpret_cast<void**>(&m_end)},
        {"DRVRedEye_SetImage", reinterpret_cast<void**>(&m_setImage)},
        {"DRVRedEye_AutoRemove", reinterpret_cast<void**>(&m_autoRemove)}};
    return BindImagelift(m_parameters, &m_bundle, entries, std::size(entries));
}

int RedEyeAccess::DoProcessRedEye(pm_image_param* groups)
{
    // Readiness is tested first because the function pointers may still be null before a
    // successful bind.
    if (!m_ready || m_initializeJob(nullptr) != 0)
        return kDriverParamErr;
    try {
        for (pm_image_param* g = groups; g; g = g->next) {
            void* handle = nullptr;
            const auto width = (unsigned long)(GetFRectWidth(&g->sourceRect) + 0.5f);
            const auto height = (unsigned long)(GetFRectHeight(&g->sourceRect) + 0.5f);
            // A failed start ends the loop over the groups, but the job is still terminated below.
            if (m_start(&handle, width, height, 8, 0) != 0 || !handle)
                break;
            for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
                if (!p->sourcePixels)
                    continue;
                // Adding 0.5 before truncating rounds to the nearest pixel: 119.6 becomes 120.
                const auto x = (unsigned long)(float(p->sourceRect.x0 + 0.5));
                const auto y = (unsigned long)(float(p->sourceRect.y0 + 0.5));
                const auto w = (unsigned long)(GetFRectWidth(&p->sourceRect) + 0.5f);
                const auto h = (unsigned long)(GetFRectHeight(&p->sourceRect) + 0.5f);
                if (m_setImage(handle, x, y, w, h, (unsigned long)(p->width * 3), p->sourcePixels) != 0)
                    break;
            }
            (void)m_autoRemove(handle);
            (void)m_end(&handle);
        }
        (void)m_terminateJob(nullptr);
    } catch (...) {
    }
    CPassManager* passes = m_parameters->GetPassManager();
    // With glint still to come, the pixels must stay in sourcePixels as that pass's input.
    if (std::uint32_t(passes->GetNPassMode(2)) & CPassManager::kGlint)
        return 0;
    for (pm_image_param* g = groups; g; g = g->next) {
        for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
            p->outputRect = p->sourceRect;
            p->outputPixels = p->sourcePixels;
            // Clearing the source leaves one owner; TwoPass::DisposeElem frees both pointers and
            // would otherwise free the same buffer twice.
            p->sourcePixels = nullptr;
            p->outputWidth = p->width;
            p->outputHeight = p->height;
        }
    }
    return 0;
}

int RedEyeAccess::Terminate()
{
    // DoProcessRedEye refuses to run from here on until Initialize succeeds again.
    m_ready = 0;
    return 0;
}
