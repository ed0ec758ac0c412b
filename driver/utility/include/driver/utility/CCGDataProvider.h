// Owning wrapper of a data provider, with hooks a derived provider may override.
//
// A provider made with CreateWithData calls OnReleaseData of this wrapper when the platform lets go of the
// bytes, so the wrapper must outlive every platform object that holds the provider.
#pragma once

#include <driver/utility/CCFObject.h>

#include <platform/graphics/DataProvider.h>

#include <cstddef>
#include <cstdint>

class CCGBitmapContext;

class CCGDataProvider : public CCFObject {
public:
    ~CCGDataProvider() override { Release(); }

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
};
