// FreeType's opening and closing of faces, taking turns across the whole process.
//
// A FreeType library shared by several threads keeps its faces in lists that opening and closing a face
// change without a lock of their own, so those calls must take turns. The PDF renderer keeps one library
// for the whole process and opens a document's faces on whichever thread draws it, while cairo closes
// them on whichever thread lets go of a font last: band workers drawing their own copies of a page do
// both at once, and a face whose entry a concurrent change lost is never closed. These definitions stand
// in front of FreeType's for every library of the process (the graphics layer comes before FreeType in
// the order libraries are searched, since it is what brings FreeType in) and hold one lock around the
// real calls. Glyphs are loaded and drawn outside it, so workers still draw in parallel.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <mutex>

namespace {

// Recursive: FreeType's own openers may reach one another through these definitions.
std::recursive_mutex& faceListLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// FreeType's own definition of `name`, whatever the order of the process's libraries.
template <typename Function>
Function* freeTypes(const char* name)
{
    static void* const library = ::dlopen("libfreetype.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function*>(::dlsym(library ? library : RTLD_NEXT, name));
}

template <typename Function, typename... Arguments>
FT_Error inTurn(Function* real, Arguments... arguments)
{
    if (!real)
        return FT_Err_Unimplemented_Feature;
    std::lock_guard lock(faceListLock());
    return real(arguments...);
}

} // namespace

extern "C" {

FT_Error FT_Open_Face(FT_Library library, const FT_Open_Args* args, FT_Long index, FT_Face* face)
{
    static auto* const real = freeTypes<decltype(FT_Open_Face)>("FT_Open_Face");
    return inTurn(real, library, args, index, face);
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face)
{
    static auto* const real = freeTypes<decltype(FT_New_Face)>("FT_New_Face");
    return inTurn(real, library, path, index, face);
}

FT_Error FT_New_Memory_Face(FT_Library library, const FT_Byte* bytes, FT_Long size, FT_Long index, FT_Face* face)
{
    static auto* const real = freeTypes<decltype(FT_New_Memory_Face)>("FT_New_Memory_Face");
    return inTurn(real, library, bytes, size, index, face);
}

FT_Error FT_Reference_Face(FT_Face face)
{
    static auto* const real = freeTypes<decltype(FT_Reference_Face)>("FT_Reference_Face");
    return inTurn(real, face);
}

FT_Error FT_Done_Face(FT_Face face)
{
    static auto* const real = freeTypes<decltype(FT_Done_Face)>("FT_Done_Face");
    return inTurn(real, face);
}

} // extern "C"
