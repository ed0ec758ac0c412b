// The exported entry points: argument checks in their order, a handle opened from synthetic
// resources, the output ink questions, and failed creations that leave nothing behind.
#include <halftone/Stipplex.h>

#include <QrvStatus.h>

#include <halftone/tools/ResourceEncoder.h>
#include <halftone/tools/SyntheticResources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stipplex::tools::ResourceSet;
using stipplex::tools::SyntheticResources;

namespace {

// A complete, valid set of init arguments that tests then alter one field at a time. info points
// at cmm and ht inside the same object, so a Host has to stay where it was built and outlive every
// call that is given info.
struct Host {
    explicit Host(const ResourceSet& set)
        : dictionary(set.dictionary())
    {
        cmm.colorMode = 1;
        ht.method = 1;
        ht.inkSetCode = 1;
        ht.resolutionX = 720;
        ht.resolutionY = 720;
        ht.dotMode = 2;
        ht.lineCapacity = 64;
        info.cmm1 = &cmm;
        info.ht = &ht;
        // The dictionary member keeps the resource object alive for as long as info refers to it.
        info.resources = dictionary.object();
    }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
};

// Builds the unmodified synthetic set. Plain or compressed storage must make no difference to the
// callers.
ResourceSet standard(bool compressed = false)
{
    SyntheticResources resources;
    resources.compressed = compressed;
    return resources.build();
}

} // namespace

TEST(Stipplex, OpensAHandleFromSyntheticResourcesAndFreesItAll)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        Host host(standard(compressed));
        HalftoneHandle* handle = nullptr;
        // ASSERT ends the test on failure, because the lines below use the handle.
        ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
        ASSERT_NE(handle, nullptr);
        EXPECT_GT(VemtWorkSize(handle), 256 * 6 * 4 * 10);
        EXPECT_EQ(VemtEnd(handle), QRV_OK);
    }
}

TEST(Stipplex, OutputInkOrderAndCountFromPlainAndCompressedTables)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        SyntheticResources resources;
        resources.compressed = compressed;
        // This text turns the fourth ink code into 12. The fallback test further down, which has
        // no print-mode table, gets 0 in the same place.
        resources.table.rows[0].inkSetText = "12K";
        Host host(resources.build());
        uint8_t order[10] = {};
        ASSERT_EQ(HalftoneOutColorOrder(order, 10, 1, &host.info), 4);
        EXPECT_EQ(std::vector<uint8_t>(order, order + 4), (std::vector<uint8_t>{1, 2, 3, 12}));

        // info.ht points at host.ht, so the new ink set reaches the next call without rebuilding
        // the host.
        host.ht.inkSetCode = 3;  // six inks
        uint8_t small[4] = {9, 9, 9, 9};
        // Six inks do not fit a capacity of four. The call answers -1, and the 9 still in the
        // buffer shows that the capacity is checked before the first code is written.
        EXPECT_EQ(HalftoneOutColorOrder(small, 4, 1, &host.info), -1);
        EXPECT_EQ(small[0], 9);
    }
    // The count is asked by ink set code alone, without resources. Codes it does not know,
    // negative ones included, give 0 and not an error code.
    EXPECT_EQ(HalftoneOutColorNum(1), 4);
    EXPECT_EQ(HalftoneOutColorNum(11), 4);  // the planes a handle writes, not the special row's six
    EXPECT_EQ(HalftoneOutColorNum(16), 10);
    EXPECT_EQ(HalftoneOutColorNum(32), 0);
    EXPECT_EQ(HalftoneOutColorNum(40), 0);
    EXPECT_EQ(HalftoneOutColorNum(-1), 0);
}

TEST(Stipplex, OutputInkOrderFallsBackToBlackZeroWithoutAPrintMode)
{
    ResourceSet set = standard();
    // Resource 0 is the print-mode table. Losing it is no error for this question: four inks are
    // still reported, with 0 as the last code.
    set.remove(0);
    Host host(set);
    uint8_t order[10] = {};
    ASSERT_EQ(HalftoneOutColorOrder(order, 10, 1, &host.info), 4);
    EXPECT_EQ(order[3], 0);
    // These refusals are shown on the set without a table, so the fallback does not hide a wrong
    // version, a null buffer or a null info.
    EXPECT_EQ(HalftoneOutColorOrder(order, 10, 2, &host.info), -1);
    EXPECT_EQ(HalftoneOutColorOrder(nullptr, 10, 1, &host.info), -1);
    EXPECT_EQ(HalftoneOutColorOrder(order, 10, 1, nullptr), -1);
}

// Runs each broken input through both creating calls, which make the same checks but report them
// with their own codes. A case that breaks two things at once fixes the order: with version 2 and
// both infos null, the version code has to win.
TEST(Stipplex, InitChecksItsArgumentsInOrder)
{
    Host host(standard());
    CMM_INFO otherMode = host.cmm;
    otherMode.colorMode = 3;
    // A made-up address that is compared and never dereferenced. It shows whether a refused
    // VemtInit wrote to the caller's handle.
    auto sentinel = reinterpret_cast<HalftoneHandle*>(0x1234);
    struct Case {
        const char* name;
        bool nullHandle;
        int version;
        // The second colour info is passed as a parameter because a lambda that captured otherMode
        // could not convert to this function pointer.
        void (*change)(HALFTONE_INIT_INFO&, const CMM_INFO*);
        int32_t init, slut;
    } cases[] = {
        {"null handle pointer", true, 1, nullptr, QRV_ERR_INIT_HANDLE, QRV_ERR_SLUT_HANDLE},
        {"version before the colour infos", false, 2, [](HALFTONE_INIT_INFO& i, const CMM_INFO*) { i.ht = nullptr; i.cmm1 = nullptr; }, QRV_ERR_INIT_VERSION, QRV_ERR_SLUT_VERSION},
        {"version 2", false, 2, nullptr, QRV_ERR_INIT_VERSION, QRV_ERR_SLUT_VERSION},
        {"no first colour info", false, 1, [](HALFTONE_INIT_INFO& i, const CMM_INFO*) { i.cmm1 = nullptr; }, QRV_ERR_INIT_ARGUMENT, QRV_ERR_SLUT_ARGUMENT},
        {"no halftone info", false, 1, [](HALFTONE_INIT_INFO& i, const CMM_INFO*) { i.ht = nullptr; }, QRV_ERR_INIT_ARGUMENT, QRV_ERR_SLUT_ARGUMENT},
        {"second-info flag 2", false, 1, [](HALFTONE_INIT_INFO& i, const CMM_INFO*) { i.secondInfo = 2; }, QRV_ERR_INIT_ARGUMENT, QRV_ERR_SLUT_ARGUMENT},
        {"flag 1 without a second info", false, 1, [](HALFTONE_INIT_INFO& i, const CMM_INFO*) { i.secondInfo = 1; }, QRV_ERR_INIT_ARGUMENT, QRV_ERR_SLUT_ARGUMENT},
        {"colour modes differ", false, 1, [](HALFTONE_INIT_INFO& i, const CMM_INFO* other) { i.secondInfo = 1; i.cmm2 = other; }, QRV_ERR_INIT_ARGUMENT, QRV_ERR_SLUT_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy per case, so a change does not reach the next case. The copied pointers still
        // lead to the host's own cmm and ht.
        HALFTONE_INIT_INFO info = host.info;
        if (c.change)
            c.change(info, &otherMode);
        HalftoneHandle* handle = sentinel;
        EXPECT_EQ(VemtInit(c.nullHandle ? nullptr : &handle, c.version, &info), c.init);
        EXPECT_EQ(handle, sentinel);
        uint8_t* blob = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(VemtGetE3Slut(c.nullHandle ? nullptr : &handle, &blob, &size, c.version, &info), c.slut);
    }
    HalftoneHandle* handle = sentinel;
    // Version 2 is wrong here as well, yet the argument code comes back: a null info is noticed
    // before the version is looked at.
    EXPECT_EQ(VemtInit(&handle, 2, nullptr), QRV_ERR_INIT_ARGUMENT);
    // With both outputs null the blob is reported. Once a blob pointer is given, the call below
    // reports the size, so the blob is checked first.
    EXPECT_EQ(VemtGetE3Slut(&handle, nullptr, nullptr, 1, &host.info), QRV_ERR_SLUT_BLOB);
    uint8_t* blob = nullptr;
    EXPECT_EQ(VemtGetE3Slut(&handle, &blob, nullptr, 1, &host.info), QRV_ERR_SLUT_SIZE);
}

// The second info differs in colour mode, 3 against 1. The argument test refuses that pair when
// the flag is 1; with flag 0 neither the pointer nor its clearOff2 companion may stop the
// creation.
TEST(Stipplex, SecondInfoIsIgnoredWhenTheFlagIsZero)
{
    Host host(standard());
    CMM_INFO other = host.cmm;
    other.colorMode = 3;
    host.info.cmm2 = &other;
    host.info.clearOff2 = 1;
    HalftoneHandle* handle = nullptr;
    ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

TEST(Stipplex, PerHandleCallsCheckHandleBufferScaleThenPath)
{
    uint32_t out[10];
    // All other arguments are null or zero too, so the handle must be checked before any of them.
    EXPECT_EQ(Halftone(nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, 0, 0, nullptr), QRV_ERR_HALFTONE_HANDLE);
    EXPECT_EQ(HalftonePageEnd(nullptr), QRV_ERR_PAGE_END_HANDLE);
    EXPECT_EQ(HalftoneGenerateInkWeight(nullptr, out, 0), QRV_ERR_GIW_HANDLE);
    EXPECT_EQ(HalftoneGenerateDotCount(nullptr, out, 0), QRV_ERR_GDC_HANDLE);
    // Ending a null handle succeeds and its work size is 0, so callers can clean up without
    // testing the handle first.
    EXPECT_EQ(VemtEnd(nullptr), QRV_OK);
    EXPECT_EQ(VemtWorkSize(nullptr), 0);

    Host host(standard());
    HalftoneHandle* handle = nullptr;
    ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
    // Scale 10 is refused on its own in the next call. Here the buffer is null as well and the
    // buffer code comes back, which puts that check ahead of the scale.
    EXPECT_EQ(HalftoneGenerateInkWeight(handle, nullptr, 10), QRV_ERR_GIW_BUFFER);
    EXPECT_EQ(HalftoneGenerateInkWeight(handle, out, 10), QRV_ERR_GIW_SCALE);
    EXPECT_EQ(HalftoneGenerateDotCount(handle, nullptr, 10), QRV_ERR_GDC_BUFFER);
    EXPECT_EQ(HalftoneGenerateDotCount(handle, out, 10), QRV_ERR_GDC_SCALE);
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

TEST(Stipplex, FailedCreationsReturnTheStepsCodeAndLeaveNothing)
{
    // Each case breaks the builders or the built set; leak checking shows nothing survives.
    using Builders = void (*)(SyntheticResources&);
    using Set = void (*)(ResourceSet&);
    // A case breaks the input at one of two points. The builders hook changes the content before
    // it is packed, so the packaging stays valid; the set hook changes the finished resources, by
    // removing one or damaging its bytes.
    struct Case {
        const char* name;
        Builders builders;
        Set set;
        int32_t expected;
    } cases[] = {
        {"no print-mode table", nullptr, [](ResourceSet& s) { s.remove(0); }, QRV_ERR_NO_RESOURCE},
        {"no colour LUT", nullptr, [](ResourceSet& s) { s.remove(SyntheticResources::kColourLut); }, QRV_ERR_NO_RESOURCE},
        {"no SMB", nullptr, [](ResourceSet& s) { s.remove(SyntheticResources::kColourSmb); }, QRV_ERR_NO_RESOURCE},
        {"broken container", nullptr, [](ResourceSet& s) { s.at(SyntheticResources::kColourSmb)[8] ^= 0x40; }, QRV_ERR_CONTAINER},
        {"no matching row", [](SyntheticResources& r) { r.table.rows[0].resolutionX = 360; }, nullptr, QRV_ERR_NO_PRINT_MODE},
        {"LUT without gamma", [](SyntheticResources& r) { r.colourLut.omit.insert("gama"); }, nullptr, QRV_ERR_LUT_RESOURCE},
        {"LUT without double gamma", [](SyntheticResources& r) { r.colourLut.omit.insert("cdbg"); }, nullptr, QRV_ERR_LUT_RESOURCE},
        {"broken SMB", [](SyntheticResources& r) { r.colourSmb.version = 6; }, nullptr, QRV_ERR_SMB_RESOURCE},
        {"monochrome-photo mode without tone settings", [](SyntheticResources& r) { r.table.rows[0].color = "Photo7"; }, nullptr, QRV_ERR_INIT_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticResources resources;
        // Compressed storage gives the broken-container case a container to damage. Flipping one
        // bit there must yield the container code, not the SMB code, so the damage is found before
        // the SMB parser runs.
        resources.compressed = true;
        if (c.builders)
            c.builders(resources);
        // The builders hook must run before this call and the set hook after it, or neither would
        // have an effect on what the host receives.
        ResourceSet set = resources.build();
        if (c.set)
            c.set(set);
        Host host(set);
        // The monochrome-photo case also needs colour mode 7 in the host, and it is picked out by
        // the start of its name. Renaming that case changes the mode it runs with.
        if (std::string(c.name).rfind("monochrome", 0) == 0)
            host.cmm.colorMode = 7;
        // Starts as null and must still be null afterwards: a failed creation hands out nothing
        // that the caller would have to end.
        HalftoneHandle* handle = nullptr;
        EXPECT_EQ(VemtInit(&handle, 1, &host.info), c.expected);
        EXPECT_EQ(handle, nullptr);
    }
}
