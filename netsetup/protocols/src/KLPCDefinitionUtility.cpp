// Attribute readers of the configuration protocol's definitions.
#include "KLPCDefinitionUtility.h"

#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

namespace klpc {

// Reads yes-or-no attributes with a fallback and raises the format error for bad definitions.
// Words are tried before numbers, so "TRUE" and "2" give true, "0" gives false, and "yes" gives
// the default.
bool booleanAttribute(const CKLXmlElement* element, const char* name, bool defaultValue)
{
    CKLString text = element->GetAttribute(name);
    text.Trim();
    if (text.GetLength() == 0)
        return defaultValue;
    if (text.CompareNoCase("true") == 0)
        return true;
    if (text.CompareNoCase("false") == 0)
        return false;
    if (!text.IsNumeric())
        return defaultValue;
    return text.ToInt64(0) != 0;
}

void raiseDefineFormat(const char* source, const CKLXmlElement* element, const char* attribute)
{
    // The element's text is taken first, so the exception shows the definition at fault.
    CKLString xml = element->ToString(true);
    throw new EKLDefineFormatException("KLMDKLPC", source, __LINE__, xml, attribute);
}

} // namespace klpc
