// Attribute readers shared by the configuration protocol's definition classes.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLXmlElement;

namespace klpc {

// "true"/"false" in any case or a decimal number; absent, empty or unreadable gives the default.
bool booleanAttribute(const CKLXmlElement* element, const char* name, bool defaultValue);
// Raises EKLDefineFormatException with the element's XML text and the attribute's name.
[[noreturn]] void raiseDefineFormat(const char* source, const CKLXmlElement* element, const char* attribute);

} // namespace klpc
