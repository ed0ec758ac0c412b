// Looks a resource up in the host's resource dictionary by its decimal key.
#ifndef LINEWRIGHT_RESOURCEDICTIONARY_H
#define LINEWRIGHT_RESOURCEDICTIONARY_H

#include <stddef.h>
#include <stdint.h>

// `dictionary` is a platform dictionary object lent by the host; its data values stay alive as
// long as the host keeps the dictionary. True with the bytes of the entry `key` when it is data.
bool FbLookupResource(const void* dictionary, const char* key, const uint8_t** bytes, size_t* size);

#endif
