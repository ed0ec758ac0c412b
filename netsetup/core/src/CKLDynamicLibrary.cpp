// Shared-library loading by short name.
#include <netsetup/core/CKLDynamicLibrary.h>

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/EKLException.h>

#include <dlfcn.h>
#include <string>

CKLDynamicLibrary::CKLDynamicLibrary() : m_handle(nullptr) {}

CKLDynamicLibrary::~CKLDynamicLibrary()
{
    Unload();
}

void CKLDynamicLibrary::Load(const char* name)
{
    Unload();
    std::string fileName = std::string("lib") + (name ? name : "") + ".so";
    std::string tried = fileName;
    m_handle = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        std::string app(static_cast<const char*>(CKLFileUtility::GetAppPath()));
        const std::string suffix = "/Contents/MacOS";
        if (app.size() >= suffix.size() && app.compare(app.size() - suffix.size(), suffix.size(), suffix) == 0) {
            tried = app.substr(0, app.size() - suffix.size()) + "/Contents/lib/" + fileName;
            m_handle = dlopen(tried.c_str(), RTLD_LAZY | RTLD_LOCAL);
        }
    }
    if (!m_handle)
        throw new EKLOpenException(KL_STD_TAG, "KLDynamicLibrary", __LINE__, tried.c_str(), 0);
}

void* CKLDynamicLibrary::GetFunctionAddress(const char* symbol)
{
    void* address = m_handle && symbol ? dlsym(m_handle, symbol) : nullptr;
    if (!address && m_handle && symbol)
        address = dlsym(m_handle, (std::string("lib") + symbol).c_str());
    if (!address)
        throw new EKLUnsupportedException(KL_STD_TAG, "KLDynamicLibrary", __LINE__, symbol);
    return address;
}

void CKLDynamicLibrary::Unload()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}
