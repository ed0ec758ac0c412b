// A long document as a desktop program prints one: pages of a real text (the GNU GPL as the system
// keeps it) set in three faces of one family at two sizes through cairo's PDF surface, which embeds one
// compact subset of each face for the whole document and names it from every page.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace long_text {

inline const char* const kText = "/usr/share/common-licenses/GPL-3";
inline const char* const kFaces[] = {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Bold.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Italic.otf"};

// The text's paragraphs (blank-line separated, lines joined), read again from the start as often as
// the pages need.
inline std::vector<std::string> paragraphs()
{
    std::ifstream in(kText);
    std::vector<std::string> out;
    std::string line, paragraph;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (!paragraph.empty())
                out.push_back(paragraph);
            paragraph.clear();
            continue;
        }
        const auto start = line.find_first_not_of(" \t");
        paragraph += (paragraph.empty() ? "" : " ") + line.substr(start);
    }
    if (!paragraph.empty())
        out.push_back(paragraph);
    return out;
}

// The words of a paragraph in lines of at most `width` characters.
inline std::vector<std::string> wrapped(const std::string& paragraph, std::size_t width)
{
    std::vector<std::string> lines;
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// An A4 document of `pages` pages; nothing when the text or a face is not installed. Headings (short
// paragraphs) are bold at 12 points, every fifth paragraph italic, the rest roman at 10 points, with a
// page number at the foot of each page.
inline std::optional<std::vector<std::uint8_t>> document(int pages)
{
    const std::vector<std::string> text = paragraphs();
    if (text.empty())
        return std::nullopt;
    // Cairo may hold a face after the document is done; each FreeType face goes when cairo lets go of
    // its face, and the library they share stays for the process.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) ? nullptr : made;
    }();
    if (!library)
        return std::nullopt;
    static const cairo_user_data_key_t faceKey {};
    std::vector<cairo_font_face_t*> cairoFaces;
    bool complete = true;
    for (const char* path : kFaces) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face)) {
            complete = false;
            break;
        }
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_font_face_set_user_data(cairoFace, &faceKey, face, [](void* held) { FT_Done_Face(static_cast<FT_Face>(held)); });
        cairoFaces.push_back(cairoFace);
    }
    std::vector<std::uint8_t> bytes;
    if (complete) {
        auto write = [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        };
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &bytes, 595, 842);
        cairo_t* cr = cairo_create(surface);
        std::size_t next = 0;
        std::vector<std::pair<int, std::string>> lines; // face and text
        for (int page = 1; page <= pages; ++page) {
            double y = 72;
            while (y < 780) {
                if (lines.empty()) {
                    const std::string& paragraph = text[next % text.size()];
                    const int face = paragraph.size() < 60 ? 1 : next % 5 == 4 ? 2 : 0;
                    for (const std::string& l : wrapped(paragraph, face == 1 ? 80 : 100))
                        lines.emplace_back(face, l);
                    lines.emplace_back(0, "");
                    ++next;
                }
                const auto [face, line] = lines.front();
                lines.erase(lines.begin());
                cairo_set_font_face(cr, cairoFaces[std::size_t(face)]);
                cairo_set_font_size(cr, face == 1 ? 12 : 10);
                cairo_move_to(cr, 72, y);
                cairo_show_text(cr, line.c_str());
                y += face == 1 ? 14 : 12;
            }
            cairo_set_font_face(cr, cairoFaces[0]);
            cairo_set_font_size(cr, 9);
            cairo_move_to(cr, 290, 810);
            cairo_show_text(cr, std::to_string(page).c_str());
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            bytes.clear();
        cairo_surface_destroy(surface);
    }
    for (cairo_font_face_t* face : cairoFaces)
        cairo_font_face_destroy(face);
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

} // namespace long_text
