// The resource command: the set it writes opens a halftoning handle that answers its inks.
#include <halftone/Stipplex.h>
#include <halftone/tools/ResourceSet.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using stipplex::tools::ResourceSet;

// Writes a property list with the resource program under three option sets, reads it back and
// hands its dictionary to the halftoning library. Opening and closing a handle shows that the
// library accepts the set, and the colour-order query must then report four inks. A final run
// without arguments must fail.
TEST(Resgen, WrittenSetOpensAHandle)
{
    for (const char* options : {"", " --compressed --demo", " --smb-version 3"}) {
        SCOPED_TRACE(options);
        std::filesystem::path file = std::filesystem::temp_directory_path()
            / ("stipplex-resgen-" + std::to_string(::getpid()) + ".plist");
        std::string command = std::string(STIPPLEX_RESGEN) + " write " + file.string() + options;
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto set = ResourceSet::readFile(file);
        // Removed before the check, so a failed read leaves no file behind.
        std::filesystem::remove(file);
        ASSERT_TRUE(set);
        // Kept in a local because info.resources refers to its object through both library calls
        // below.
        platform::Value dictionary = set->dictionary();

        CMM_INFO cmm{};
        cmm.colorMode = 1;
        HT_INFO ht{};
        ht.method = 1;
        ht.inkSetCode = 1;
        ht.resolutionX = ht.resolutionY = 720;
        ht.dotMode = 2;
        HALFTONE_INIT_INFO info{};
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
        HalftoneHandle* handle = nullptr;
        ASSERT_EQ(VemtInit(&handle, 1, &info), 0);
        EXPECT_EQ(VemtEnd(handle), 0);
        uint8_t order[10];
        EXPECT_EQ(HalftoneOutColorOrder(order, 10, 1, &info), 4);
    }
    // Fewer than two arguments makes the program print its usage and return 2.
    EXPECT_NE(std::system((std::string(STIPPLEX_RESGEN) + " 2>/dev/null").c_str()), 0);
}
