/*
 * Supplies bytes to images from memory, a bitmap's pixels, a data value or a file. Each creator
 * drops the provider held before and stores the new one through `hold`. URL and file reference
 * inputs are reduced to a path and end in `createWithFilePath`.
 */
#include <calderin/CDRXV2CGDataProvider.h>

#include <calderin/CDRXV2CGBitmapContext.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/File.h>

#include <span>

using platform::graphics::DataProvider;

// Does not release an earlier provider, so callers must do that first or its reference is lost.
OSStatus CDRXV2CGDataProvider::hold(platform::Ref<DataProvider> provider)
{
    if (!provider)
        return kDRXParamErr;
    mCGDataProviderRef = provider.leak();
    return kDRXNoErr;
}

OSStatus CDRXV2CGDataProvider::createWithData(const void* data, std::size_t size)
{
    releaseDataProvider();
    if (!data)
        return kDRXParamErr;
    // No release callback is given, so this object takes no ownership of `data`.
    return hold(DataProvider::withBytes(static_cast<const std::uint8_t*>(data), size));
}

OSStatus CDRXV2CGDataProvider::createWithBitmapContext(CDRXV2CGBitmapContext* bitmap)
{
    releaseDataProvider();
    if (!bitmap || !bitmap->getData())
        return kDRXParamErr;
    auto buffer = bitmap->getSharedBuffer();
    // The callback carries a share of the pixel buffer, which keeps the pixels alive after the
    // bitmap has let go of them.
    return hold(DataProvider::withBytes(buffer.get(), std::size_t(bitmap->getSize()),
        [buffer](const std::uint8_t*, std::size_t) mutable { buffer.reset(); }));
}

OSStatus CDRXV2CGDataProvider::createWithCFData(const platform::Value& data)
{
    releaseDataProvider();
    if (!UDRXV2Env::isAboveOSVersion(0x1040) || !data.isData())
        return kDRXParamErr;
    const auto& bytes = data.asData();
    return hold(DataProvider::withCopy(std::span<const std::uint8_t>(bytes.data(), bytes.size())));
}

OSStatus CDRXV2CGDataProvider::createWithURL(std::string_view url)
{
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme) {
        releaseDataProvider();
        return kDRXParamErr;
    }
    return createWithFilePath(url.substr(scheme.size()));
}

OSStatus CDRXV2CGDataProvider::createWithFSRef(std::string_view fileReference)
{
    if (UDRXV2Env::isAboveOSVersion(0x1090)) {
        releaseDataProvider();
        return kDRXParamErr;
    }
    return createWithURL("file://" + std::string(fileReference));
}

OSStatus CDRXV2CGDataProvider::createWithFilePath(std::string_view path)
{
    releaseDataProvider();
    auto contents = platform::File::read(std::string(path), kMaxFileSize);
    if (!contents)
        return kDRXParamErr;
    // The bytes are copied because `contents` ends with this function.
    return hold(DataProvider::withCopy(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(contents->data()), contents->size())));
}

OSStatus CDRXV2CGDataProvider::retainDataProvider()
{
    if (!mCGDataProviderRef)
        return kDRXParamErr;
    mCGDataProviderRef->retain();
    return kDRXNoErr;
}

OSStatus CDRXV2CGDataProvider::releaseDataProvider()
{
    drxCGRelease(mCGDataProviderRef);
    return kDRXNoErr;
}
