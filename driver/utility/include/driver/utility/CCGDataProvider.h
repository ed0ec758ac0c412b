// Owning wrapper of a data provider, with hooks a derived provider may override.
//
// A provider made with CreateWithData calls OnReleaseData of this wrapper when the platform lets go of the
// bytes. A wrapper deleted before the last image or document that holds its provider is no longer called;
// the caller's bytes must then stay valid as long as those objects live.
#pragma once

#include <driver/utility/CCFObject.h>

#include <platform/graphics/DataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class CCGBitmapContext;

class CCGDataProvider : public CCFObject {
public:
    ~CCGDataProvider() override;

    virtual DriverStatus OnReleaseData(const void*, std::size_t) { return kDriverNoErr; }
    virtual DriverStatus OnGetBytePointer(const void** pointer)
    {
        if (pointer)
            *pointer = nullptr;
        return kDriverNoErr;
    }
    virtual DriverStatus OnReleaseBytePointer(const void*) { return kDriverNoErr; }
    virtual DriverStatus OnGetBytesAtOffset(std::int64_t, std::size_t, void*, std::size_t*) { return kDriverNoErr; }
    virtual DriverStatus OnGetBytes(std::size_t, void*, std::size_t*) { return kDriverNoErr; }
    virtual DriverStatus OnSkipBytes(std::int64_t) { return kDriverNoErr; }
    virtual DriverStatus OnRewind() { return kDriverNoErr; }
    virtual DriverStatus OnReleaseInfo() { return kDriverNoErr; }

    // Over the caller's bytes, not copied.
    DriverStatus CreateWithData(const void* bytes, std::size_t size);
    // Reading the platform data (kept alive by the provider); -50 before OS X 10.4.
    DriverStatus CreateWithCFData(void const* data);
    // Over the bitmap's pixels; the provider keeps the bitmap alive.
    DriverStatus CreateWithBitmapContext(const CCGBitmapContext& bitmap);
    operator platform::graphics::DataProvider*() const;

private:
    // What a release callback reaches: this wrapper while it lives, nothing once it is gone.
    struct ReleaseLink {
        std::mutex lock;
        CCGDataProvider* owner = nullptr;
    };
    std::shared_ptr<ReleaseLink> m_releaseLink;
};
