// A one-stream PDF around fuzz input, opened through the platform's reader: the catalog's entry "S"
// is the stream with the bytes as its data and the dictionary entries given.
#pragma once

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline platform::Ref<platform::graphics::PdfDocument> fuzzDocumentWithStream(const std::uint8_t* data, std::size_t size,
    const std::string& entries)
{
    std::string out = "%PDF-1.4\n";
    std::size_t offsets[4] = {};
    offsets[1] = out.size();
    out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /S 3 0 R >>\nendobj\n";
    offsets[2] = out.size();
    out += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    offsets[3] = out.size();
    out += "3 0 obj\n<< /Length " + std::to_string(size) + " " + entries + " >>\nstream\n";
    out.append(reinterpret_cast<const char*>(data), size);
    out += "\nendstream\nendobj\n";
    std::size_t xref = out.size();
    out += "xref\n0 4\n0000000000 65535 f \n";
    for (int i = 1; i < 4; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[i]);
        out += line;
    }
    out += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    auto document = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(
        {reinterpret_cast<const std::uint8_t*>(out.data()), out.size()}));
    return document ? *document : platform::Ref<platform::graphics::PdfDocument>();
}
