// Helpers shared by the XML and script tests: those of the core-library tests, and streams.
#pragma once

#include <testing/netsetup/KLTestSupport.h>

#include <netsetup/core/CKLMemoryStream.h>

// A readable stream holding `bytes`, named `name`.
inline void fillStream(CKLMemoryStream& stream, const std::string& bytes, const char* name = "")
{
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    stream.Close();
    stream.SetStreamName(name);
}
