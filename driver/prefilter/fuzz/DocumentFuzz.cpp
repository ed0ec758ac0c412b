// Hostile documents through the page tree, the pages and their deep conversion.
#include "pdf/GfxResources.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <driver/utility/CException.h>

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto document = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy({data, size}));
    if (!document)
        return 0;
    try {
        PDFReference reference(nullptr, document->get());
        PDFCatalog* catalog = reference.GetCatalog();
        for (int i = 1; i <= catalog->GetCollectedPageCount() && i <= 16; ++i) {
            PDFPage* page = catalog->GetPage(i);
            PDFStream* contents = page->GetContents();
            contents->reset();
            for (int n = 0; n < 4096 && contents->getChar() >= 0; ++n) {
            }
            // Scoped: a stream dictionary too large to convert throws with the lookup's copy held.
            ScopedObject value;
            page->GetResources()->LookupXObject("Im0", value.get());
            if (value->isStream())
                value->streamGetDict();
        }
    } catch (const PrefilterError&) {
    } catch (const CException&) {
    }
    return 0;
}
