// A data provider held by reference: the bytes images and colour profiles are read from. Every creation
// releases the held provider first and answers -50 when none is made. Main thread only.
#pragma once

#include <calderin/CDRXV2CGTypes.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <string_view>

class CDRXV2CGBitmapContext;

class CDRXV2CGDataProvider : public platform::Object {
public:
    // Files larger than this are refused before they are read.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    CDRXV2CGDataProvider() = default;
    ~CDRXV2CGDataProvider() override { releaseDataProvider(); }

    // Over caller memory, not copied and not released: the memory must outlive the provider.
    OSStatus createWithData(const void* data, std::size_t size);
    // Over the bitmap's pixel memory, which then lives as long as the provider does.
    OSStatus createWithBitmapContext(CDRXV2CGBitmapContext* bitmap);
    // 10.4 and later; a provider over the data value's bytes.
    OSStatus createWithCFData(const platform::Value& data);
    // A "file:" URL of a host path.
    OSStatus createWithURL(std::string_view url);
    // Refused from 10.9 on; below, the reference is the file's host path.
    OSStatus createWithFSRef(std::string_view fileReference);
    OSStatus createWithFilePath(std::string_view path);

    CGDataProviderRef getDataProvider() const { return mCGDataProviderRef; }
    bool isValid() const { return mCGDataProviderRef != nullptr; }
    OSStatus retainDataProvider();
    OSStatus releaseDataProvider();
    std::size_t getRetainCount() const { return mCGDataProviderRef ? mCGDataProviderRef->retainCount() : 0; }

private:
    OSStatus hold(platform::Ref<platform::graphics::DataProvider> provider);

    CGDataProviderRef mCGDataProviderRef = nullptr;
};
