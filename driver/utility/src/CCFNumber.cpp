#include <driver/utility/CCFNumber.h>

#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <class T>
DriverStatus storeInteger(const platform::Value& number, void* destination)
{
    T out;
    bool exact;
    if (number.isReal()) {
        double d = number.asReal();
        double clamped = std::isnan(d) ? 0
            : std::fmin(std::fmax(d, double(std::numeric_limits<T>::min())), double(std::numeric_limits<T>::max()));
        out = T(clamped);
        exact = !std::isnan(d) && double(out) == d;
    } else {
        std::int64_t v = number.isUnsigned() ? std::int64_t(-1) : number.asInteger();
        out = T(v);
        exact = !number.isUnsigned() && std::int64_t(out) == v;
    }
    std::memcpy(destination, &out, sizeof out);
    return exact ? kDriverNoErr : kDriverParamErr;
}

template <class T>
DriverStatus storeReal(const platform::Value& number, void* destination)
{
    double d = number.toReal(0);
    T out = T(d);
    std::memcpy(destination, &out, sizeof out);
    bool exact = number.isReal() ? double(out) == d || std::isnan(d)
                                 : !number.isUnsigned() && std::int64_t(double(out)) == number.asInteger();
    return exact ? kDriverNoErr : kDriverParamErr;
}

} // namespace

DriverStatus CCFNumber::Convert(void const* numberRef, ENumberType type, void* destination)
{
    platform::Value number = UPlatformRef::ValueOf(numberRef);
    if (!number.isNumber() || !destination)
        return kDriverParamErr;
    switch (type) {
    case kNumberSInt8:
    case kNumberChar:
        return storeInteger<std::int8_t>(number, destination);
    case kNumberSInt16:
    case kNumberShort:
        return storeInteger<std::int16_t>(number, destination);
    case kNumberSInt32:
    case kNumberInt:
        return storeInteger<std::int32_t>(number, destination);
    case kNumberSInt64:
    case kNumberLong:
    case kNumberLongLong:
    case kNumberIndex:
        return storeInteger<std::int64_t>(number, destination);
    case kNumberFloat32:
    case kNumberFloat:
        return storeReal<float>(number, destination);
    case kNumberFloat64:
    case kNumberDouble:
        return storeReal<double>(number, destination);
    }
    return kDriverParamErr;
}

DriverStatus CCFNumber::CreateNumber(ENumberType type, const void* value)
{
    try {
        Release();
        if (!value)
            CException::Throw(kDriverParamErr);
        platform::Value number;
        switch (type) {
        case kNumberSInt8:
        case kNumberChar:
            number = platform::Value(std::int64_t(*static_cast<const std::int8_t*>(value)));
            break;
        case kNumberSInt16:
        case kNumberShort:
            number = platform::Value(std::int64_t(*static_cast<const std::int16_t*>(value)));
            break;
        case kNumberSInt32:
        case kNumberInt:
            number = platform::Value(std::int64_t(*static_cast<const std::int32_t*>(value)));
            break;
        case kNumberSInt64:
        case kNumberLong:
        case kNumberLongLong:
        case kNumberIndex:
            number = platform::Value(*static_cast<const std::int64_t*>(value));
            break;
        case kNumberFloat32:
        case kNumberFloat:
            number = platform::Value(double(*static_cast<const float*>(value)));
            break;
        case kNumberFloat64:
        case kNumberDouble:
            number = platform::Value(*static_cast<const double*>(value));
            break;
        default:
            CException::Throw(kDriverParamErr);
        }
        return AdoptCreated(UPlatformRef::Create(number));
    } catch (const CException& e) {
        Release();
        return e.GetErrorCode();
    }
}

DriverStatus CCFNumber::CreateNumber(double value) { return CreateNumber(kNumberDouble, &value); }
DriverStatus CCFNumber::CreateNumber(std::int32_t value) { return CreateNumber(kNumberSInt32, &value); }

DriverStatus CCFNumber::GetValue(ENumberType type, void* destination) const { return Convert(m_ref, type, destination); }
DriverStatus CCFNumber::GetValue(std::int32_t* destination) const { return Convert(m_ref, kNumberSInt32, destination); }
DriverStatus CCFNumber::GetValue(std::uint32_t* destination) const { return Convert(m_ref, kNumberSInt32, destination); }
DriverStatus CCFNumber::GetValue(double* destination) const { return Convert(m_ref, kNumberDouble, destination); }

std::int32_t CCFNumber::GetValue() const
{
    std::int32_t value = 0;
    if (Convert(m_ref, kNumberSInt32, &value) != kDriverNoErr && !UPlatformRef::ValueOf(m_ref).isNumber())
        return 0;
    return value;
}
