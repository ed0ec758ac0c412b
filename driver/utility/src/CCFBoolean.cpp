#include <driver/utility/CCFBoolean.h>

#include <driver/utility/UPlatformRef.h>

DriverStatus CCFBoolean::CreateBoolean(unsigned char value)
{
    Release();
    platform::Value boolean(value != 0);
    Attach(UPlatformRef::Borrow(boolean), 1);
    return IsValid() ? kDriverNoErr : kDriverParamErr;
}

unsigned char CCFBoolean::IsTrue() const { return UPlatformRef::ValueOf(m_ref).toBoolean(false) ? 1 : 0; }
