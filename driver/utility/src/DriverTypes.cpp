/*
 * Builds a dictionary key from a platform string reference; a reference to anything but a string
 * gives an invalid key.
 */
#include <driver/utility/DriverTypes.h>

#include <driver/utility/CCFObject.h>
#include <driver/utility/UPlatformRef.h>

DictionaryKey::DictionaryKey(void const* stringRef)
{
    platform::Value value = UPlatformRef::ValueOf(stringRef);
    m_valid = value.isString();
    if (m_valid)
        m_text = value.asString();
}

DictionaryKey::DictionaryKey(const CCFObject& stringWrapper) : DictionaryKey(stringWrapper.GetTypeRef()) {}
