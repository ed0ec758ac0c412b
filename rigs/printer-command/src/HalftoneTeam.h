// The halftoning handles of a page, each with the lines and planes it works on: line pairs halftoned in
// page order on one handle, or, for ordered dither, runs of them on several handles at once.
//
// A handle's dither makes a line from its own pixels and its place on the page, and from the colour
// conversion's noise, which steps once per call from the handle's last page end. A handle that leaves
// calls to the others steps its noise with calls of no pixels, so every pair comes out as one handle
// alone would make it, byte for byte. Error diffusion carries each plane's error from line to line: it
// gets one handle.
//
// Threads: halftone() runs the first run itself and the others on a queue of its own, and returns when
// all have finished; a handle, its lines and its tone record belong to the one run that uses it.
#pragma once

#include "StageLibraries.h"

#include <platform/core/Dispatch.h>

#include <cstdint>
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

    // `handles` handles from `open` (at least one) for lines `width` pixels wide, each halftoned into
    // `inks` planes of `stride` bytes. Null, with the status, when one cannot be opened.
    static std::unique_ptr<HalftoneTeam> create(const HalftoneApi& api, unsigned handles, uint32_t width, std::size_t stride,
        int inks, const Opener& open, int32_t* status);
    ~HalftoneTeam();
    HalftoneTeam(const HalftoneTeam&) = delete;
    HalftoneTeam& operator=(const HalftoneTeam&) = delete;

    uint32_t width() const { return m_width; }
    // Halftones the pairs, which follow the pairs of the calls before on the page. 0, or the library's
    // status of the first pair that failed, whose index goes to `failed`; the pairs before it are made.
    int32_t halftone(const std::vector<Pair>& pairs, std::size_t* failed);
    // Line `line` of pair `pair` of the last call: the planes one after the other.
    const uint8_t* planes(std::size_t pair, unsigned line) const;
    // The page has ended: every handle starts its noise (and its error buffers) again.
    void pageEnd();

private:
    struct Member {
        HalftoneHandle* handle = nullptr;
        ToneRecord tone;
        uint64_t calls = 0;          // calls since its last page end
        std::vector<uint8_t> lines;    // two padded lines
        std::vector<uint8_t> nothing;  // the planes of the calls that only step the noise
    };

    HalftoneTeam(const HalftoneApi& api, uint32_t width, std::size_t stride, int inks);
    // Pairs [begin, end) of `pairs` on member `m`; the status of each goes to m_statuses.
    void run(Member& m, const std::vector<Pair>& pairs, std::size_t begin, std::size_t end);

    HalftoneApi m_api;
    uint32_t m_width;
    std::size_t m_stride;
    int m_inks;
    std::size_t m_lineBytes;
    std::vector<std::unique_ptr<Member>> m_members;
    std::shared_ptr<platform::DispatchQueue> m_queue;  // null with one member
    uint64_t m_calls = 0;                              // pairs halftoned on the page so far
    std::vector<uint8_t> m_planes;                     // two lines of planes for each pair
    std::vector<int32_t> m_statuses;
};

} // namespace printer_command
