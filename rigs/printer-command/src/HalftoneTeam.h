// The halftoning handles of a page, each on a thread of its own, and a writer thread: batches of line
// pairs, handed over in page order, are halftoned while the caller reads the next batch, and the writer
// hands each batch's planes on, batch after batch in page order, while the handles halftone the next.
//
// A handle's dither makes a line from its own pixels and its place on the page, and from the colour
// conversion's noise, which steps once per call from the handle's last page end. So ordered dither
// takes several handles, each a run of every batch's pairs: a handle that leaves calls to the others
// steps its noise with calls of no pixels, and every pair comes out as one handle alone would make it,
// byte for byte. Error diffusion carries each plane's error from line to line: it gets one handle.
//
// Threads: submit(), finish(), discard() and pageEnd() come from one thread, the caller's. A handle is
// used on its own thread only, in submission order, and the raster writer on the writer thread only,
// batch after batch. A batch's rows, planes and statuses are written by the runs before they signal
// the batch's semaphore and read by the writer after it has waited for them all; what the writer
// answers is read by the caller after the writer has signalled the batch written. While discard() waits,
// the writer hands nothing more on.
#pragma once

#include "StageLibraries.h"

#include <platform/core/Dispatch.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace printer_command {

// What the tone-modification callback of one handle reads: every ink's tone curve at the mode's
// density, and the ink count the library gives on the handle's first call.
struct ToneRecord {
    uint32_t density = 100;
    uint32_t* curve = nullptr;  // 256 entries in 12.4 fixed point
    int inks = 0;
};

class HalftoneTeam {
public:
    struct Pair {
        uint32_t line = 0;            // the raster of its first line
        unsigned lines = 0;           // 1 or 2
        const uint8_t* rows[2] = {};  // RGBA, width * 4 bytes each
    };
    // A handle for the page's width with its callback reading `tone`, or null with the library's status.
    using Opener = std::function<HalftoneHandle*(ToneRecord& tone, int32_t* status)>;
    // Takes the planes of raster `raster` (the inks one after the other), on the writer thread: 0, or the
    // status that stops the batch's writing.
    using RasterWriter = std::function<int32_t(uint32_t raster, const uint8_t* planes)>;

    // `handles` handles from `open` (at least one) for lines `width` pixels wide, each halftoned into
    // `inks` planes of `stride` bytes, which go to `write`. Null, with the status, when one cannot be
    // opened.
    static std::unique_ptr<HalftoneTeam> create(const HalftoneApi& api, unsigned handles, uint32_t width, std::size_t stride,
        int inks, const Opener& open, RasterWriter write, int32_t* status);
    ~HalftoneTeam();
    HalftoneTeam(const HalftoneTeam&) = delete;
    HalftoneTeam& operator=(const HalftoneTeam&) = delete;

    uint32_t width() const { return m_width; }
    // Copies the pairs' rows and starts halftoning them after the pairs submitted before on the page;
    // the writer takes their rasters after those of the batches before.
    void submit(const std::vector<Pair>& pairs);
    std::size_t pending() const { return m_pending.size(); }
    // What came of a batch: the library's status of its first pair that failed (the rasters of the
    // pairs before it were written) and the writer's status that stopped its writing, or 0 each.
    struct Outcome {
        int32_t halftoned = 0;
        int32_t written = 0;
    };
    // Waits until the oldest batch submitted is written.
    Outcome finish();
    // Waits for every batch and drops them; the rasters not yet written are never written.
    void discard();
    // The page has ended (every batch finished): each handle starts its noise (and its error buffers) again.
    void pageEnd();

private:
    struct Member;
    struct Batch;

    HalftoneTeam(const HalftoneApi& api, uint32_t width, std::size_t stride, int inks, RasterWriter write);
    // Pairs [begin, end) of the batch on member `m`, whose pairs are calls `first` on of the page.
    void run(Member& m, Batch& batch, uint64_t first, std::size_t begin, std::size_t end);
    // On the writer thread: waits for the batch's runs and writes the rasters they made.
    void write(Batch& batch);

    HalftoneApi m_api;
    uint32_t m_width;
    std::size_t m_stride;
    int m_inks;
    std::size_t m_lineBytes;
    RasterWriter m_write;
    std::vector<std::unique_ptr<Member>> m_members;
    std::shared_ptr<platform::DispatchQueue> m_writer;
    std::atomic<bool> m_discarding{false};
    uint64_t m_calls = 0;  // pairs submitted on the page so far
    std::deque<std::unique_ptr<Batch>> m_pending;
    std::vector<std::unique_ptr<Batch>> m_spare;    // batches to fill again
};

} // namespace printer_command
