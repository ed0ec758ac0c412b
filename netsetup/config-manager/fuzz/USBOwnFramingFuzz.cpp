// Reads arbitrary bytes as what a printer with the own framing sends on the low-level link after a
// request: status replies and reply packets, in blocks of a size the first byte picks.
#include <netsetup/config-manager/CUSBConnectionNonD4.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzLink : public CUSBConnectionNonD4 {
public:
    FuzzLink(std::string bytes, size_t block)
        : CUSBConnectionNonD4(CKLString("fuzz"), CKLString("fuzz"), nullptr, nullptr, 16), m_bytes(std::move(bytes)),
          m_block(block)
    {
    }

protected:
    _KLECM_RESULT OpenLM() override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT CloseLM() override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT WriteLM(const unsigned char*, int, int) override { return KLECM_RESULT_SUCCESS; }
    _KLECM_RESULT ReadLM(unsigned char* buffer, int size, int& read, int) override
    {
        size_t count = std::min({m_block, static_cast<size_t>(size), m_bytes.size() - m_offset});
        std::copy_n(m_bytes.data() + m_offset, count, buffer);
        m_offset += count;
        read = static_cast<int>(count);
        return KLECM_RESULT_SUCCESS;
    }

private:
    std::string m_bytes;
    size_t m_block;
    size_t m_offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzLink link(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), 1 + data[0] % 128);
    link.Open();
    const unsigned char request[] = "<request/>";
    int written = 0;
    link.Write(request, sizeof request - 1, written, true);
    unsigned char buffer[2048];
    bool end = false;
    // Every read either delivers bytes, ends the message or fails; the bound only stops the loop.
    for (int reads = 0; reads < 4096 && !end; ++reads) {
        int read = 0;
        if (link.Read(buffer, sizeof buffer, read, end) != KLECM_RESULT_SUCCESS)
            break;
    }
    link.Close();
    return 0;
}
