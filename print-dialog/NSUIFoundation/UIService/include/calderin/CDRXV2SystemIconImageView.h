// The wrapper of an image view that shows a system icon.
#pragma once

#include <calderin/CDRXV2ImageView.h>

class CDRXV2SystemIconImageView : public CDRXV2ImageView {
public:
    // Shows the system icon of the four-character type ('caut') at the small icon size; -50 for a type
    // that is no four printable characters.
    OSStatus setSystemIcon(std::uint32_t osType);
};
