// Loading shared libraries by path and by short name.
#include <platform/core/DynamicLibrary.h>

#include <gtest/gtest.h>

#include <cmath>

using platform::DynamicLibrary;

namespace {

// SUITE_BUNDLE_DIR has to be defined by the build as a string. The result contains slashes, so
// open() takes it as a path and not as a short name.
const std::string testBundleCode = std::string(SUITE_BUNDLE_DIR) + "/CoreTestKit.bundle/Contents/MacOS/CoreTestKit.so";

} // namespace

TEST(DynamicLibrary, LoadsByShortNameFallingBackToTheVersionedFile)
{
    // Debian's "libm.so" is a linker script the loader refuses; the versioned "libm.so.6" is taken instead.
    auto names = DynamicLibrary::candidateNames("m");
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "libm.so");
    EXPECT_TRUE(names[1].starts_with("libm.so."));

    DynamicLibrary math = DynamicLibrary::open("m");
    ASSERT_TRUE(math) << math.error();
    // A C symbol carries no type, so nothing checks this signature against the real function; a
    // wrong one would compile and misbehave when called.
    auto cosine = math.function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(DynamicLibrary, NamesWithPathOrSuffixGoToTheLoaderAsTheyAre)
{
    EXPECT_EQ(DynamicLibrary::candidateNames("/opt/x/libfoo.so"), std::vector<std::string> { "/opt/x/libfoo.so" });
    EXPECT_EQ(DynamicLibrary::candidateNames("libfoo.so.3"), std::vector<std::string> { "libfoo.so.3" });
    // A name that already starts with "lib" only gains the suffix and does not become
    // "liblibnosuchlibrary.so".
    EXPECT_EQ(DynamicLibrary::candidateNames("libnosuchlibrary")[0], "libnosuchlibrary.so");
}

TEST(DynamicLibrary, LoadsByPathAndFindsSymbols)
{
    DynamicLibrary library = DynamicLibrary::open(testBundleCode);
    ASSERT_TRUE(library) << library.error();
    auto liveObjects = library.function<int (*)()>("CoreTestKitLiveObjects");
    ASSERT_NE(liveObjects, nullptr);
    EXPECT_EQ(liveObjects(), 0);

    // A failed lookup returns null and leaves the symbol's name in error(), but the library stays
    // loaded and can still be moved.
    EXPECT_EQ(library.symbol("NoSuchSymbolAnywhere"), nullptr);
    EXPECT_NE(library.error().find("NoSuchSymbolAnywhere"), std::string::npos) << library.error();

    // Moving hands over the loaded library and leaves the source reporting that it is not loaded,
    // so just one object is left to close it.
    DynamicLibrary moved = std::move(library);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(moved.isLoaded());
    // The liveObjects pointer must not be called from here on, as its code may be unmapped.
    // Lookups after close() give null.
    moved.close();
    EXPECT_FALSE(moved.isLoaded());
    EXPECT_EQ(moved.symbol("CoreTestKitLiveObjects"), nullptr);
}

TEST(DynamicLibrary, ReportsTheLoadersTextWhenItFails)
{
    for (const char* name : { "/nonexistent/libmissing.so", "nosuchlibraryatall", "" }) {
        SCOPED_TRACE(name);
        DynamicLibrary library = DynamicLibrary::open(name);
        EXPECT_FALSE(library.isLoaded());
        EXPECT_FALSE(library.error().empty());
    }
    EXPECT_NE(DynamicLibrary::open("/nonexistent/libmissing.so").error().find("libmissing"), std::string::npos);
}

TEST(DynamicLibrary, SelfFindsWhatTheProgramLinked)
{
    DynamicLibrary program = DynamicLibrary::self();
    ASSERT_TRUE(program) << program.error();
    // malloc lives in the C library, so self() has to search the linked libraries as well as the
    // executable.
    EXPECT_NE(program.symbol("malloc"), nullptr);
}
