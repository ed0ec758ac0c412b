// A field found in an ASCII status reply.
#include <driver/filter/device/CASCIIStatusResult.h>

#include <cstdlib>

void CASCIIStatusResult::SetParameter(unsigned char* parameter, std::uint8_t size, CBuffer* prefix)
{
    m_parameter = parameter;
    m_size = size;
    if (prefix) {
        std::uint32_t length = prefix->GetSize();
        std::free(m_prefix.Detach());
        m_prefix.Attach(prefix->Detach(), length);
    }
}
