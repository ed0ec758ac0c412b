// Error-diffusion kernels of the monochrome-photo path: the colour path's block scheme run on
// grey-word cells at page positions, inside the frame the dither kernels use.
#include "EdBlockScheme.h"
#include "ZeloHalftone.h"
#include "ZeloKernelFrame.h"

namespace {

using namespace edscheme;
using zeloframe::MonoKernel;
using zeloframe::MonoWalk;

// Halftones one ink of one band by error diffusion, turning each grey word into four cell amounts
// and those into dot levels. zeloEdKernel hands a block function to the kernel frame, which walks
// the line and calls it, and finishLine then closes each stage. The macro stamps out one function
// per bit depth and resolution mode, and zelo_ed_kernel_for picks among them. The error lines
// belong to the diffusion record and outlive the call.
template <int Bits>
void zeloEdKernel(const ClassInfo& c, uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,
    const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,
    MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int inkPosition)
{
    if (!ed || inkPosition < 0 || inkPosition > 9 || !ed->errorLine[inkPosition] || !ed->spareLine[inkPosition])
        return;
    Noise noise;
    noise.g = QRVGetRandUint32(rand);
    Diffusion first, second;
    // Two-bit dots go through two stages, the first on the spare line and the second on the error
    // line. One-bit dots have a single stage, which uses the error line itself.
    first.E = Bits == 1 ? ed->errorLine[inkPosition] : ed->spareLine[inkPosition];
    second.E = ed->errorLine[inkPosition];
    first.zeroRun = second.zeroRun = c.zeroRun;
    const int32_t* thresholds = ed->threshold;
    MonoKernel<Bits> kernel{{nullptr, nullptr}, {0, 0}, table};
    auto block = [&](int position, uint32_t w, const MonoWalk& walk, uint32_t* level) {
        const uint32_t bytes[4] = {w >> 24, (w >> 16) & 0xff, (w >> 8) & 0xff, w & 0xff};
        for (int p = 0; p < 4; ++p)
            level[p] = 0;
        if (Bits == 1) {
            int32_t a[4];
            for (int p = 0; p < 4; ++p)
                a[p] = static_cast<int32_t>((*table)[bytes[p]][0]);
            noise.advance(17);
            runStage(first, c, position, a, level, Stage::OneBit, thresholds, noise);
            return;
        }
        const uint32_t cells[4] = {walk.at(0), walk.at(1), walk.at(2), walk.at(3)};
        twoBitBlock(first, second, c, position, bytes, table, cells, level, thresholds, noise);
    };
    int last = kernel.run(rows, gray, matrix, x, pixels, bitOffset, ditherStart, block);
    if (last < 0)
        last = 0;
    finishLine(first, last);
    if (Bits == 2)
        finishLine(second, last);
}

} // namespace

#define ZELO_ED_KERNEL(name, bits, zero, kind)                                                                   \
    void name(uint8_t* const* rows, const ZeloInkTable* table, const uint32_t* gray,                          \
        const DITHER_MATRIX_INFO_STRUCT_TAG* matrix, int x, int pixels, int bitOffset, uint32_t ditherStart,    \
        MPS_RAND_STRUCT* rand, const ZELO_ERROR_DIFFUSION_STRUCT* ed, int*, int inkPosition)                     \
    {                                                                                                        \
        zeloEdKernel<bits>({zero, kind, bits == 2, false, true}, rows, table, gray, matrix, x, pixels, bitOffset, \
            ditherStart, rand, ed, inkPosition);                                                             \
    }

ZELO_ED_KERNEL(zelo_halftone_ed_1bit_mode1x1, 1, 5, 0)
ZELO_ED_KERNEL(zelo_halftone_ed_1bit_mode2x1, 1, 7, 2)
ZELO_ED_KERNEL(zelo_halftone_ed_2bit_mode1x1, 2, 5, 0)
ZELO_ED_KERNEL(zelo_halftone_ed_2bit_mode2x1, 2, 7, 2)
ZELO_ED_KERNEL(zelo_halftone_ed_2bit_mode4x1, 2, 12, 3)

ZeloKernel zelo_ed_kernel_for(int parameter)
{
    // These numbers have to match the tables in QRVZeloEdParameter and the list ZeloInitEd
    // accepts. Equal resolutions with one-bit dots give 7 and so the one-bit 1x1 kernel; 0, for no
    // diffusion, falls through to null.
    switch (parameter) {
    case 1: return zelo_halftone_ed_2bit_mode1x1;
    case 3: return zelo_halftone_ed_2bit_mode2x1;
    case 5: return zelo_halftone_ed_2bit_mode4x1;
    case 7: return zelo_halftone_ed_1bit_mode1x1;
    case 8: return zelo_halftone_ed_1bit_mode2x1;
    default: return nullptr;
    }
}
