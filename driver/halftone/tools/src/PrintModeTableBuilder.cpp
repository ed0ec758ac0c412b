// Builder of print-mode table text.
#include <halftone/tools/PrintModeTableBuilder.h>

#include <sstream>

namespace stipplex::tools {

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

} // namespace

std::string PrintModeTableBuilder::header() const
{
    std::ostringstream out;
    out << "LUT-ID LutKind Intent Reserved";
    if (sourceProfileColumn)
        out << " srcProf-ID";
    out << " IDC-ID";
    out << (combinedSmb ? " SMB-ID bSMB-ID" : " cSMB-ID mSMB-ID");
    if (ditherColumns)
        out << " ubec_dither ubec_extbl ubec_vinfo ubec_tmp";
    out << " HT-ID Halftone Media Res_X Res_Y Color Quality OUT_BIT";
    if (inkSetColumn)
        out << " ink_set";
    if (combinedSmb)
        out << " upper lower left right";
    out << " x1 x2 x3 x4 x5 PrinterID";
    return out.str();
}

std::string PrintModeTableBuilder::row(const PrintModeRow& r) const
{
    std::ostringstream out;
    out << r.lut << " 0 0 " << r.reserved;
    if (sourceProfileColumn)
        out << ' ' << r.sourceProfile;
    out << ' ' << r.idCorrect << ' ' << r.smb << ' ' << r.smbMono;
    if (ditherColumns)
        out << ' ' << r.dither[0] << ' ' << r.dither[1] << ' ' << r.dither[2] << ' ' << r.dither[3];
    out << ' ' << r.halftoneId << ' ' << r.method << ' ' << r.media << ' ' << r.resolutionX << ' '
        << r.resolutionY << ' ' << r.color << ' ' << r.searchA << ' ' << r.dotMode;
    if (inkSetColumn)
        out << ' ' << r.inkSetText;
    if (combinedSmb)
        out << " 0 0 0 0";
    out << " 0 0 0 0 0 " << r.printerId;
    return out.str();
}

std::string PrintModeTableBuilder::text() const
{
    std::string out = "Synthetic print-mode table\n//" + format + " table format\n";
    out += "this line is skipped\n";
    out += header() + "\n";
    for (const PrintModeRow& r : rows)
        out += row(r) + "\n";
    out += "/ end of rows\n";
    out += joined(methodNames) + "\n";
    out += joined(mediaNames) + "\n";
    out += joined(colorNames) + "\n";
    out += monoName + "\n";
    return out;
}

Bytes PrintModeTableBuilder::bytes() const
{
    std::string t = text();
    return Bytes(t.begin(), t.end());
}

} // namespace stipplex::tools
