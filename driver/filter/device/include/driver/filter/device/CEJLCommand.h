// A job-language line "@EJL <command> <key>=<value>\r\n" in a text encoding, at most 255 bytes.
#pragma once

#include <driver/filter/device/CCommand.h>

#include <driver/utility/DriverTypes.h>

class CCFString;

class CEJLCommand : public CCommand {
public:
    // -50 when the line does not fit in 255 bytes in the encoding; the command is then empty.
    DriverStatus CreateWithString(const CCFString& command, const CCFString& key, const CCFString& value,
        TextEncoding encoding, bool quoted);
};
