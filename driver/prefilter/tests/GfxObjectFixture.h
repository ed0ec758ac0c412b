// One PDF object of a small test document as a prefilter Object: the body is object 3 and the extra
// bodies are objects 4, 5, ... (refer to them as "4 0 R"). Parsing steps raise prefilter errors, which
// errorOf turns into their text.
#pragma once

#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Dict.h"

#include <string>
#include <vector>

class GfxObjectFixture {
public:
    explicit GfxObjectFixture(const std::string& body, const std::vector<std::string>& extra = {})
    {
        PdfFixture fixture;
        fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /F 3 0 R >>");
        fixture.set(3, body);
        for (std::size_t i = 0; i < extra.size(); ++i)
            fixture.set(int(i) + 4, extra[i]);
        m_document = fixture.open();
        if (m_document)
            Dict::GetObject(m_document->catalog()->get("F"), &m_object);
    }
    ~GfxObjectFixture() { m_object.free(); }
    GfxObjectFixture(const GfxObjectFixture&) = delete;
    GfxObjectFixture& operator=(const GfxObjectFixture&) = delete;

    Object* get() { return &m_object; }

private:
    platform::Ref<platform::graphics::PdfDocument> m_document;
    Object m_object;
};

// A stream object body holding the bytes given as hexadecimal text.
inline std::string hexStream(const std::string& hex, const std::string& entries)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return PdfFixture::stream(bytes, entries);
}
