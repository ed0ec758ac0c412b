// Loads a shared library by its short name and looks functions up by name.
#pragma once

class CKLDynamicLibrary {
public:
    CKLDynamicLibrary();
    virtual ~CKLDynamicLibrary();
    CKLDynamicLibrary(const CKLDynamicLibrary&) = delete;
    CKLDynamicLibrary& operator=(const CKLDynamicLibrary&) = delete;

    // Loads "lib<name>.so" through the loader's search, then from the bundle's "Contents/lib"
    // folder; raises EKLOpenException naming the last path tried when neither works.
    virtual void Load(const char* name);
    // Raises EKLUnsupportedException when neither the name nor "lib" + name is exported.
    virtual void* GetFunctionAddress(const char* symbol);
    virtual void Unload();

    bool IsLoaded() const { return m_handle != nullptr; }

private:
    void* m_handle;
};
