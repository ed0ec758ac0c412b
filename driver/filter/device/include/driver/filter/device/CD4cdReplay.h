// A printer reply that carries the printer's version and serial number: the parameter length at offset
// 14, the parameters from 16, then "/" and a version byte.
//
// Every read is bounded by the held bytes: a reply too short for what is asked answers -50.
#pragma once

#include <driver/utility/CBuffer.h>

class CCFString;

class CD4cdReplay : public CBuffer {
public:
    // -50 for a reply shorter than its parameters claim.
    DriverStatus GetReplyParam(unsigned char** parameters, unsigned short* length) const;
    // 7 when no "/" follows the parameters.
    DriverStatus GetVersion(unsigned char* version) const;
    // The 10 bytes of the serial number; -50 for a version without a known offset or undecodable bytes.
    DriverStatus GetSerialID(CCFString* serial) const;
};
