// The facade's authentication-version reader, shared with the device records.
#include <netsetup/managers/IHBKFacadeIF.h>

void IHBKFacadeIF::MakeAuthenticationVersion(const char* text, int& major, int& minor)
{
    major = -1;
    minor = -1;
    if (!text || CKLString::StringLength(text) != 3)
        return;
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '.' && text[2] >= '0' && text[2] <= '9') {
        major = text[0] - '0';
        minor = text[2] - '0';
    }
}
