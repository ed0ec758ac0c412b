// Hostile content streams through the lexer and parser, with inline-image data read as the interpreter
// reads it.
#include "FuzzDocument.h"

#include "pdf/Lexer.h"
#include "pdf/PDFStream.h"
#include "pdf/Parser.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/PdfObject.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto document = fuzzDocumentWithStream(data, size, "");
    if (!document || !document->catalog()->get("S"))
        return 0;
    auto* stream = new PDFStream(document->catalog()->get("S"));
    try {
        Parser parser(new Lexer(stream));
        for (int values = 0; values < 100000; ++values) {
            Object value;
            parser.getObj(&value);
            bool end = value.isEOF();
            if (value.isCmd("ID")) {
                // The interpreter reads the image's bytes itself, up to the end marker.
                for (int i = 0; i < 64 && stream->getChar() >= 0; ++i) {
                }
            }
            value.free();
            if (end)
                break;
        }
    } catch (const PrefilterError&) {
    }
    if (stream->decRef() == 0)
        delete stream;
    return 0;
}
