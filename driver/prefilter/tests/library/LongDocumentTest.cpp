// The rewrite of a long document stays of the document's order of size, in its output and in what it
// holds while it runs: each font's glyphs are written once however many pages show them, and a page's
// images and streams are let go once it is done.
#include "LumisiftJob.h"
#include "../LongTextDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LONG_DOCUMENT_HEAP_HOOKS 1
// The sanitizers' allocator interface (g++ ships no header of it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
    void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

using namespace lumisift_test;

namespace {

#ifdef LONG_DOCUMENT_HEAP_HOOKS
// The most bytes held at once above what was held when the measure began, counted by the sanitizer's
// allocator hooks on every thread.
std::atomic<bool> g_measuring {false};
std::atomic<std::int64_t> g_held {0};
std::atomic<std::int64_t> g_peak {0};

void onAllocation(const volatile void*, std::size_t size)
{
    if (!g_measuring.load(std::memory_order_relaxed))
        return;
    const std::int64_t held = g_held.fetch_add(std::int64_t(size), std::memory_order_relaxed) + std::int64_t(size);
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void onRelease(const volatile void* block)
{
    if (g_measuring.load(std::memory_order_relaxed))
        g_held.fetch_sub(std::int64_t(__sanitizer_get_allocated_size(block)),
            std::memory_order_relaxed);
}
#endif

// The peak of the heap above its level before `run`; nothing in a build without a sanitizer's hooks.
std::optional<std::int64_t> heapPeakOf(const std::function<void()>& run)
{
#ifdef LONG_DOCUMENT_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onAllocation, &onRelease) != 0;
    g_held = 0;
    g_peak = 0;
    g_measuring = installed;
    run();
    g_measuring = false;
    if (installed)
        return g_peak.load();
#else
    run();
#endif
    return std::nullopt;
}

} // namespace

TEST(LongDocument, ARewriteOfManyPagesOfTheSameFontsStaysWithinAFewTimesTheDocument)
{
    const auto few = long_text::document(30), many = long_text::document(300);
    if (!few || !many)
        GTEST_SKIP() << "the text or the faces to set it in are not installed (" << long_text::kText << ")";
    LumisiftJob job;
    Conversion shortRun, longRun;
    const auto shortPeak = heapPeakOf([&] { shortRun = job.convert(*few); });
    const auto longPeak = heapPeakOf([&] { longRun = job.convert(*many); });
    ASSERT_EQ(shortRun.converted, 0);
    ASSERT_EQ(longRun.converted, 0);
    auto output = longRun.document();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->pageCount(), 300u);
    EXPECT_FALSE(longRun.keepsFonts()) << "every page is rewritten";

    // Glyph outlines written where they stand took about a hundred times the document.
    const double in = double(many->size()), out = double(longRun.pdf.size());
    EXPECT_LT(out, 2.5 * in) << in << " bytes rewritten to " << out;
    // Each page more costs about what it costs the document.
    const double addedIn = double(many->size() - few->size()), addedOut = double(longRun.pdf.size() - shortRun.pdf.size());
    EXPECT_LT(addedOut, 2.5 * addedIn);

    if (!shortPeak || !longPeak)
        return; // no allocator hooks to count with in this build
    // Ten times the pages hold little more at once: what grows is the reading of the document and the
    // new document itself, not a page's fonts, images or resources.
    const double addedHeld = double(*longPeak - *shortPeak);
    EXPECT_LT(addedHeld, 16 * addedIn) << "held " << *shortPeak << " bytes for the short document, " << *longPeak
                                       << " for the long one of " << in << " bytes";
    EXPECT_LT(double(*longPeak), 16 * in + double(16 << 20));
}
