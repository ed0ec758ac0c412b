#include <driver/utility/CCFBundle.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UPath.h>
#include <driver/utility/UPlatformRef.h>

#include "HostPath.h"

#include <platform/core/Bundle.h>
#include <platform/core/SystemRoot.h>

#include <filesystem>

namespace {

platform::Bundle* bundleOf(void const* ref) { return dynamic_cast<platform::Bundle*>(UPlatformRef::ObjectOf(ref)); }

bool isInside(const std::filesystem::path& item, const std::filesystem::path& folder)
{
    auto i = item.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++i) {
        if (f->empty())
            continue;
        if (i == item.end() || *i != *f)
            return false;
    }
    return true;
}

} // namespace

CCFBundle::~CCFBundle()
{
    CloseBundleResourceMap();
    Release();
}

void CCFBundle::SetTypeRef(void const* ref)
{
    m_ref = ref;
    UPlatformRef::Retain(ref);
}

DriverStatus CCFBundle::CreateByID(const DictionaryKey& identifier)
{
    Release();
    if (!identifier.IsValid())
        return kDriverParamErr;
    platform::Ref<platform::Bundle> bundle = platform::Bundle::withIdentifier(identifier.Text());
    if (!bundle)
        return kDriverParamErr;
    // The wrapper holds one count. Entry points stay valid after it is released all the same: the platform
    // never unloads a bundle's code once loaded.
    SetTypeRef(bundle.get());
    return kDriverNoErr;
}

DriverStatus CCFBundle::Create(const CCFURL& folder)
{
    Release();
    char path[1025];
    if (folder.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return kDriverParamErr;
    auto host = host_path::resolve(path);
    if (!host)
        return kDriverParamErr;
    auto bundle = platform::Bundle::open(*host);
    if (!bundle)
        return kDriverParamErr;
    SetTypeRef(bundle->get());
    return kDriverNoErr;
}

unsigned char CCFBundle::IsInDriverFolder() const
{
    platform::Bundle* bundle = bundleOf(m_ref);
    CCFString vendor;
    if (!bundle || UPath::GetVendorFolderName(&vendor) != kDriverNoErr)
        return 0;
    auto root = host_path::resolve("/Library/Printers/" + vendor.GetUTF8());
    if (!root)
        return 0;
    std::error_code error;
    auto folder = std::filesystem::canonical(*root, error);
    if (error)
        return 0;
    auto bundlePath = std::filesystem::canonical(bundle->path(), error);
    if (error)
        return 0;
    auto executable = bundle->executablePath();
    if (executable) {
        auto code = std::filesystem::canonical(*executable, error);
        if (error || !isInside(code, folder))
            return 0;
    }
    return isInside(bundlePath, folder);
}

DriverStatus CCFBundle::Load()
{
    platform::Bundle* bundle = bundleOf(m_ref);
    if (!bundle || !IsInDriverFolder())
        return kDriverParamErr;
    return bundle->load() ? kDriverNoErr : kDriverParamErr;
}

unsigned char CCFBundle::IsLoaded() const
{
    platform::Bundle* bundle = bundleOf(m_ref);
    return bundle && bundle->isLoaded();
}

DriverStatus CCFBundle::GetFunction(const char* name, void** function)
{
    if (!function)
        return kDriverParamErr;
    *function = nullptr;
    platform::Bundle* bundle = bundleOf(m_ref);
    if (!bundle || !name || !IsInDriverFolder())
        return kDriverParamErr;
    *function = bundle->symbol(name);
    return *function ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CCFBundle::GetData(const char* name, void** data) { return GetFunction(name, data); }

DriverStatus CCFBundle::CopyResourcesDirectoryURL(CCFURL* url) const
{
    platform::Bundle* bundle = bundleOf(m_ref);
    std::error_code error;
    if (!bundle || !url || !std::filesystem::is_directory(bundle->resourcesPath(), error))
        return kDriverParamErr;
    // URLs hold the system's paths; the host path goes back through the root.
    std::string path = platform::SystemRoot::systemPathOf(bundle->resourcesPath()).value_or(bundle->resourcesPath().string());
    return url->CreateFromFileSystem(path.c_str(), nullptr, 1, kPathStylePOSIX);
}

DriverStatus CCFBundle::CopyLocalizedString(const DictionaryKey& key, CCFString* string, const DictionaryKey& table) const
{
    platform::Bundle* bundle = bundleOf(m_ref);
    if (!bundle || !string || !key.IsValid())
        return kDriverParamErr;
    auto text = bundle->findLocalizedString(key.Text(), table.IsValid() ? table.Text() : std::string());
    if (!text || *text == key.Text())
        return kDriverParamErr;
    CCFString found(UPlatformRef::Create(platform::Value(*text)), 0);
    return string->Create(found.GetTypeRef(), nullptr);
}
