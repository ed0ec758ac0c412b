// Small PDF documents written by the tests: numbered object bodies, a catalog and a correct
// cross-reference table, opened through the platform's PDF reader.
#pragma once

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Collects object bodies by number and writes them out as a complete PDF file, with offsets
// computed from the bytes actually written. A test changes or adds objects with set(),
// setCatalog() and add(), then calls bytes() for the raw file or open() for a parsed document;
// both leave the fixture unchanged, so it can be extended and written again.
class PdfFixture {
public:
    // Object 1 is the catalog; its body is set with setCatalog (default: an empty page tree in 2).
    PdfFixture()
    {
        set(1, "<< /Type /Catalog /Pages 2 0 R >>");
        set(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    }

    // A number already in use gets the new body in place of the old one.
    void set(int number, std::string body) { m_objects[number] = std::move(body); }
    void setCatalog(const std::string& body) { set(1, body); }
    int add(std::string body)
    {
        // The constructor's two objects keep the map from being empty, so the first add() returns
        // 3.
        int number = m_objects.rbegin()->first + 1;
        set(number, std::move(body));
        return number;
    }

    static std::string stream(const std::string& data, const std::string& entries = "")
    {
        // The length counts the data alone, without the line break before endstream: "abc" gives
        // 3.
        return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data
            + "\nendstream";
    }

    std::vector<std::uint8_t> bytes() const
    {
        std::string out = "%PDF-1.4\n";
        int last = m_objects.rbegin()->first;
        std::vector<std::size_t> offsets(std::size_t(last) + 1, 0);
        for (const auto& [number, body] : m_objects) {
            // The header takes 9 bytes, so object 1 starts at offset 9 and no object can have
            // offset 0, which is left to mean a missing number.
            offsets[std::size_t(number)] = out.size();
            out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        }
        std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
        for (int i = 1; i <= last; ++i) {
            char line[32];
            // Each entry must be exactly 20 bytes, hence the space before the line break. Numbers
            // skipped by set() are marked free: with objects 1, 2 and 5, entries 3 and 4 get an f.
            std::snprintf(line, sizeof line, "%010zu 00000 %c \n", offsets[std::size_t(i)],
                offsets[std::size_t(i)] ? 'n' : 'f');
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n";
        return {out.begin(), out.end()};
    }

    platform::Ref<platform::graphics::PdfDocument> open() const
    {
        // A document that cannot be opened fails the test without stopping it, and the caller gets
        // an empty reference.
        auto document = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(bytes()));
        EXPECT_TRUE(document.hasValue());
        return document ? *document : platform::Ref<platform::graphics::PdfDocument>();
    }

    // A document whose catalog holds the bytes as the stream "S".
    static platform::Ref<platform::graphics::PdfDocument> withStream(const std::string& data,
        const std::string& entries = "")
    {
        PdfFixture fixture;
        // This replaces the whole default catalog, so the page tree has to be named again.
        fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /S 3 0 R >>");
        fixture.set(3, stream(data, entries));
        return fixture.open();
    }

private:
    std::map<int, std::string> m_objects;
};
