// The product-family switches of this build, which choose the driver's folder names.
#pragma once

class UDriverType {
public:
    static unsigned char isDropline2() { return 1; }
    static unsigned char isPentrow() { return 0; }
    static unsigned char isPentrowBrand() { return 0; }
    static unsigned char isPentrowQX() { return 0; }
};
