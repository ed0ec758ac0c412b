// Hostile PDF bytes through the document reader: pages, boxes, the object tree and stream data.
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <cstdint>

using namespace platform::graphics;

namespace {

void walk(const PdfObject* object, int depth)
{
    // References can form a circle, so the depth limit ends the recursion: a root at 0 is followed
    // down to 6, seven levels in all.
    if (!object || depth > 6)
        return;
    (void)object->type();
    (void)object->streamData();
    for (std::size_t i = 0; i < object->count() && i < 16; ++i)
        walk(object->at(i), depth + 1);
    // Parent leads back up the page tree; following it would spend the depth on objects above the
    // page.
    for (const auto& key : object->keys())
        if (key != "Parent")
            walk(object->get(key), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: the input outlives the document, which is local to this call.
    auto doc = PdfDocument::create(DataProvider::withBytes(data, size));
    if (!doc)
        return 0;
    for (std::size_t n = 1; n <= (*doc)->pageCount() && n <= 4; ++n) {
        if (auto page = (*doc)->page(n)) {
            (void)page->box(PdfBox::Crop);
            (void)page->drawingTransform(PdfBox::Media, {0, 0, 100, 100}, 90, true);
            walk(page->dictionary(), 0);
        }
    }
    walk((*doc)->catalog(), 0);
    return 0;
}
