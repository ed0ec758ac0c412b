// The host's resources are a platform dictionary of data values keyed by resource number.
#include "ResourceDictionary.h"

#include <platform/core/Value.h>

bool FbLookupResource(const void* dictionary, const char* key, const uint8_t** bytes, size_t* size)
{
    if (!dictionary || !key)
        return false;
    const platform::Value resources
        = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(dictionary)));
    if (!resources.isDictionary())
        return false;
    const platform::Value entry = resources.get(key);
    if (!entry.isData())
        return false;
    // The entry is owned by the host's dictionary, so its bytes outlive this handle.
    const platform::Value::Bytes& data = entry.asData();
    *bytes = data.data();
    *size = data.size();
    return true;
}
