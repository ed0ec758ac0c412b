// The stream base: names only.
#include <netsetup/core/IKLStream.h>

// Stores a stream's name and data type as plain strings and hands them back by reference; neither
// influences any I/O here.
IKLStream::IKLStream() = default;
IKLStream::~IKLStream() = default;

void IKLStream::SetStreamName(const char* name)
{
    m_streamName = name;
}

const CKLString& IKLStream::GetStreamName() const
{
    return m_streamName;
}

void IKLStream::SetDataType(const char* type)
{
    m_dataType = type;
}

const CKLString& IKLStream::GetDataType() const
{
    return m_dataType;
}
