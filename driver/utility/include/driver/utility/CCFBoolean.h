// Owning wrapper of a platform Boolean.
#pragma once

#include <driver/utility/CCFPropertyList.h>

class CCFBoolean : public CCFPropertyList {
public:
    ~CCFBoolean() override { Release(); }
    DriverStatus CreateBoolean(unsigned char value);
    unsigned char IsTrue() const;
    operator unsigned char() const { return IsTrue(); }
};
