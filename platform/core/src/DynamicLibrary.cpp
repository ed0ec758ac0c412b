// Loading shared libraries at run time.
#include <platform/core/DynamicLibrary.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

#include "SplitText.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// dlerror() is one slot per thread; take it right after the failing call.
std::string takeLoaderError(const char* fallback)
{
    const char* text = dlerror();
    return text ? std::string(text) : std::string(fallback);
}

// Accepts "libz.so" and "libz.so.1", but not "my.sound", where a letter follows the ".so".
bool hasSharedObjectSuffix(const std::string& name)
{
    auto at = name.find(".so");
    return at != std::string::npos && (at + 3 == name.size() || name[at + 3] == '.');
}

// The order matters: candidateNames() stops at the first folder with a match, so folders from
// LD_LIBRARY_PATH win over the built-in ones.
std::vector<fs::path> libraryFolders()
{
    std::vector<fs::path> folders;
    if (const char* fromEnvironment = std::getenv("LD_LIBRARY_PATH")) {
        for (const auto& folder : detail::splitNonEmpty(fromEnvironment, ':'))
            folders.emplace_back(folder);
    }
    for (const char* folder : { "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib/aarch64-linux-gnu",
             "/usr/lib/aarch64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib", "/usr/local/lib" })
        folders.emplace_back(folder);
    return folders;
}

// Compares the version tails "1.2.11" of two file names numerically, piece by piece.
bool olderVersion(const std::string& left, const std::string& right)
{
    auto pieces = [](const std::string& text) {
        std::vector<long> numbers;
        size_t at = 0;
        while (at < text.size()) {
            // Without a further dot, find() gives npos and min() turns it into the end of the
            // text, so the last piece is read and the loop ends.
            size_t end = std::min(text.find('.', at), text.size());
            numbers.push_back(std::strtol(text.substr(at, end - at).c_str(), nullptr, 10));
            at = end + 1;
        }
        return numbers;
    };
    // Vectors compare element by element, so 1.2.9 is older than 1.2.11, which a text comparison
    // would reverse. A shorter version that is otherwise equal, such as 1.2 against 1.2.0, counts
    // as older.
    return pieces(left) < pieces(right);
}

} // namespace

DynamicLibrary::~DynamicLibrary() { close(); }

// The source is left with a null handle, so only one object closes the library.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_name(std::move(other.m_name))
    , m_error(std::move(other.m_error))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    // Without this test, moving an object onto itself would close its own library.
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_name = std::move(other.m_name);
        m_error = std::move(other.m_error);
    }
    return *this;
}

std::vector<std::string> DynamicLibrary::candidateNames(const std::string& shortName)
{
    // A path or a full file name is used exactly as given, with no search.
    if (shortName.find('/') != std::string::npos || hasSharedObjectSuffix(shortName))
        return { shortName };
    // Both "z" and "libz" lead to "libz.so".
    std::string stem = shortName.starts_with("lib") ? shortName : "lib" + shortName;
    std::vector<std::string> names { stem + ".so" };

    // Without the development package only the versioned name exists; take the newest one found.
    std::string prefix = stem + ".so.";
    std::string best;
    for (const auto& folder : libraryFolders()) {
        std::error_code ec;
        // The error_code overloads make a missing or unreadable folder end this loop instead of
        // throwing.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string file = it->path().filename().string();
            if (file.starts_with(prefix) && (best.empty() || olderVersion(best.substr(prefix.size()), file.substr(prefix.size()))))
                best = file;
        }
        // The newest version is chosen within one folder only; an even newer one in a later folder
        // is not considered.
        if (!best.empty())
            break;
    }
    if (!best.empty())
        names.push_back(best);
    return names;
}

DynamicLibrary DynamicLibrary::open(const std::string& pathOrName, Binding binding, Visibility visibility)
{
    DynamicLibrary library;
    library.m_name = pathOrName;
    if (pathOrName.empty()) {
        library.m_error = "no library name given";
        return library;
    }
    // Failure is reported through a null handle and m_error, not by an exception.
    int flags = (binding == Binding::Now ? RTLD_NOW : RTLD_LAZY) | (visibility == Visibility::Global ? RTLD_GLOBAL : RTLD_LOCAL);
    std::string firstError;
    for (const auto& candidate : candidateNames(pathOrName)) {
        library.m_handle = dlopen(candidate.c_str(), flags);
        if (library.m_handle) {
            library.m_error.clear();
            return library;
        }
        std::string text = takeLoaderError("cannot load library");
        // The first candidate's error is the one reported, so a later versioned name does not hide
        // why the plain name failed.
        if (firstError.empty())
            firstError = std::move(text);
    }
    library.m_error = firstError;
    return library;
}

DynamicLibrary DynamicLibrary::self()
{
    DynamicLibrary library;
    // A null path makes dlopen() return a handle for the running program itself.
    library.m_handle = dlopen(nullptr, RTLD_NOW);
    if (!library.m_handle)
        library.m_error = takeLoaderError("cannot open the program");
    return library;
}

void* DynamicLibrary::symbol(const char* name)
{
    if (!m_handle) {
        m_error = "library not loaded";
        return nullptr;
    }
    // Clears any older error, so that the text read after a null result belongs to this lookup. A
    // symbol may truly have a null address, in which case dlerror() stays empty.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        const char* text = dlerror();
        m_error = text ? text : std::string("symbol has a null address: ") + name;
        return nullptr;
    }
    m_error.clear();
    return address;
}

void DynamicLibrary::close()
{
    if (m_handle)
        dlclose(m_handle);
    // Resetting the handle makes a second close(), including the destructor's, do nothing.
    m_handle = nullptr;
}

// The caller now owns the handle; the destructor will no longer unload the library.
void* DynamicLibrary::release() { return std::exchange(m_handle, nullptr); }

} // namespace platform
