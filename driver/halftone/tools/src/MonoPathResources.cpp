// The monochrome-photo resource set and host records.
#include <halftone/tools/MonoPathResources.h>

namespace stipplex::tools {

MonoPathResources::MonoPathResources(SyntheticResources from)
    : base(std::move(from))
{
    tenInkTone.inkCodes = {1, 4, 2, 5, 3, 0, 7, 11, 14, 15};
    eightInkSmb.inkCodes = {1, 2, 3, 0, 4, 5, 7, 11};
    tenInkSmb.inkCodes = {1, 2, 3, 0, 4, 5, 7, 11, 14, 15};

    PrintModeRow colour;
    colour.printerId = base.table.rows.empty() ? colour.printerId : base.table.rows.front().printerId;
    colour.dither = {SyntheticResources::kDither, -1, -1, -1};
    std::vector<PrintModeRow> rows = base.table.rows;
    for (const char* method : {"Dither", "ED"}) {
        for (uint32_t dotMode : {1u, 2u}) {
            PrintModeRow eight = colour;
            eight.color = "Photo7";
            eight.method = method;
            eight.dotMode = dotMode;
            eight.idCorrect = -1;
            eight.searchA = kEightInkSearch;
            eight.lut = kEightInkTone;
            eight.smb = kEightInkSmb;
            PrintModeRow ten = eight;
            ten.searchA = kTenInkSearch;
            ten.lut = kTenInkTone;
            ten.smb = kTenInkSmb;
            rows.insert(rows.end(), {eight, ten});
        }
    }
    base.table.rows = rows;
}

ResourceSet MonoPathResources::build() const
{
    ResourceSet set = base.build();
    set.set(kEightInkTone, eightInkTone.build());
    set.set(kTenInkTone, tenInkTone.build());
    set.set(kEightInkSmb, eightInkSmb.build());
    set.set(kTenInkSmb, tenInkSmb.build());
    return set;
}

MonoHost::MonoHost(const ResourceSet& set, uint32_t inkSetCode, uint32_t method, uint32_t dotMode,
    uint32_t lineCapacity)
    : dictionary(set.dictionary())
{
    cmm.colorMode = 7;
    cmm.searchA = inkSetCode == 16 ? MonoPathResources::kTenInkSearch : MonoPathResources::kEightInkSearch;
    cmm.monoAdjust = &tone;
    ht.method = method;
    ht.inputKind = 1;
    ht.inkSetCode = inkSetCode;
    ht.resolutionX = 720;
    ht.resolutionY = 720;
    ht.dotMode = dotMode;
    ht.lineCapacity = lineCapacity;
    info.cmm1 = &cmm;
    info.ht = &ht;
    info.resources = dictionary.object();
}

} // namespace stipplex::tools
