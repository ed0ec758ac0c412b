// Builds the text of a print-mode table (resource 0) from rows and name lines, with switches for
// each optional column group, so a test states only what it changes.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stipplex::tools {

struct PrintModeRow {
    int lut = 100;
    int reserved = -1;
    int sourceProfile = -1;
    int idCorrect = -1;
    int smb = 200;      // "SMB-ID", or "cSMB-ID" in the split form
    int smbMono = 201;  // "bSMB-ID", or "mSMB-ID" in the split form
    std::array<int, 4> dither = {-1, -1, -1, -1};
    int halftoneId = 1;
    std::string method = "ED";
    std::string media = "PlainPaper";
    int resolutionX = 720;
    int resolutionY = 720;
    std::string color = "Color";
    uint32_t searchA = 0;
    uint32_t dotMode = 2;
    std::string inkSetText = "0K";  // first printer-id text: its leading digits give the black ink
    std::string printerId = "SYNTH01";
};

class PrintModeTableBuilder {
public:
    std::string format = "900";
    bool sourceProfileColumn = true;
    bool ditherColumns = true;
    bool combinedSmb = true;   // "SMB-ID"/"bSMB-ID" (with placement columns) or "cSMB-ID"/"mSMB-ID"
    bool inkSetColumn = true;
    // Line A by halftone method, line B (first token "P..." or a decimal base), line C by colour
    // mode, line D's first token for ink set 0.
    std::vector<std::string> methodNames = {"-", "ED", "-", "Dither", "-", "LineArt", "-", "-", "-", "-", "-", "-"};
    std::vector<std::string> mediaNames = {"PlainPaper", "Photo", "Matte"};
    std::vector<std::string> colorNames = {"Mono", "Color", "Vivid", "Natural", "Graph", "Color5", "Color6", "Photo7"};
    std::string monoName = "Mono";
    std::vector<PrintModeRow> rows;

    std::string header() const;
    std::string row(const PrintModeRow& row) const;
    std::string text() const;
    Bytes bytes() const;
};

} // namespace stipplex::tools
