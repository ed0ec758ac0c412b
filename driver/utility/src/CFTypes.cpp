/*
 * Builds a dictionary key from a platform string, and marks it invalid when the value is not a
 * string.
 */
#include <driver/utility/CFTypes.h>

#include <driver/utility/CCFObject.h>
#include <driver/utility/UPlatformRef.h>

CFKey::CFKey(void const* stringRef)
{
    platform::Value value = UPlatformRef::ValueOf(stringRef);
    m_valid = value.isString();
    if (m_valid)
        m_text = value.asString();
}

CFKey::CFKey(const CCFObject& stringWrapper) : CFKey(stringWrapper.GetTypeRef()) {}
