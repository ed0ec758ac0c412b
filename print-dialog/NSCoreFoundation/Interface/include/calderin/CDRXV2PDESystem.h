// Marks the host as a print-dialog host.
#pragma once

#include <calderin/CDRXV2System.h>

class CDRXV2PDESystem : public CDRXV2System {
public:
    OSStatus setupSystemType() override;
};
