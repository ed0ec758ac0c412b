// A USB connection with the system's own framing over the plug-in's low-level link, for printers
// whose device ID lists "KLD4" (and not "GENNV"). Every request message goes out after a switch
// command and the dummy data the device ID asks for; each Write is one packet with a 14-byte header;
// the reply arrives as packets with a 10-byte header, possibly behind status replies.
//
// Reading is bounded by the 2048-byte block: a length field under 10 or with the top bit set, or a
// status reply that runs past the block, is a framing error (6); a header split over two blocks is
// joined. State machine: 0 closed, 1 idle, 2 request under way, 3 reply expected.
#pragma once

#include <netsetup/config-manager/CUSBConnection.h>

class CUSBConnectionNonD4 : public CUSBConnection {
public:
    static constexpr int kBlock = 2048;
    static constexpr int kTimeout = 30000;
    static constexpr int kAttempts = 20;

    CUSBConnectionNonD4(const CKLString& identifier, const CKLString& modelName,
                        platform::Ref<platform::Object> address, std::shared_ptr<CIOHandlerNS> handler,
                        int dummyDataSize);

    _KLECM_RESULT Open() override;
    _KLECM_RESULT Close() override;
    // 4 bad arguments, 8 out of order, 18 without a dummy-data size.
    _KLECM_RESULT Write(const unsigned char* bytes, int size, int& written, bool endOfMessage) override;
    // 4 bad arguments, 8 out of order, 6 framing fault or 20 empty reads.
    _KLECM_RESULT Read(unsigned char* buffer, int size, int& read, bool& endOfMessage) override;

    int GetState() const { return m_state; }

protected:
    virtual _KLECM_RESULT OpenLM();
    virtual _KLECM_RESULT CloseLM();
    virtual _KLECM_RESULT WriteLM(const unsigned char* data, int size, int timeout);
    virtual _KLECM_RESULT ReadLM(unsigned char* buffer, int size, int& read, int timeout);
    virtual _KLECM_RESULT WriteNorvoNotD4Command();
    virtual _KLECM_RESULT WriteDummyData();
    virtual _KLECM_RESULT WriteData(const unsigned char* data, int size, int& written, bool last);

private:
    // Fills the block after a status-reply skip; 0, 6 after 20 empty reads, or the link's result.
    _KLECM_RESULT refill();
    // Reads the next packet header, joining one split over blocks.
    _KLECM_RESULT readHeader();

    bool m_linkOpen = false;
    int m_dummyDataSize;
    int m_state = 0;
    unsigned char m_packetID = 0x21;
    unsigned char m_buffer[kBlock];
    int m_received = 0;
    int m_position = 0;
    int m_packetLength = 0;
    int m_packetConsumed = 0;
    bool m_end = false;
};
