// A shared library loaded at run time (dlopen), closed when the last owner lets go of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class DynamicLibrary {
public:
    enum class Binding { Now, Lazy };
    enum class Visibility { Local, Global };

    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads a library by path (anything holding a '/') or by short name: "z" and "libz" try "libz.so", then
    // the newest "libz.so.N" in the library folders; a name that already ends in ".so" or ".so.N" is handed
    // to the loader as it is. On failure the result is not loaded and error() holds the loader's text.
    static DynamicLibrary open(const std::string& pathOrName, Binding binding = Binding::Now,
        Visibility visibility = Visibility::Local);
    // The running program and the libraries it was linked with.
    static DynamicLibrary self();

    bool isLoaded() const { return m_handle != nullptr; }
    explicit operator bool() const { return isLoaded(); }
    // The loader's text of the last failure of open() or symbol(); empty after success.
    const std::string& error() const { return m_error; }
    // The path or name the library was opened with.
    const std::string& name() const { return m_name; }

    // Address of the named symbol, nullptr when the library has none (error() then says why).
    void* symbol(const char* name);
    template<typename Function>
    Function function(const char* name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Closes now; the object is then not loaded. Addresses taken from it are no longer valid.
    void close();
    // Gives up ownership: the library stays loaded for the rest of the process.
    void* release();

    // The file names tried for a short name, in order (exposed for tests).
    static std::vector<std::string> candidateNames(const std::string& shortName);

private:
    void* m_handle = nullptr;
    std::string m_name;
    std::string m_error;
};

} // namespace platform
