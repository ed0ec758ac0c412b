// Owning wrapper of an immutable platform data value.
#pragma once

#include <driver/utility/CCFPropertyList.h>
#include <driver/utility/StHandleBlock.h>
#include <driver/utility/StPointerBlock.h>

#include <cstdint>

class CBuffer;
class CCFString;

class CCFData : public CCFPropertyList {
public:
    CCFData() = default;
    ~CCFData() override;

    virtual DriverStatus CreateData(const void* bytes, std::int32_t length);
    virtual DriverStatus CreateData(const CBuffer& buffer);
    // Classic handles and pointer blocks do not exist on this system: -50.
    virtual DriverStatus CreateData(MemoryHandle handle);
    virtual DriverStatus CreateData(StPointerBlock& block);
    // The string's external representation in its own encoding (a byte-order mark for UTF-16/32).
    DriverStatus CreateData(const CCFString& string, unsigned char lossByte);

    std::int32_t GetLength() const;
    // Copies the bytes of the range (all bytes without one); always 0.
    DriverStatus GetBytes(void* destination, const TextRange* range = nullptr) const;
    const std::uint8_t* GetBytePtr() const;

protected:
    // Stores a new data value under the create contract; the frozen flag makes it immutable.
    DriverStatus Store(const void* bytes, std::int32_t length, bool frozen);
};
